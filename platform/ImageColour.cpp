#include "platform/ImageColour.h"

#include <QColorSpace>
#include <QColorTransform>
#include <cstdlib>

namespace {

// The colour space of a profile for RGB data; invalid for any other profile.
QColorSpace rgbSpaceOf(const QByteArray& profile) {
  // Bytes 16..19 of an ICC header name the colour space of the data it describes.
  if (profile.size() < 128 || profile.mid(16, 4) != "RGB ") return QColorSpace();
  return QColorSpace::fromIccProfile(profile);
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

void AttachIccProfile(QImage& image, const QByteArray& profile) {
  const QColorSpace space = rgbSpaceOf(profile);
  if (space.isValid()) image.setColorSpace(space);
}

bool ProfileNeedsConversion(const QByteArray& profile) {
  const QColorSpace space = rgbSpaceOf(profile);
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
