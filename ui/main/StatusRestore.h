#pragma once
// What the main window takes from the status file when it opens: the preset row to select and
// where to stand. Pure rules; the window reads the file and applies the result.
#include "settings/SettingsFiles.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace statusrestore {

inline constexpr int kWindowWidth = 600;
inline constexpr int kWindowHeight = 220;
inline constexpr int kDefaultTop = 170;
inline constexpr int kLowestTop = 44;  // a top above this hides the title under the menu bar

// The left edge that centres the window on a screen of that width, and the same as the status
// file stores it (a real number: "340", or "340.5" for an odd width).
int CentredLeft(int screenWidth);
QString CentredLeftText(int screenWidth);

struct RestoredState {
  int32_t PreS = 0;
  int left = 0;
  int top = 0;
};

// Row: "PresetStatus" as a number, 0 when negative. Place: the stored left and top, unless the
// left is negative, the top is below 44, or the window would lie off every screen: then centred
// on the main screen (screens.first()) at top 170. No screens at all: 1024 pixels wide.
RestoredState RestoreFromStatus(const StatusFileValues& values, const QList<QRect>& screens);

// The popup row of the remembered preset: the row of that name when the popup lists it (rows move
// when presets are added or removed), else the stored row.
int32_t RowOfRememberedPreset(const QStringList& rows, const QString& name, int32_t storedRow);

// The screens of the desktop, main screen first.
QList<QRect> DesktopScreens();

}  // namespace statusrestore
