#pragma once
// JPEG files read with libjpeg: the header alone, or the pixels at full size or reduced by the
// decoder's DCT scaling (1/2, 1/4, 1/8), turned upright by the EXIF orientation.
#include <QImage>
#include <QString>

namespace jpegread {

struct Header {
  QString error;        // empty when the header was read
  int width = 0;        // as stored, before orientation
  int height = 0;
  int orientation = 1;  // EXIF orientation, 1..8
  int dpiX = 0;         // 0: the file gives no resolution
  int dpiY = 0;
};

struct Decoded {
  QString error;  // empty on success
  Header header;
  QImage image;   // Format_RGB32, upright
};

Header ReadHeader(const QString& path);

// Decodes at the smallest of the scales 1/8, 1/4, 1/2 and 1 whose upright result is still at
// least minWidth x minHeight (0 or less: no bound on that side). maxBytes bounds the pixels
// (4 bytes each) of the decoded image.
Decoded Decode(const QString& path, int minWidth, int minHeight, qint64 maxBytes);

}  // namespace jpegread
