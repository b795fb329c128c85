#include "platform/picture/ImageColour.h"

#include <QColorSpace>
#include <QColorTransform>
#include <QtGui/qrgbafloat.h>
#include <cmath>
#include <cstdlib>

namespace {

// Points along each ramp; a real curve takes a distinct value at nearly every one.
constexpr int kRampSteps = 32;

// Whether the colours `at(0) .. at(kRampSteps)` map onto values that are finite, never fall and
// rise over most of the steps: a curve of zeros, a gamma of 0 or one of huge parameters maps the
// whole ramp onto one value, a jump, or NaN.
template <typename At>
bool rampRises(const QColorTransform& transform, At at) {
  float previous = -1;
  int rising = 0;
  for (int i = 0; i <= kRampSteps; ++i) {
    const QRgbaFloat32 c = transform.map(at(float(i) / kRampSteps));
    if (!std::isfinite(c.r) || !std::isfinite(c.g) || !std::isfinite(c.b)) return false;
    const float level = c.r + c.g + c.b;
    if (i > 0 && level < previous - 1e-3f) return false;
    if (i > 0 && level > previous + 1.0f / 1024) ++rising;
    previous = level;
  }
  return rising >= kRampSteps * 3 / 4;
}

// Whether the space shows every colour as sRGB does, within a level: most photos that carry a
// profile carry sRGB's own, with curves as tables, which Qt does not take for sRGB itself.
bool showsAsSrgb(const QColorSpace& space) {
  const QColorSpace srgb(QColorSpace::SRgb);
  if (space == srgb) return true;
  const QColorTransform toSrgb = space.transformationToColorSpace(srgb);
  const int levels[] = {0, 1, 8, 30, 64, 100, 128, 170, 200, 235, 254, 255};
  for (int r : levels)
    for (int g : levels)
      for (int b : levels) {
        const QRgb shown = toSrgb.map(qRgb(r, g, b));
        if (std::abs(qRed(shown) - r) > 1 || std::abs(qGreen(shown) - g) > 1 ||
            std::abs(qBlue(shown) - b) > 1)
          return false;
      }
  return true;
}

}  // namespace

bool UsableRgbSpace(const QColorSpace& space) {
  if (!space.isValid()) return false;
  const QColorTransform toSrgb = space.transformationToColorSpace(QColorSpace(QColorSpace::SRgb));
  return rampRises(toSrgb, [](float v) { return QRgbaFloat32{v, v, v, 1}; }) &&
         rampRises(toSrgb, [](float v) { return QRgbaFloat32{v, 0, 0, 1}; }) &&
         rampRises(toSrgb, [](float v) { return QRgbaFloat32{0, v, 0, 1}; }) &&
         rampRises(toSrgb, [](float v) { return QRgbaFloat32{0, 0, v, 1}; });
}

QColorSpace RgbSpaceOfProfile(const QByteArray& profile) {
  // Bytes 16..19 of an ICC header name the colour space of the data it describes.
  if (profile.size() < 128 || profile.mid(16, 4) != "RGB ") return QColorSpace();
  const QColorSpace space = QColorSpace::fromIccProfile(profile);
  return UsableRgbSpace(space) ? space : QColorSpace();
}

void AttachIccProfile(QImage& image, const QByteArray& profile) {
  const QColorSpace space = RgbSpaceOfProfile(profile);
  if (space.isValid()) image.setColorSpace(space);
}

bool ProfileNeedsConversion(const QByteArray& profile) {
  const QColorSpace space = RgbSpaceOfProfile(profile);
  return space.isValid() && !showsAsSrgb(space);
}

void ConvertToSrgb(QImage& image) {
  const QColorSpace space = image.colorSpace();
  if (!space.isValid() || showsAsSrgb(space)) return;
  switch (image.format()) {
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16:
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Alpha8:
      return;
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
      break;
    default:  // palettes, premultiplied and packed forms: converted in a form every step takes
      image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
      break;
  }
  image.convertToColorSpace(QColorSpace(QColorSpace::SRgb));
}

RowColour::RowColour(const QColorSpace& space)
    : converts_(space.isValid() && !showsAsSrgb(space)) {
  if (converts_) transform_ = space.transformationToColorSpace(QColorSpace(QColorSpace::SRgb));
}

void RowColour::Apply(uchar* row, int width, QImage::Format format) const {
  if (!converts_ || width <= 0) return;
  const int bytes = format == QImage::Format_RGBA64 ? 8 : 4;
  // The row as a one-line image over the same memory: converted in place, never copied.
  QImage line(row, width, 1, qsizetype(width) * bytes, format);
  line.applyColorTransform(transform_);
}
