#pragma once
// Pictures hold sRGB pixels, as every viewer takes a file without a profile to be. Pixels that
// declare other colours are converted on reading, through Little CMS: an embedded ICC profile
// for grey, RGB or CMYK data (Adobe RGB, Display P3, ProPhoto, a printer's CMYK profile, a grey
// gamma), a PNG's gamma, and CIE L*a*b* relative to a white point. Conversions are relative
// colorimetric with black point compensation: the file's white is sRGB's white, its black sRGB's
// black, colours beyond sRGB are clipped. A profile that cannot be used counts as none: one Little
// CMS cannot read within its budget (ColourContext.h), of another colour space than the data, of a
// class that describes no device, whose own curves cannot be right (one value throughout, falling,
// not finite: everything would come out one colour; long flat stretches, as a film's log curve
// has, are right), or, for RGB whose colours come from a table (as XYB's), whose table gives
// colours that are not finite or all on one colour or one line. One that shows colours as sRGB
// does converts nothing. Conversions are made once for a profile, however many readers meet it
// together, and kept for the next picture with it.
#include <QByteArray>
#include <QtGlobal>
#include <functional>
#include <memory>

namespace colour {
class Converter;
}

// The colours of the samples a reader hands a conversion.
enum class ColourModel { Grey, Rgb, Cmyk, Lab };

// The pixels handed to a RowColour, as they lie in memory.
struct RowFormat {
  ColourModel model = ColourModel::Rgb;
  int bits = 8;  // a sample: 8 or 16
  // CMYK: each sample is 255 (65535) less the ink, as Adobe's JPEGs and Photoshop's files hold it.
  bool inverted = false;
  // CMYK and L*a*b*: an alpha sample follows each pixel's colours (straight, kept as it is).
  bool alpha = false;
};

// The conversion of rows of pixels to sRGB: every row converted alike, so a picture converted row
// by row is the same whichever rows a reader hands out. Used by one reader on its thread; the
// conversions kept are shared by readers on several threads.
class RowColour {
public:
  RowColour() = default;  // converts nothing

  // The conversion through an embedded ICC profile of pixels of `format`; none where the profile
  // cannot be used for them or shows colours as sRGB does.
  static RowColour OfProfile(const QByteArray& profile, RowFormat format);
  // RGB with sRGB's primaries and white and a plain power curve: a PNG's gamma, the exponent that
  // turns a sample (0..1) into light. None for 2.2 within 0.05 (sRGB's own) and outside 0.1..10.
  static RowColour OfGamma(double gamma, int bits);
  // CIE L*a*b* relative to the white of chromaticity (x, y), as a TIFF declares it: D50 where it
  // declares none, or none the conversion can use (not finite, not positive, or one Bradford cannot
  // adapt from). L* 100, a* b* 0 is sRGB's white, whatever the white.
  static RowColour OfLab(double whiteX, double whiteY, RowFormat format);
  static constexpr double kD50X = 0.3457, kD50Y = 0.3585;

  bool Converts() const { return converter_ != nullptr; }

  // Grey and RGB, in place: `width` pixels of Format_RGB32 or Format_ARGB32 (8 bits) or
  // Format_RGBA64 (16 bits), straight alpha kept; grey pixels have red = green = blue.
  void Apply(uchar* row, int width) const;
  // CMYK and L*a*b*: `width` pixels of the format's samples, one after another (L*a*b* as ICC
  // profiles encode it: a* and b* 128 (32896 in 16 bits) for 0), into Format_ARGB32 (8 bits) or
  // Format_RGBA64 (16 bits) at `out`: alpha from the samples, else opaque. Grey and RGB too, from
  // their own row format.
  void Convert(const void* samples, uchar* out, int width) const;

private:
  explicit RowColour(std::shared_ptr<const colour::Converter> converter) : converter_(std::move(converter)) {}

  std::shared_ptr<const colour::Converter> converter_;
};

// Called, where set, on the reading thread: `making` as a conversion not kept begins to be made
// (what it throws, the making throws), `awaiting` as a reader finds the one it needs being made by
// another and waits for it. Where a test holds a making until the others wait. Set while nothing
// is read.
void SetConversionHooks(std::function<void()> making, std::function<void()> awaiting);
