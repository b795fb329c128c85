/*
 * Works out the preset row to select and a place for the window from stored values.
 * RestoreFromStatus takes the first screen as the main one, which is the order DesktopScreens
 * builds.
 */
#include "ui/main/StatusRestore.h"

#include "platform/text/Text.h"

#include <QGuiApplication>
#include <QScreen>
#include <limits>

namespace statusrestore {

int CentredLeft(int screenWidth) { return ToInt32((screenWidth - kWindowWidth) / 2.0); }

QString CentredLeftText(int screenWidth) { return Str((screenWidth - kWindowWidth) / 2.0); }

RestoredState RestoreFromStatus(const StatusFileValues& values, const QList<QRect>& screens) {
  RestoredState state;
  const double row = Val(values.PresetStatus);
  state.PreS = row >= 0 ? ToInt32(row) : 0;
  state.left = ValInt(values.WinPosLeft);
  state.top = ValInt(values.WinPosTop);
  // A window whose far edge lies beyond the numbers lies beyond every screen.
  const bool counted = state.left <= std::numeric_limits<int>::max() - kWindowWidth &&
                       state.top <= std::numeric_limits<int>::max() - kWindowHeight;
  // This stays false for a place too far out to add the window's size without overflow, so the
  // fallback below applies.
  bool onSomeScreen = false;
  if (counted) {
    const QRect window(state.left, state.top, kWindowWidth, kWindowHeight);
    for (const QRect& screen : screens) onSomeScreen = onSomeScreen || screen.intersects(window);
  }
  // Any overlap is enough: on a single 1440 pixel wide screen a left of 1400 is kept, while 1440
  // is off it and becomes 420.
  if (state.left < 0 || state.top < kLowestTop || !onSomeScreen) {
    state.left = CentredLeft(screens.isEmpty() ? 1024 : screens.first().width());
    state.top = kDefaultTop;
  }
  return state;
}

int32_t RowOfRememberedPreset(const QStringList& rows, const QString& name, int32_t storedRow) {
  // An empty name is not looked up. The stored row comes back unchecked, so the caller must test
  // it against the list.
  const qsizetype named = name.isEmpty() ? -1 : rows.indexOf(name);
  return named >= 0 ? int32_t(named) : storedRow;
}

QList<QRect> DesktopScreens() {
  QList<QRect> screens;
  if (const QScreen* main = QGuiApplication::primaryScreen()) screens << main->geometry();
  for (const QScreen* screen : QGuiApplication::screens())
    if (screen != QGuiApplication::primaryScreen()) screens << screen->geometry();
  return screens;
}

}  // namespace statusrestore
