#pragma once
// A program run by a test (RunPelbrix) that does not end by itself is quit by the watchdog, and
// the test says that its wait ran out, and after how long: the status alone would read as the
// program's own. What it catches is a program that never ends. A run costs seconds of processor
// time, which a loaded machine stretches (a job of twelve images and a quit went past 30 s beside
// 48 busy loops); the bound names a hang before ctest ends the test at 600 s.
#include "platform/gui/Application.h"
#include "support/EventWait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

namespace testsupport {

inline constexpr int kProgramEndBoundMs = 120000;
// The status the watchdog quits with: none the program ends with by itself.
inline constexpr int kWatchdogStatus = 99;

class ProgramWatchdog {
public:
  explicit ProgramWatchdog(int ms = kProgramEndBoundMs) {
    clock_.start();
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      firedAfterMs_ = clock_.elapsed();
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
      if (Application* app = Application::Instance()) app->Quit(kWatchdogStatus);
    });
    timer_.start(ms);
  }
  ProgramWatchdog(const ProgramWatchdog&) = delete;
  ProgramWatchdog& operator=(const ProgramWatchdog&) = delete;

  // Holds while the watchdog has not fired: checked beside the status the program ended with.
  testing::AssertionResult Quiet() const {
    if (firedAfterMs_ < 0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the program did not end by itself: " << RanOut(firedAfterMs_)
                                       << ", and the watchdog quit it with status " << kWatchdogStatus;
  }

private:
  QTimer timer_;
  QElapsedTimer clock_;
  qint64 firedAfterMs_ = -1;
};

}  // namespace testsupport
