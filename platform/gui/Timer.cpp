/*
 * Wraps one precise QTimer and hands its timeouts to Action through the event boundary; setting
 * the mode always restarts the count, setting the period does so only while the timer runs.
 */
#include "platform/gui/Timer.h"

#include "platform/gui/Boundary.h"

#include <QTimer>

Timer::Timer() : timer_(std::make_unique<QTimer>()) {
  timer_->setTimerType(Qt::PreciseTimer);
  QObject::connect(timer_.get(), &QTimer::timeout, [this] { Fire(); });
}

Timer::~Timer() = default;

void Timer::SetMode(int mode) {
  mode_ = mode == ModeSingle || mode == ModeMultiple ? mode : ModeOff;
  Restart();
}

void Timer::SetPeriod(int milliseconds) {
  period_ = milliseconds < 0 ? 0 : milliseconds;
  if (timer_->isActive()) Restart();
}


void Timer::Restart() {
  timer_->stop();
  if (mode_ == ModeOff) return;
  timer_->setSingleShot(mode_ == ModeSingle);
  timer_->start(period_);
}

void Timer::Fire() {
  // Turned off before the event is delivered, so an Action that sets single mode again keeps it.
  if (mode_ == ModeSingle) mode_ = ModeOff;
  DeliverEvent([this] { Event_Action(); });
}

void Timer::Event_Action() {
  if (Action) Action();
}
