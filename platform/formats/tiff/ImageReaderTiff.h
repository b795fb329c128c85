#pragma once
// TIFF files read with libtiff, row by row for ImageRows. Strips of grey, palette, RGB and CMYK
// pixels (unsigned samples of 1 to 16 bits, with or without alpha, JPEG-compressed YCbCr as RGB)
// are read a scanline at a time, or a strip of each plane at a time when the planes are separate,
// and turned into 4-byte pixels here, 16-bit ones after their colour conversion, other depths
// scaled to 8 bits; every other kind (tiles, Lab, subsampled YCbCr, floating point) through
// libtiff's RGBA interface, a strip or a row of tiles at a time. A layout neither takes is refused
// by its name (bits, photometric interpretation, planes). An embedded RGB profile is converted to
// sRGB; the orientation tag and the resolution are the file's.
#include "platform/formats/ImageRows.h"

#include <QString>

namespace tiffread {

// Reads the first directory and makes the rows ready to read; nothing the size of a row is
// taken before the first row is read, and no single allocation of libtiff's may exceed
// maxAllocation. A picture of more than Picture::kMaxBytes / 4 pixels is refused as too large.
imagerows::Opened Open(const QString& path, int64_t maxAllocation);

}  // namespace tiffread
