// The colour-profile path: a profile taken or passed over, and pixels converted with it as every
// reader converts them (whole pictures, rows of 8 and 16 bits).
#include "FuzzSupport.h"
#include "platform/picture/ImageColour.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray profile = fuzzsupport::Bytes(data, size);
  const QColorSpace space = RgbSpaceOfProfile(profile);
  if (space.isValid() && !UsableRgbSpace(space)) fuzzsupport::Broken("a profile taken has usable curves");
  if (ProfileNeedsConversion(profile) && !space.isValid()) fuzzsupport::Broken("only a profile taken converts");

  QImage image(13, 3, QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgba(x * 19, y * 97, (x * y * 31) & 255, x * 20));
  AttachIccProfile(image, profile);
  ConvertToSrgb(image);
  if (image.size() != QSize(13, 3) || !image.hasAlphaChannel()) fuzzsupport::Broken("a conversion keeps the picture");

  const RowColour colour(space);
  uchar row[13 * 4];
  quint16 wide[13 * 4];
  for (int i = 0; i < 13 * 4; ++i) row[i] = uchar(i * 5), wide[i] = quint16(i * 1259);
  colour.Apply(row, 13, QImage::Format_ARGB32);
  colour.Apply(row, 13, QImage::Format_RGB32);
  colour.Apply(reinterpret_cast<uchar*>(wide), 13, QImage::Format_RGBA64);
  return 0;
}
