#pragma once
// Writing pictures as JPEG files with libjpeg.
//
// Quality comes on the 0..1024 scale of the graphics exporter (the program sets it to its quality
// percent x 10.24) and is mapped linearly back to libjpeg's 0..100: round(q x 100 / 1024),
// clamped to 1..100. That mapping is monotone and returns every whole percent exactly (819 -> 80,
// 512 -> 50, 1024 -> 100, 0 -> 1, libjpeg's lowest). From libjpeg quality 90 up the colour is not
// subsampled (4:4:4); below it it is 4:2:0. Huffman tables are optimised for each file.
//
// The picture's resolution goes into the JFIF header as dots per inch (a resolution below 1
// writes no unit, aspect 1:1). Only the colour pixels are written; a mask is ignored.
//
// The file is written to a temporary file in the target folder and renamed over the target only
// when complete, so a failure leaves an existing file untouched; failures throw IOException with
// the target path and the reason.
#include "platform/Picture.h"

#include <QString>

// libjpeg quality (1..100) for a quality on the 0..1024 scale.
int JpegQualityFromExporterScale(int quality1024);

void SaveJpeg(const Picture& picture, const QString& path, int quality1024);
// The same JPEG in memory, byte for byte what SaveJpeg writes. Throws RuntimeException when the
// compressor fails (no memory).
QByteArray EncodeJpeg(const Picture& picture, int quality1024);

// The graphics exporter as the program's code uses it.
class JpegExporter {
public:
  int CompressionQuality = 512;   // 0..1024
  // Mac file type and creator: Linux files have none; kept only so the settings can be made.
  QString OutputFileType = QStringLiteral("JPEG");
  QString OutputFileCreator;

  // Writes the picture, replacing an existing file. A nil picture throws NilObjectException;
  // a failed write throws IOException (see above).
  void SavePicture(const QString& path, const PicturePtr& picture) const;
};
