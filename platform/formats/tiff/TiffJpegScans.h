#pragma once
// JPEG-compressed TIFF strips and tiles decoded in more than one scan (progressive, or one scan a
// component) make libjpeg inside libtiff keep every coefficient of the strip and walk it once a
// scan, up to 99 scans, out of our reach: a small file costs half a gigabyte and twenty seconds.
// No ordinary writer makes them, so such files are refused before any strip is decoded.
#include "platform/files/RegularFile.h"

#include <QString>

#include <tiffio.h>

namespace tiffread {

// Empty when every strip or tile of the JPEG-compressed file `t` (read from `file`) starts a
// picture of one scan holding all its components; else why the file is refused. Each strip is read
// only as far as its first scan's header, by its segments' headers; strips that follow one another
// in the file are read once together, so a million tiles cost what their bytes do.
QString MultiScanJpegRefusal(TIFF* t, RegularFile& file);

}  // namespace tiffread
