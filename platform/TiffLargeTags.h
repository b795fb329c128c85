#pragma once
// Where the values of a TIFF file's large tags lie. libtiff reads every tag of a directory whole,
// up to a gigabyte each, though we read only a few small ones (the colour profile, the JPEG
// tables): a file whose XMP packet or a private tag holds hundreds of megabytes would cost that
// much for each file. The values found here are hidden from libtiff, which then ignores those
// tags ("tag ignored"), as it does any whose value it cannot read.
#include <QByteArray>
#include <cstdint>
#include <functional>
#include <vector>

namespace tiffread {

// The most bytes of one tag's value that libtiff reads: well above the largest colour profile
// printers use (a few MB).
inline constexpr int64_t kMostTagBytes = 16 << 20;

struct ByteRange {
  uint64_t begin = 0;
  uint64_t end = 0;  // past the last byte
};

// Reads `length` bytes at `offset`; fewer (or none) past the file's end.
using FileBytes = std::function<QByteArray(uint64_t offset, int length)>;

// The values of more than kMostTagBytes in the first directory of a TIFF or BigTIFF file, but not
// those of the strips' and tiles' places and sizes, which a picture needs however large.
std::vector<ByteRange> LargeTagValues(const FileBytes& bytes);

}  // namespace tiffread
