#pragma once
// PNG files read with libpng, row by row for ImageRows: palette, grey and 16-bit pixels turned
// into 4-byte ones, and an embedded colour profile (or a gamma other than sRGB's) converted to
// sRGB, 16-bit rows while they are still 16 bits. An interlaced file completes no row before its
// last pass, so its rows are read whole first, at 4 bytes a pixel. The orientation comes from an
// eXIf chunk, the resolution from pHYs.
#include "platform/formats/ImageRows.h"

#include <QString>

namespace pngread {

// Reads the header (every chunk before the image data) and makes the rows ready to read; nothing
// the size of a row is taken before the first row is read. A picture of more than
// Picture::kMaxBytes / 4 pixels is refused as too large before anything else is read.
imagerows::Opened Open(const QString& path);

}  // namespace pngread
