#pragma once
// The resize job as a person meets it: the real main window (offscreen), images dropped on it,
// Resize pressed, while a 1-millisecond timer records the longest gap between two of its ticks,
// that is the longest turn of the event loop. Optionally Esc is pressed once a number of images
// are done, and the time until the stop question shows is taken.
//
// XDG_CONFIG_HOME must point to a folder of the benchmark's own: the program writes its
// first-run presets there.
#include "app/App.h"
#include "app/PelbrixMenu.h"
#include "doubles/ScriptedDialogs.h"
#include "ui/main/FileSizeWin.h"
#include "ui/main/MainWin.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <vector>

namespace enginebench {

struct WindowJobFigures {
  bool finished = false;   // the job ended within the time allowed
  double seconds = 0;      // from pressing Resize to the end of the job
  double longestTurnMs = 0;
  int rows = 0;            // rows in the results list at the end
  std::optional<double> escAnsweredMs;  // from the Esc key to the stop question
};

struct WindowJobSettings {
  int longestSide = 1024;
  int quality = 80;
  QString targetFolder;
  int escAfterRows = 0;  // 0: no Esc
};

inline void CloseAllWindows() {
  std::vector<Window*> open = Window::OpenWindows();
  for (auto it = open.rbegin(); it != open.rend(); ++it)
    if (!(*it)->IsClosed()) (*it)->Close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Runs one job in a freshly opened main window with the factory settings but for the size
// mode "Longest side", the side and the quality.
inline WindowJobFigures RunJobInMainWindow(const QStringList& images, const WindowJobSettings& s) {
  WindowJobFigures figures;
  AppClass application;
  application.SetMenuBar(&Menu());
  application.Event_Open();
  application.OpenDefaultWindow();
  MainWinClass& window = *WindowInstance<MainWinClass>::Existing();
  window.Timer1.SetMode(Timer::ModeOff);
  window.ResizeMenuIndex = SizeMode::LongestSide;
  window.LSide = s.longestSide;
  window.BildQualitaet = s.quality;
  window.UseTarget = true;
  window.DefaultTargetFolder = s.targetFolder;

  window.Event_DropObject(images);
  QElapsedTimer setUp;
  setUp.start();
  while (window.JobIntake().Busy() && setUp.elapsed() < 60000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

  // The window is on screen, painted, before Resize is pressed.
  QElapsedTimer shown;
  shown.start();
  while (shown.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

  ScriptedDialogs dialogs;
  QElapsedTimer clock;
  qint64 escSentNs = -1;
  if (s.escAfterRows > 0) {
    dialogs
        .Then([&] {
          if (escSentNs >= 0) figures.escAnsweredMs = (clock.nsecsElapsed() - escSentNs) / 1e6;
        })
        .Press(QStringLiteral("No"), QStringLiteral("continue with the Resizing process"));
  }

  QEventLoop loop;
  QTimer ticks;
  ticks.setTimerType(Qt::PreciseTimer);
  ticks.setInterval(1);
  qint64 lastTickNs = 0;
  const int started = window.JobsStarted();
  QObject::connect(&ticks, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    figures.longestTurnMs = std::max(figures.longestTurnMs, (now - lastTickNs) / 1e6);
    lastTickNs = now;
    if (s.escAfterRows > 0 && escSentNs < 0 &&
        FileSizeWin().ZielFileSizeListe->ListCount() >= s.escAfterRows) {
      QCoreApplication::postEvent(window.TopLevel(),
                                  new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier,
                                                QString(QChar(27))));
      escSentNs = clock.nsecsElapsed();
    }
    if ((window.JobsStarted() > started && !window.JobRunning()) || clock.elapsed() > 300000)
      loop.quit();
  });

  clock.start();
  ticks.start();
  window.ResizeButton_Action();
  loop.exec();
  ticks.stop();
  figures.seconds = clock.nsecsElapsed() / 1e9;
  figures.finished = !window.JobRunning();
  figures.rows = FileSizeWin().ZielFileSizeListe->ListCount();
  dialogs.DropPending();
  CloseAllWindows();
  return figures;
}

}  // namespace enginebench
