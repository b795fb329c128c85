#pragma once
// Writing pictures as JPEG files with libjpeg.
//
// Quality is the percent the settings hold, given to libjpeg as it is; a value beyond libjpeg's
// 1..100 takes the nearer end (0 and below write libjpeg's lowest, 1). From quality 90 up the
// colour is not subsampled (4:4:4); below it it is 4:2:0. Huffman tables are optimised for each
// file, so the encoder holds the coefficients of the whole picture (2 bytes a sample) until the
// file is written.
//
// The picture's resolution goes into the JFIF header as dots per inch (a resolution below 1
// writes no unit, aspect 1:1). Only the colour pixels are written; a mask is ignored.
//
// The file is written to a temporary file in the target folder and renamed over the target only
// when complete, so a failure leaves an existing file untouched; failures throw IOException with
// the target path and the reason.
#include "platform/picture/Picture.h"

#include <QString>

// The longest side a JPEG is written with: libjpeg refuses a picture with a longer one, though the
// format's fields would hold 65,535.
inline constexpr int kMaxJpegSide = 65500;

// The quality from which the colour is not subsampled.
inline constexpr int kFullColourQuality = 90;

// libjpeg's quality (1..100) for a quality percent of any value.
int JpegQuality(int percent);

void SaveJpeg(const Picture& picture, const QString& path, int qualityPercent);
// The same JPEG in memory, byte for byte what SaveJpeg writes. Throws RuntimeException when the
// compressor fails (no memory).
QByteArray EncodeJpeg(const Picture& picture, int qualityPercent);
