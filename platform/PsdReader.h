#pragma once
// Photoshop files (PSD, and the large-document PSB form): the merged image that the file keeps
// beside its layers. Grayscale, RGB and CMYK with 8 or 16 bits a channel, raw or RLE (PackBits)
// compressed. Other modes, depths and compressions are reported as unsupported. Every length and
// count the file declares is checked against the bytes it still holds before anything is taken or
// read for it, so a small damaged file costs no more than its own length.
#include <QImage>
#include <QString>

namespace psd {

struct Image {
  QString error;   // empty on success
  int width = 0;
  int height = 0;
  int dpiX = 0;    // 0: the file gives no resolution
  int dpiY = 0;
  bool alpha = false;     // the merged image carries transparency
  QByteArray iccProfile;  // the embedded colour profile; empty when none
  // Format_RGB32, or Format_ARGB32 when the merged image carries transparency. Null after a
  // header-only read.
  QImage pixels;
};

// Reads the header and the resolution only.
Image ReadHeader(const QString& path);
// Reads the merged image; refuses one whose pixels (4 bytes each) exceed maxBytes.
Image Read(const QString& path, qint64 maxBytes);

}  // namespace psd
