#pragma once
// Paces a top-level widget's repaints to the screen's rate: a repaint asked for less than a frame
// after the last one waits for the frame's end, and whatever changed meanwhile is painted with
// it. A job that changes the main window's labels a thousand times a second so repaints them
// sixty times (repainting at every turn of the event loop took 40 % of the window thread). A
// repaint asked for at once (PaintNow) is never put off.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QWidget;

class RepaintPace : public QObject {
public:
  // Paces `window`'s repaints from now on; goes with the widget.
  explicit RepaintPace(QWidget* window);

  static constexpr int kFrameMs = 16;

  // Paints `widget` (when shown) before it returns, also within a frame of the last repaint.
  static void PaintNow(QWidget& widget);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QWidget* window_;
  QElapsedTimer sinceRepaint_;
  QTimer frameEnd_;
  static inline int paintingNow_ = 0;
};
