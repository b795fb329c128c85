#pragma once
// A timer in the framework's manner: off, single shot or repeating, with a period in milliseconds.
// Setting the mode to single or multiple (re)starts the count; a single shot turns itself off after
// it fires. Its Action runs inside the event boundary.
#include <functional>
#include <memory>

class QTimer;

class Timer {
public:
  enum TimerMode { ModeOff = 0, ModeSingle = 1, ModeMultiple = 2 };

  Timer();
  virtual ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  int Mode() const { return mode_; }
  void SetMode(int mode);
  int Period() const { return period_; }
  void SetPeriod(int milliseconds);
  // Starts the period anew when the timer is on.

  // Runs when the period has passed; a subclass may override Event_Action instead.
  std::function<void()> Action;

protected:
  virtual void Event_Action();

private:
  void Restart();
  void Fire();

  std::unique_ptr<QTimer> timer_;
  int mode_ = ModeOff;
  int period_ = 1000;
};
