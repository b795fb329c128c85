#include "platform/ImageColour.h"

#include <QColorSpace>

namespace {

// The colour space of a profile for RGB data; invalid for any other profile.
QColorSpace rgbSpaceOf(const QByteArray& profile) {
  // Bytes 16..19 of an ICC header name the colour space of the data it describes.
  if (profile.size() < 128 || profile.mid(16, 4) != "RGB ") return QColorSpace();
  return QColorSpace::fromIccProfile(profile);
}

}  // namespace

void AttachIccProfile(QImage& image, const QByteArray& profile) {
  const QColorSpace space = rgbSpaceOf(profile);
  if (space.isValid()) image.setColorSpace(space);
}

bool ProfileNeedsConversion(const QByteArray& profile) {
  const QColorSpace space = rgbSpaceOf(profile);
  return space.isValid() && space != QColorSpace(QColorSpace::SRgb);
}

void ConvertToSrgb(QImage& image) {
  const QColorSpace space = image.colorSpace();
  if (!space.isValid() || space == QColorSpace(QColorSpace::SRgb)) return;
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
