#pragma once
// Pictures hold sRGB pixels, as every viewer takes a JPEG without a profile to be. An image read
// with another colour space (an embedded profile: Adobe RGB from many cameras, Display P3, ...) is
// converted on reading; one without a colour space is taken as sRGB already. A profile whose
// curves cannot be right (constant, falling, not finite: everything would come out one colour)
// counts as no profile.
#include <QByteArray>
#include <QColorSpace>
#include <QColorTransform>
#include <QImage>

// The colour space of an embedded ICC profile for RGB data that Qt can apply and that maps a grey
// ramp and each primary's ramp onto rising, finite sRGB values; invalid for any other profile
// (grey, CMYK, unreadable, degenerate).
QColorSpace RgbSpaceOfProfile(const QByteArray& profile);
// Whether the colour space, given to an image, would have ConvertToSrgb change it: a space whose
// curves are degenerate (as RgbSpaceOfProfile checks) never is.
bool UsableRgbSpace(const QColorSpace& space);

// Gives the image the colour space of an embedded ICC profile, when RgbSpaceOfProfile takes it.
void AttachIccProfile(QImage& image, const QByteArray& profile);
// Whether an image given this embedded profile would be converted by ConvertToSrgb: the profile
// describes RGB data in a colour space other than sRGB.
bool ProfileNeedsConversion(const QByteArray& profile);

// Converts the image's pixels to sRGB when it carries another valid colour space. Grey images are
// left as they are.
void ConvertToSrgb(QImage& image);

// The conversion of rows of pixels from one colour space to sRGB, for readers that hand out a
// picture row by row: every row converted alike, so a picture converted row by row is the same
// whichever rows a reader hands out. An invalid or sRGB space converts nothing.
class RowColour {
public:
  RowColour() = default;
  explicit RowColour(const QColorSpace& space);
  bool Converts() const { return converts_; }
  // Converts `width` pixels in place: Format_RGB32 or Format_ARGB32 (straight alpha), or
  // Format_RGBA64 (straight alpha, 16 bits a channel).
  void Apply(uchar* row, int width, QImage::Format format) const;

private:
  bool converts_ = false;
  QColorTransform transform_;
};
