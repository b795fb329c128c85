#pragma once
// Where the values of a TIFF file's large tags lie. libtiff reads every tag of a directory whole,
// up to a gigabyte each, though we read only a few small ones (the colour profile, the JPEG
// tables): a file whose XMP packet or a private tag holds hundreds of megabytes, or that holds
// forty tags of 15 MB (648 MB), would cost that much for each file. The values found here are
// hidden from libtiff, which then ignores those tags ("tag ignored"), as it does any whose value
// it cannot read.
#include <QByteArray>
#include <cstdint>
#include <functional>
#include <vector>

namespace tiffread {

// The most bytes of tag values that libtiff reads from a directory, all together: well above the
// largest colour profile printers use (a few MB).
inline constexpr int64_t kMaxTagBytes = 16 << 20;

struct ByteRange {
  uint64_t begin = 0;
  uint64_t end = 0;  // past the last byte
};

// Reads `length` bytes at `offset`; fewer (or none) past the file's end.
using FileBytes = std::function<QByteArray(uint64_t offset, int length)>;

// The values in the first directory of a TIFF or BigTIFF file beyond kMaxTagBytes, the smallest
// taken first (so a colour profile is kept whatever else the file holds): a value of more bytes,
// and each that would bring those taken beyond it. Not those of the strips' and tiles' places and
// sizes, which a picture needs however large, nor those held in the directory itself.
std::vector<ByteRange> LargeTagValues(const FileBytes& bytes);

}  // namespace tiffread
