#include "platform/gui/RepaintPace.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

RepaintPace::RepaintPace(QWidget* window) : QObject(window), window_(window) {
  frameEnd_.setSingleShot(true);
  // Asks again for the repaint put off: Qt asks only once until one is done.
  QObject::connect(&frameEnd_, &QTimer::timeout, this, [this] {
    QCoreApplication::postEvent(window_, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
  });
  window->installEventFilter(this);
}

bool RepaintPace::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window_ || event->type() != QEvent::UpdateRequest) return false;
  if (paintingNow_ > 0 || !sinceRepaint_.isValid() || sinceRepaint_.elapsed() >= kFrameMs) {
    sinceRepaint_.restart();
    return false;
  }
  if (!frameEnd_.isActive()) frameEnd_.start(int(kFrameMs - sinceRepaint_.elapsed()));
  return true;
}

void RepaintPace::PaintNow(QWidget& widget) {
  if (!widget.isVisible()) return;
  // QWidget::repaint sends the window its update request at once; that one passes.
  ++paintingNow_;
  widget.repaint();
  --paintingNow_;
}
