#pragma once
// Waiting in a test while the event loop runs: the thread sleeps between events, so the workers
// (niced below the window thread) have the processor on a machine of one core, and a child's
// processor time counts only the work, never the wait.
#include "platform/process/InstanceChannel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace testsupport {

// A condition set by another thread (a worker, a child process) posts no event of its own: the
// wait wakes this often to look at it, and sleeps in between.
inline constexpr int kWaitWakeMs = 5;

// A bound of the program's that a test of something else lifts, so that it waits for the event
// itself: beyond anything a loaded machine takes, as long as ctest gives a test.
inline constexpr int kLiftedBoundMs = 600000;

// The channel with its bounds lifted: a list judged by a busy window, or sent by a starved thread,
// takes as long as a loaded machine makes it, and the test waits for the answer itself.
inline InstanceChannel& Lifted(InstanceChannel& channel) {
  channel.SetBoundsForTest(
      {.idleMs = kLiftedBoundMs, .writeMs = kLiftedBoundMs, .answerMs = kLiftedBoundMs, .wordMs = kLiftedBoundMs});
  return channel;
}

// What a wait that ran out says, in place of what the test read at that moment (a count of
// outputs, a status), which would read as the fault.
inline std::string RanOut(qint64 ms) {
  return "the wait ran out after " + std::to_string(ms) + " ms";
}

// Runs the event loop until `done` holds or `timeoutMs` has passed, sleeping while no event is
// due; holds when `done` holds, and else says that the wait ran out and after how long. Each turn
// handles the events waiting then, so a state that lasts only one turn of a running job (between
// two of its images) is seen.
inline testing::AssertionResult WaitUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
  QElapsedTimer clock;
  clock.start();
  QTimer wake;
  wake.setTimerType(Qt::PreciseTimer);
  wake.start(kWaitWakeMs);
  while (!done()) {
    if (clock.elapsed() >= timeoutMs)
      return done() ? testing::AssertionSuccess() : testing::AssertionFailure() << RanOut(clock.elapsed());
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  }
  return testing::AssertionSuccess();
}

// Runs the event loop for `ms` milliseconds, sleeping while no event is due.
inline void WaitFor(int ms) {
  WaitUntil([] { return false; }, ms);
}

// Handles the events already waiting, without waiting for more: a few turns, for what a shown
// window or a queued call posts in reply to the one before.
inline void HandleWaitingEvents(int turns = 3) {
  for (int i = 0; i < turns; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace testsupport
