#pragma once
// The preferences window as a person meets it with a watermark picture in the settings, in the
// real main window (offscreen), with a 1-millisecond timer recording the longest turn of the event
// loop: pressing Preferences until the thumbnail shows, loading a preset of that picture in the
// preset drawer until its thumbnail shows, and closing the window while its thumbnail is drawn.
//
// XDG_CONFIG_HOME must point to a folder of the benchmark's own (EngineResponsiveness.h).
#include "EngineResponsiveness.h"

#include "settings/SettingsFiles.h"
#include "ui/prefs/PrefWin.h"
#include "ui/prefs/editors/WatermarkThumbnail.h"
#include "ui/presets/PresetWin.h"

#include <QElapsedTimer>
#include <QTimer>
#include <functional>

namespace windowbench {

struct PreferencesFigures {
  double openTurnMs = 0;          // pressing Preferences to the thumbnail shown: the longest turn
  double openThumbnailSeconds = 0;  // and when the thumbnail showed
  double loadTurnMs = 0;          // a preset of the picture loaded in the drawer: the longest turn
  double loadThumbnailSeconds = 0;
  double closeTurnMs = 0;  // the window closed while the thumbnail is drawn: the longest turn
  bool shown = false;      // every thumbnail came (within a minute)
};

// The longest turn of the event loop while `step` runs and then until `done` holds (`timeoutMs` at
// most); the seconds until it held, or a negative number when it did not.
inline std::pair<double, double> LongestTurn(const std::function<void()>& step, const std::function<bool()>& done,
                                             int timeoutMs = 60000) {
  QElapsedTimer clock;
  QTimer ticks;
  ticks.setTimerType(Qt::PreciseTimer);
  ticks.setInterval(1);
  qint64 lastTickNs = 0;
  double longestMs = 0;
  auto tick = [&] {
    const qint64 now = clock.nsecsElapsed();
    longestMs = std::max(longestMs, (now - lastTickNs) / 1e6);
    lastTickNs = now;
  };
  QObject::connect(&ticks, &QTimer::timeout, tick);
  clock.start();
  ticks.start();
  step();
  while (!done() && clock.elapsed() < timeoutMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  tick();
  const double seconds = done() ? clock.nsecsElapsed() / 1e9 : -1;
  return {longestMs, seconds};
}

inline void Settle(int ms) {
  QElapsedTimer shown;
  shown.start();
  while (shown.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The three roads with `picture` as the image watermark (switched on).
inline PreferencesFigures OpenPreferencesWith(const QString& picture) {
  PreferencesFigures figures;
  AppClass application;
  MainWinClass& main = enginebench::OpenMainWindow(application);
  CurrentSetting marked = main.Settings();
  marked.WMimgStatus = true;
  marked.WMimgPath = picture;
  SavePresetInFolder(marked, QStringLiteral("Mark"));
  main.Settings() = marked;
  Settle(300);

  const auto thumbnailShown = [] {
    const PrefWinClass* prefs = WindowInstance<PrefWinClass>::Existing();
    return prefs && prefs->WMimageMonitor->Image() != prefedit::ThumbnailBeingDrawn();
  };
  std::tie(figures.openTurnMs, figures.openThumbnailSeconds) =
      LongestTurn([&] { main.PrefButton->Push(); }, thumbnailShown);
  PrefWinClass& prefs = *WindowInstance<PrefWinClass>::Existing();
  prefs.PresetWinButton->Push();
  Settle(300);
  PresetWinClass& drawer = *WindowInstance<PresetWinClass>::Existing();
  const auto rowOf = [&drawer](const QString& name) {
    for (int row = 0; row < drawer.PresetList->ListCount(); ++row)
      if (drawer.PresetList->Cell(row, 0) == name) return row;
    return -1;
  };
  drawer.LoadPreset(rowOf(kDefaultSetName));
  Settle(100);
  std::tie(figures.loadTurnMs, figures.loadThumbnailSeconds) =
      LongestTurn([&] { drawer.LoadPreset(rowOf(QStringLiteral("Mark"))); }, thumbnailShown);
  drawer.LoadPreset(rowOf(kDefaultSetName));
  Settle(100);
  // The window object goes, and the drawing with it, once the loop is back at the level it was
  // closed from (which processEvents here is not): that turn is taken at once.
  figures.closeTurnMs = LongestTurn(
                            [&] {
                              drawer.LoadPreset(rowOf(QStringLiteral("Mark")));
                              Settle(20);  // the drawing is under way
                              prefs.CancelButton->Push();
                              QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                            },
                            [] { return true; })
                            .first;
  figures.shown = figures.openThumbnailSeconds >= 0 && figures.loadThumbnailSeconds >= 0;
  enginebench::CloseAllWindows();
  return figures;
}

}  // namespace windowbench
