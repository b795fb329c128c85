/*
 * Words the width and height labels for a size mode, with Fixed and Cropped usable on their own
 * for a single figure.
 */
#include "ui/main/SizeModeTexts.h"

#include "platform/text/Text.h"

namespace sizetexts {

QString Fixed(int32_t value) { return Str(value) + QStringLiteral(" (Fixed)"); }

QString Cropped(int32_t value) { return Str(value) + QStringLiteral(" cropped"); }

LabelTexts OfMode(SizeMode mode, const ModeFigures& f) {
  const auto both = [](const QString& text) { return LabelTexts{text, text}; };
  const QString calculated = QStringLiteral("Will be calculated");
  switch (mode) {
    case SizeMode::Percentage: return both(Str(f.percent) + QStringLiteral("% of original Photo"));
    case SizeMode::FixedSide:
      // Just the fixed side has a figure yet: width 640 gives "640 (Fixed)" and "Will be
      // calculated". Without a side, both labels keep their texts.
      if (f.fixedSide == u'W') return {Fixed(f.width), calculated};
      if (f.fixedSide == u'H') return {calculated, Fixed(f.height)};
      return {};
    case SizeMode::LongestSide: return both(QStringLiteral("Longest side to ") + f.longestSide);
    case SizeMode::Crop: return {Cropped(f.width), Cropped(f.height)};
    case SizeMode::LandscapePortrait: return both(QStringLiteral("Landscape / Portrait"));
    case SizeMode::Ratio4x3:
    case SizeMode::FreeSize: return {};
  }
  return {};
}

}  // namespace sizetexts
