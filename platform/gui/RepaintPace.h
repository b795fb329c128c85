#pragma once
// Paces a top-level widget's repaints to the screen's rate: a repaint asked for less than a frame
// after the last one waits for the frame's end, and whatever changed meanwhile is painted with
// it. A job that changes the main window's labels a thousand times a second so repaints them
// sixty times (repainting at every turn of the event loop took 40 % of the window thread). A
// repaint asked for at once (PaintNow) is never put off.
#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>

class QWidget;

class RepaintPace : public QObject {
public:
  // Milliseconds on a clock that never goes back. The steady clock, unless a test gives its own:
  // a thread paused anywhere between two looks at the clock must still paint the last change.
  using Clock = std::function<qint64()>;

  // Paces `window`'s repaints from now on; goes with the widget.
  explicit RepaintPace(QWidget* window, Clock clock = {});

  static constexpr int kFrameMs = 16;

  // Paints `widget` (when shown) before it returns, also within a frame of the last repaint.
  static void PaintNow(QWidget& widget);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QWidget* window_;
  Clock clock_;
  std::optional<qint64> lastRepaint_;
  QTimer frameEnd_;
  static inline int paintingNow_ = 0;
};
