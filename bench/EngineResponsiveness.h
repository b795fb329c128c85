#pragma once
// The resize job as a person meets it: the real main window (offscreen), images dropped on it,
// Resize pressed, while a 1-millisecond timer records the longest gap between two of its ticks,
// that is the longest turn of the event loop. Optionally Esc is pressed once a number of images
// are done, and the time until the stop question shows is taken. The drop itself can be timed the
// same way, and the window thread's own processor time over the job is taken.
//
// XDG_CONFIG_HOME must point to a folder of the benchmark's own: the program writes its
// first-run presets there.
#include "EngineJob.h"

#include "app/App.h"
#include "app/PelbrixMenu.h"
#include "doubles/ScriptedDialogs.h"
#include "ui/main/FileSizeWin.h"
#include "ui/main/MainWin.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <time.h>
#include <vector>

namespace enginebench {

// Made before the application: the windows offscreen, and a preferences folder of the benchmark's
// own, where the main window writes its first-run presets.
class OffscreenWithOwnPreferences {
public:
  OffscreenWithOwnPreferences() {
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    qputenv("XDG_CONFIG_HOME", folder_.path().toUtf8());
  }

private:
  QTemporaryDir folder_;
};

// The system's load averages over 1, 5 and 15 minutes: the figures are noisy when it is high.
inline QByteArray LoadAverage() {
  QFile file(QStringLiteral("/proc/loadavg"));
  if (!file.open(QIODevice::ReadOnly)) return "?";
  return file.readAll().split(' ').mid(0, 3).join(' ');
}

struct WindowJobFigures {
  bool finished = false;   // the job ended within the time allowed
  double seconds = 0;      // from pressing Resize to the end of the job
  double longestTurnMs = 0;
  int rows = 0;            // rows in the results list at the end
  std::optional<double> escAnsweredMs;  // from the Esc key to the stop question
  int rowsAtEsc = 0, rowsAtQuestion = 0;  // results rows when Esc was pressed and when it was asked about
  double dropSeconds = 0;  // the drop, taken in (scan and order)
  double dropLongestTurnMs = 0;
  std::optional<double> firstRowSeconds;  // from pressing Resize to the first results row
  double longestTurnToFirstRowMs = 0;     // from pressing Resize to the first results row
  double windowCpuSeconds = 0;  // the window thread's own processor time over the job
};

struct WindowJobSettings {
  int longestSide = 1024;
  int quality = 80;
  QString targetFolder;
  int escAfterRows = 0;  // 0: no Esc
  // The event loop's turns are measured by a timer of this interval; 0: not at all (the timer's
  // own ticks would count in the window thread's processor time).
  int tickMs = 1;
};

// The processor time the calling thread has used.
inline double ThreadCpuSeconds() {
  timespec cpu{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
  return cpu.tv_sec + cpu.tv_nsec / 1e9;
}

inline void CloseAllWindows() {
  std::vector<Window*> open = Window::OpenWindows();
  for (auto it = open.rbegin(); it != open.rend(); ++it)
    if (!(*it)->IsClosed()) (*it)->Close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The program's start in `application`: its open step (first-run presets), then the main window,
// whose timer is stopped (its ticks would count).
inline MainWinClass& OpenMainWindow(AppClass& application) {
  application.SetMenuBar(&Menu());
  application.Event_Open();
  application.OpenDefaultWindow();
  MainWinClass& window = *WindowInstance<MainWinClass>::Existing();
  window.Timer1.SetMode(Timer::ModeOff);
  return window;
}

// Runs one job in a freshly opened main window with the factory settings but for the size
// mode "Longest side", the side and the quality.
inline WindowJobFigures RunJobInMainWindow(const QStringList& images, const WindowJobSettings& s) {
  WindowJobFigures figures;
  AppClass application;
  MainWinClass& window = OpenMainWindow(application);
  window.ResizeMenuIndex = SizeMode::LongestSide;
  window.LSide = s.longestSide;
  window.BildQualitaet = s.quality;
  window.UseTarget = true;
  window.DefaultTargetFolder = s.targetFolder;

  QElapsedTimer clock;
  QTimer ticks;
  ticks.setTimerType(Qt::PreciseTimer);
  ticks.setInterval(std::max(1, s.tickMs));
  qint64 lastTickNs = 0;
  double* longest = &figures.dropLongestTurnMs;
  auto tick = [&] {
    const qint64 now = clock.nsecsElapsed();
    *longest = std::max(*longest, (now - lastTickNs) / 1e6);
    lastTickNs = now;
  };
  QObject::connect(&ticks, &QTimer::timeout, tick);

  clock.start();
  if (s.tickMs > 0) ticks.start();
  window.Event_DropObject(images);
  while (window.JobIntake().Busy() && clock.elapsed() < 120000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  tick();
  figures.dropSeconds = clock.nsecsElapsed() / 1e9;
  ticks.stop();

  // The window is on screen, painted, before Resize is pressed.
  QElapsedTimer shown;
  shown.start();
  while (shown.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

  ScriptedDialogs dialogs;
  qint64 escSentNs = -1;
  if (s.escAfterRows > 0) {
    dialogs
        .Then([&] {
          if (escSentNs >= 0) figures.escAnsweredMs = (clock.nsecsElapsed() - escSentNs) / 1e6;
          figures.rowsAtQuestion = FileSizeWin().ZielFileSizeListe->ListCount();
        })
        .Press(QStringLiteral("No"), QStringLiteral("continue with the Resizing process"));
  }

  QEventLoop loop;
  // Without turns to measure, the end of the job is looked for now and then.
  if (s.tickMs == 0) ticks.setInterval(50);
  const int started = window.JobsStarted();
  longest = &figures.longestTurnMs;
  QObject::connect(&ticks, &QTimer::timeout, [&] {
    const int rows = FileSizeWin().ZielFileSizeListe->ListCount();
    if (rows > 0 && !figures.firstRowSeconds) {
      figures.firstRowSeconds = clock.nsecsElapsed() / 1e9;
      figures.longestTurnToFirstRowMs = figures.longestTurnMs;
    }
    if (s.escAfterRows > 0 && escSentNs < 0 && rows >= s.escAfterRows) {
      QCoreApplication::postEvent(window.TopLevel(),
                                  new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier,
                                                QString(QChar(27))));
      escSentNs = clock.nsecsElapsed();
      figures.rowsAtEsc = rows;
    }
    if ((window.JobsStarted() > started && !window.JobRunning()) || clock.elapsed() > 300000)
      loop.quit();
  });

  const double cpuBefore = ThreadCpuSeconds();
  clock.start();
  lastTickNs = 0;
  ticks.start();
  window.ResizeButton_Action();
  loop.exec();
  ticks.stop();
  figures.seconds = clock.nsecsElapsed() / 1e9;
  figures.windowCpuSeconds = ThreadCpuSeconds() - cpuBefore;
  figures.finished = !window.JobRunning();
  figures.rows = FileSizeWin().ZielFileSizeListe->ListCount();
  dialogs.DropPending();
  CloseAllWindows();
  return figures;
}

}  // namespace enginebench
