/*
 * Decodes a JPEG file into an upright RGB image, possibly at a reduced scale, or reads its header
 * alone. In Decode the order matters: PrepareDecode comes before the output size is used, colours
 * are converted in place on the stored rows, and the orientation is applied last. A step that
 * fails returns the result without an image.
 */
#include "platform/formats/jpeg/ImageReaderJpeg.h"

#include "platform/formats/ImageReaderTags.h"
#include "platform/formats/jpeg/JpegColour.h"
#include "platform/formats/jpeg/JpegFile.h"

namespace jpegread {

// Samples count as inverted, 255 being no ink, so each colour is scaled by k: 200 with k 128 gives
// 100. All four are read before the pixel overwrites them.
void CmykToRgb(uchar* row, int width) {
  uchar* p = row;
  for (int x = 0; x < width; ++x, p += 4) {
    const int c = p[0], m = p[1], ye = p[2], k = p[3];
    reinterpret_cast<QRgb*>(p)[0] = qRgb(c * k / 255, m * k / 255, ye * k / 255);
  }
}

Header ReadHeader(const QString& path) {
  JpegFile jpeg(path);
  Decoded result;
  ReadHeaderOf(jpeg, result);
  return result.header;
}

// Keeps the fraction that whole pixels round up: a width of 1001 at one eighth is 125.125, while
// scaled() below gives 126.
QRectF ExactExtent(const Header& header, int eighths) {
  return QRectF(0, 0, header.width * eighths / 8.0, header.height * eighths / 8.0);
}

// Returns the smallest scale that covers both minimums; a minimum of 0 or less leaves its side
// free. For 4000 pixels and at least 1400, single steps stop at 3 (1500), doubling ones at 4
// (2000).
int ScaleInEighths(int width, int height, int minWidth, int minHeight, Steps steps) {
  auto scaled = [](int side, int eighths) { return (qint64(side) * eighths + 7) / 8; };
  auto enough = [&](int eighths) {
    return (minWidth <= 0 || scaled(width, eighths) >= minWidth) &&
           (minHeight <= 0 || scaled(height, eighths) >= minHeight);
  };
  // Without this, two free sides would accept the first scale, 1.
  if (minWidth <= 0 && minHeight <= 0) return 8;
  for (int eighths = 1; eighths < 8; eighths = steps == Steps::Eighths ? eighths + 1 : eighths * 2)
    if (enough(eighths)) return eighths;
  return 8;
}

Decoded Decode(const QString& path, int minWidth, int minHeight, qint64 maxBytes, Steps steps,
               const Header* expected) {
  Decoded result;
  JpegFile jpeg(path);
  if (!PrepareDecode(jpeg, result, minWidth, minHeight, maxBytes, steps, expected)) return result;
  const qint64 w = jpeg.info().output_width, hgt = jpeg.info().output_height;
  QImage image(int(w), int(hgt), QImage::Format_RGB32);
  if (image.isNull()) {
    result.error = QStringLiteral("not enough memory for %1 x %2 pixels").arg(w).arg(hgt);
    return result;
  }
  if (!jpeg.decode(image.bits(), image.bytesPerLine())) {
    result.error = jpeg.libraryError();
    return result;
  }
  RowConversion conversion(jpeg.info(), result.iccProfile);
  if (conversion.Converts())
    for (int y = 0; y < image.height(); ++y) conversion.Apply(image.scanLine(y), image.width());
  const int orientation = result.header.orientation;
  const QSizeF stored(image.size());
  result.image = imagetags::ApplyOrientation(std::move(image), orientation);
  // Turning can move the partly covered edge to the left or top: 125.125 within 126 pixels under
  // orientation 3 starts at 0.875.
  result.origin =
      imagetags::UprightRect(orientation, ExactExtent(result.header, result.eighths), stored)
          .topLeft();
  return result;
}

}  // namespace jpegread
