#include "platform/gui/RepaintPace.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <chrono>

RepaintPace::RepaintPace(QWidget* window, Clock clock)
    : QObject(window), window_(window), clock_(std::move(clock)) {
  if (!clock_) {
    clock_ = [] {
      using namespace std::chrono;
      return qint64(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    };
  }
  frameEnd_.setSingleShot(true);
  // Asks again for the repaint put off: Qt asks only once until one is done.
  QObject::connect(&frameEnd_, &QTimer::timeout, this, [this] {
    QCoreApplication::postEvent(window_, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
  });
  window->installEventFilter(this);
}

bool RepaintPace::eventFilter(QObject* watched, QEvent* event) {
  if (watched != window_ || event->type() != QEvent::UpdateRequest) return false;
  // One look at the clock: the wait is what is left of the frame at that moment, never below
  // 0 ms (Qt starts no timer for less, and the request put off would never be painted).
  const qint64 now = clock_();
  const qint64 since = lastRepaint_ ? now - *lastRepaint_ : kFrameMs;
  if (paintingNow_ > 0 || since >= kFrameMs) {
    lastRepaint_ = now;
    return false;
  }
  if (!frameEnd_.isActive()) frameEnd_.start(int(std::clamp<qint64>(kFrameMs - since, 0, kFrameMs)));
  return true;
}

void RepaintPace::PaintNow(QWidget& widget) {
  if (!widget.isVisible()) return;
  // QWidget::repaint sends the window its update request at once; that one passes.
  ++paintingNow_;
  widget.repaint();
  --paintingNow_;
}
