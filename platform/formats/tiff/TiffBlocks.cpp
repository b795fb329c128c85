#include "platform/formats/tiff/TiffBlocks.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include <libdeflate.h>
#include <zlib.h>

namespace tiffread {
namespace {

bool deflated(uint16_t compression) {
  return compression == COMPRESSION_ADOBE_DEFLATE || compression == COMPRESSION_DEFLATE;
}

tmsize_t readRaw(TIFF* t, const Block& block, void* to, tmsize_t bytes) {
  return block.tile ? TIFFReadRawTile(t, block.index, to, bytes) : TIFFReadRawStrip(t, block.index, to, bytes);
}

// The bytes of one row of a block as decoded.
int64_t rowBytesOf(TIFF* t, const Block& block) {
  return int64_t(block.tile ? TIFFTileRowSize64(t) : TIFFScanlineSize64(t));
}

}  // namespace

Blocks::Blocks(const TiffFile& file, const Tags& g) : file_(file), tags_(g) {
  uint16_t fillOrder = FILLORDER_MSB2LSB;
  TIFFGetFieldDefaulted(file_.tiff(), TIFFTAG_FILLORDER, &fillOrder);
  samples_ = g.planar == PLANARCONFIG_SEPARATE ? 1 : g.samples;
  reversed_ = fillOrder == FILLORDER_LSB2MSB;
  swapped_ = tags_.bits == 16 && TIFFIsByteSwapped(file_.tiff());
  if (!deflated(tags_.compression)) return;
  // The predictor is a tag of the codecs that have one: asked of another, libtiff reports an error.
  uint16_t predictor = PREDICTOR_NONE;
  TIFFGetFieldDefaulted(file_.tiff(), TIFFTAG_PREDICTOR, &predictor);
  predictor_ = predictor == PREDICTOR_HORIZONTAL;
  // Other predictors, and differencing of other depths, are left to libtiff, which names them.
  if (predictor != PREDICTOR_NONE && !(predictor_ && (tags_.bits == 8 || tags_.bits == 16))) return;
  inflater_ = libdeflate_alloc_decompressor();
  ownInflater_ = inflater_ != nullptr;
}

Blocks::~Blocks() {
  if (inflater_) libdeflate_free_decompressor(inflater_);
}

int64_t Blocks::HeldBytes(int64_t largestStored) const { return ownInflater_ ? largestStored : 0; }

bool Blocks::fail(const Block& block, const QString& what) {
  error_ = BlockName(block) + QStringLiteral(": ") + what;
  return false;
}

bool Blocks::Read(const Block& block, uint8_t* out, int64_t bytes) {
  error_.clear();
  last_ = block;
  if (tags_.compression == COMPRESSION_NONE) return readStored(block, out, bytes);
  if (ownInflater_) return inflate(block, out, bytes);
  if (tags_.compression == COMPRESSION_JBIG && !jbigFits(block)) return false;
  const tmsize_t read = block.tile ? TIFFReadEncodedTile(file_.tiff(), block.index, out, tmsize_t(bytes))
                                   : TIFFReadEncodedStrip(file_.tiff(), block.index, out, tmsize_t(bytes));
  if (file_.Damaged()) return fail(block, file_.Said());
  if (read < 0) return false;  // libtiff said why
  if (read != bytes) return fail(block, QStringLiteral("decoded to %1 of %2 bytes").arg(read).arg(bytes));
  return true;
}

bool Blocks::jbigFits(const Block& block) {
  const QString misfit = JbigMisfit(file_.tiff(), tags_, block);
  return misfit.isEmpty() || fail(block, misfit);
}

bool Blocks::readStored(const Block& block, uint8_t* out, int64_t bytes) {
  // libtiff reads an uncompressed strip's rows from where it begins, whatever its count says, and
  // puts its bits and bytes in order itself.
  if (file_.StripsByRows())
    return TIFFReadEncodedStrip(file_.tiff(), block.index, out, tmsize_t(bytes)) == tmsize_t(bytes);
  const uint64_t count = TIFFGetStrileByteCount(file_.tiff(), block.index);
  if (count < uint64_t(bytes))
    return fail(block, QStringLiteral("the data ends after %1 of %2 bytes").arg(count).arg(bytes));
  if (readRaw(file_.tiff(), block, out, tmsize_t(bytes)) != bytes) return false;
  if (reversed_) TIFFReverseBits(out, tmsize_t(bytes));
  if (swapped_) TIFFSwabArrayOfShort(reinterpret_cast<uint16_t*>(out), tmsize_t(bytes / 2));
  return true;
}

bool Blocks::inflate(const Block& block, uint8_t* out, int64_t bytes) {
  // Within the file's size: the reader checked every block's end when it opened the file.
  const uint64_t count = TIFFGetStrileByteCount(file_.tiff(), block.index);
  if (count == 0) return fail(block, QStringLiteral("no data"));
  raw_.resize(size_t(count));
  if (readRaw(file_.tiff(), block, raw_.data(), tmsize_t(count)) != tmsize_t(count)) return false;
  if (reversed_) TIFFReverseBits(raw_.data(), tmsize_t(count));
  size_t actual = 0;
  switch (libdeflate_zlib_decompress(inflater_, raw_.data(), raw_.size(), out, size_t(bytes), &actual)) {
    case LIBDEFLATE_SUCCESS:
      if (int64_t(actual) != bytes)
        return fail(block, QStringLiteral("inflated to %1 of %2 bytes").arg(actual).arg(bytes));
      break;
    case LIBDEFLATE_INSUFFICIENT_SPACE:
      // More than its rows, as some writers make a last strip; or a stream cut short that
      // libdeflate went on with as if zeros followed. zlib tells the two apart.
      if (inflateWhole(block, out, bytes)) break;
      [[fallthrough]];
    default:
      return fail(block, QStringLiteral("its deflated data is damaged or cut short"));
  }
  undoPredictor(block, out, bytes);
  return true;
}

// The first `bytes` bytes of the raw block's stream, the stream inflated to its end (what follows
// those bytes thrown away) for its checksum: a stream cut short holds no rows to be believed. More
// than a whole block beyond them is no block's.
bool Blocks::inflateWhole(const Block& block, uint8_t* out, int64_t bytes) {
  const int64_t most = bytes + int64_t(block.tile ? TIFFTileSize64(file_.tiff()) : TIFFStripSize64(file_.tiff()));
  z_stream stream{};
  if (::inflateInit(&stream) != Z_OK) return false;
  stream.next_in = raw_.data();
  stream.avail_in = uInt(std::min<size_t>(raw_.size(), std::numeric_limits<uInt>::max()));
  std::vector<uint8_t> past(64 << 10);
  int64_t made = 0;
  int state = Z_OK;
  while (state == Z_OK && made <= most) {
    uint8_t* to = made < bytes ? out + made : past.data();
    const uInt room = uInt(made < bytes ? std::min<int64_t>(bytes - made, std::numeric_limits<uInt>::max())
                                        : int64_t(past.size()));
    stream.next_out = to;
    stream.avail_out = room;
    state = ::inflate(&stream, Z_NO_FLUSH);
    made += room - stream.avail_out;
  }
  ::inflateEnd(&stream);
  return state == Z_STREAM_END && made >= bytes && made <= most;
}

// What libtiff does after inflating: 16-bit samples to this machine's byte order, then each sample
// of a row the sum of the differences before it.
void Blocks::undoPredictor(const Block& block, uint8_t* out, int64_t bytes) const {
  if (swapped_) TIFFSwabArrayOfShort(reinterpret_cast<uint16_t*>(out), tmsize_t(bytes / 2));
  if (!predictor_) return;
  const int64_t rowBytes = rowBytesOf(file_.tiff(), block);
  if (rowBytes <= 0) return;
  for (uint8_t* row = out; row + rowBytes <= out + bytes; row += rowBytes) {
    if (tags_.bits == 8) {
      for (int64_t i = samples_; i < rowBytes; ++i) row[i] = uint8_t(row[i] + row[i - samples_]);
      continue;
    }
    // Through memcpy: a row's bytes are not 16-bit values to the compiler.
    for (int64_t i = samples_; i < rowBytes / 2; ++i) {
      uint16_t value = 0, left = 0;
      std::memcpy(&value, row + 2 * i, 2);
      std::memcpy(&left, row + 2 * (i - samples_), 2);
      value = uint16_t(value + left);
      std::memcpy(row + 2 * i, &value, 2);
    }
  }
}

QString JbigMisfit(TIFF* t, const Tags& g, const Block& block) {
  uint16_t fillOrder = FILLORDER_MSB2LSB;
  TIFFGetFieldDefaulted(t, TIFFTAG_FILLORDER, &fillOrder);
  uint8_t header[20] = {};
  if (readRaw(t, block, header, sizeof header) != tmsize_t(sizeof header)) return QStringLiteral("its JBIG data has no header");
  // libtiff's JBIG codec stores the stream's bits reversed where the file's fill order is the usual
  // one, and as they are where it is the other.
  if (fillOrder != FILLORDER_LSB2MSB) TIFFReverseBits(header, sizeof header);
  auto number = [&](int at) {
    return uint32_t(header[at]) << 24 | uint32_t(header[at + 1]) << 16 | uint32_t(header[at + 2]) << 8 | header[at + 3];
  };
  const uint32_t columns = number(4), rows = number(8);
  if (header[2] == 1 && columns == g.width && rows == block.rows) return QString();
  return QStringLiteral("its JBIG data declares %1 x %2 pixels in %3 planes, not its %4 x %5")
      .arg(columns)
      .arg(rows)
      .arg(header[2])
      .arg(g.width)
      .arg(block.rows);
}

namespace {

// The first block whose misfit(block) says something, named with it; empty when none does.
template <typename Misfit>
QString firstMisfit(const BlockGrid& grid, Misfit misfit) {
  for (uint32_t i = 0; i < grid.Count(); ++i) {
    const Block block = grid.At(i);
    if (block.rows == 0) continue;
    if (const QString said = misfit(block); !said.isEmpty()) return BlockName(block) + QStringLiteral(": ") + said;
  }
  return QString();
}

}  // namespace

QString JbigSizeMismatch(TIFF* t, const Tags& g, const BlockGrid& grid) {
  if (g.compression != COMPRESSION_JBIG || grid.Tiled()) return QString();
  return firstMisfit(grid, [&](const Block& block) { return JbigMisfit(t, g, block); });
}

QString ShortUncompressedData(TIFF* t, const Tags& g, const BlockGrid& grid) {
  if (g.compression != COMPRESSION_NONE) return QString();
  return firstMisfit(grid, [&](const Block& block) {
    const uint64_t stored = TIFFGetStrileByteCount(t, block.index);
    const int64_t needed = grid.DecodedBytes(block);
    return stored < uint64_t(needed) ? QStringLiteral("the data ends after %1 of %2 bytes").arg(stored).arg(needed)
                                     : QString();
  });
}

}  // namespace tiffread
