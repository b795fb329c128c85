#pragma once
// TIFF files read with libtiff, row by row for ImageRows. Strips of grey (1 to 16 bits), palette
// and RGB pixels (8 or 16 bits, with or without alpha, JPEG-compressed YCbCr as RGB) are read a
// scanline at a time and turned into 4-byte pixels here, 16-bit ones after their colour
// conversion; every other kind (tiles, separate planes, CMYK, Lab, subsampled YCbCr, floating
// point) through libtiff's RGBA interface, a strip or a row of tiles at a time. An embedded RGB
// profile is converted to sRGB; the orientation tag and the resolution are the file's.
#include "platform/formats/ImageRows.h"

#include <QString>

namespace tiffread {

// Reads the first directory and makes the rows ready to read; nothing the size of a row is
// taken before the first row is read, and no single allocation of libtiff's may exceed
// maxAllocation. A picture of more than Picture::kMaxBytes / 4 pixels is refused as too large.
imagerows::Opened Open(const QString& path, int64_t maxAllocation);

}  // namespace tiffread
