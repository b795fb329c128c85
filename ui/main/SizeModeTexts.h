#pragma once
// The texts of the main window's target width and height labels, composed here once: by the option
// summary (a preset loaded), by the preferences window (its settings applied) and by the job (one
// image's size).
#include "settings/SettingModes.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace sizetexts {

// "640 (Fixed)"
QString Fixed(int32_t value);
// "480 cropped"
QString Cropped(int32_t value);

// The two labels; nothing: the label keeps what it holds.
struct LabelTexts {
  std::optional<QString> width;
  std::optional<QString> height;
};

// What a size mode's figures say before any image is sized.
struct ModeFigures {
  int32_t percent = 0;
  int32_t width = 0;
  int32_t height = 0;
  std::optional<char16_t> fixedSide;  // the fixed-side mode's u'W' or u'H'; none: no texts
  QString longestSide;                // as it is shown
};

// The percentage, fixed-side, longest-side, crop and landscape-and-portrait modes describe
// themselves ("31% of original Photo", "Will be calculated", "Longest side to 800", ...); the
// ratio 4:3 and free-size modes give no text.
LabelTexts OfMode(SizeMode mode, const ModeFigures& figures);

}  // namespace sizetexts
