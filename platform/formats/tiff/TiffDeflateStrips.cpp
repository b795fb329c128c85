/*
 * Inflates whole deflated strips with libdeflate and hands out their rows one by one. For accepts
 * only the layouts handled here and returns null for the rest. Row keeps a single decoded strip
 * and calls load when the row asked for lies in another, so reading rows in order decodes each
 * strip once, and a returned pointer holds only until another strip is loaded. What libdeflate
 * does not inflate to the exact size is passed to libtiff's own decoder.
 */
#include "platform/formats/tiff/TiffDeflateStrips.h"

#include <algorithm>
#include <cstring>

#include <libdeflate.h>

namespace tiffread {

std::unique_ptr<DeflateStrips> DeflateStrips::For(TIFF* t, int64_t maxStripBytes) {
  uint16_t compression = 0, planar = 0, bits = 0, samples = 0, predictor = 0, fillOrder = 0;
  uint32_t height = 0, rowsPerStrip = 0;
  TIFFGetFieldDefaulted(t, TIFFTAG_COMPRESSION, &compression);
  // The predictor is a tag of the deflate codec: asked of another, libtiff reports an error.
  if (TIFFIsTiled(t) || (compression != COMPRESSION_ADOBE_DEFLATE && compression != COMPRESSION_DEFLATE))
    return nullptr;
  TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &planar);
  TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFGetFieldDefaulted(t, TIFFTAG_PREDICTOR, &predictor);
  TIFFGetFieldDefaulted(t, TIFFTAG_FILLORDER, &fillOrder);
  TIFFGetField(t, TIFFTAG_IMAGELENGTH, &height);
  TIFFGetFieldDefaulted(t, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
  // Row finds a strip from the row number alone, which needs contiguous samples, and load does not
  // reverse bits, which needs the usual fill order.
  if (planar != PLANARCONFIG_CONTIG || (bits != 8 && bits != 16) || samples == 0 ||
      (predictor != PREDICTOR_NONE && predictor != PREDICTOR_HORIZONTAL) || fillOrder != FILLORDER_MSB2LSB ||
      height == 0 || rowsPerStrip == 0)
    return nullptr;
  const int64_t scanlineBytes = int64_t(TIFFScanlineSize64(t));
  const uint32_t rows = std::min(rowsPerStrip, height);
  // Dividing the limit avoids an overflowing product: with a limit of 1000 bytes and 16 rows, a
  // scanline may have at most 62.
  if (scanlineBytes <= 0 || scanlineBytes > maxStripBytes / rows) return nullptr;
  libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
  if (!inflater) return nullptr;
  std::unique_ptr<DeflateStrips> strips(new DeflateStrips);
  strips->tiff_ = t;
  // From here the destructor frees the inflater.
  strips->inflater_ = inflater;
  strips->rowsPerStrip_ = rows;
  strips->height_ = height;
  strips->scanlineBytes_ = scanlineBytes;
  strips->stripBytes_ = scanlineBytes * rows;
  strips->bits_ = bits;
  strips->samples_ = samples;
  strips->predictor_ = predictor == PREDICTOR_HORIZONTAL;
  strips->swapped_ = bits == 16 && TIFFIsByteSwapped(t);
  return strips;
}

DeflateStrips::~DeflateStrips() {
  if (inflater_) libdeflate_free_decompressor(inflater_);
}

const uint8_t* DeflateStrips::Row(uint32_t row) {
  const uint32_t strip = row / rowsPerStrip_;
  if (int64_t(strip) != current_ && !load(strip)) return nullptr;
  return strip_.data() + int64_t(row - strip * rowsPerStrip_) * scanlineBytes_;
}

bool DeflateStrips::load(uint32_t strip) {
  // Cleared first, so that after a failed load the half-written buffer is not taken for a decoded
  // strip.
  current_ = -1;
  // The last strip may be shorter: of 10 rows in strips of 4, strip 2 has 2.
  const uint32_t rows = std::min(rowsPerStrip_, height_ - strip * rowsPerStrip_);
  const size_t expected = size_t(rows) * size_t(scanlineBytes_);
  strip_.resize(size_t(stripBytes_));
  // Within the file's size: the reader checked every strip's end when it opened the file.
  const uint64_t rawBytes = TIFFGetStrileByteCount(tiff_, strip);
  bool inflated = false;
  if (rawBytes > 0) {
    raw_.resize(size_t(rawBytes));
    if (TIFFReadRawStrip(tiff_, strip, raw_.data(), tmsize_t(rawBytes)) != tmsize_t(rawBytes)) return false;
    size_t actual = 0;
    inflated = libdeflate_zlib_decompress(inflater_, raw_.data(), raw_.size(), strip_.data(), expected,
                                          &actual) == LIBDEFLATE_SUCCESS &&
               actual == expected;
  }
  // Only data inflated here still needs its byte order and predictor undone; libtiff's decoder has
  // done both already, and a second pass would add the differences twice.
  if (inflated) {
    for (uint32_t r = 0; r < rows; ++r) undoPredictor(strip_.data() + int64_t(r) * scanlineBytes_);
  } else if (TIFFReadEncodedStrip(tiff_, strip, strip_.data(), tmsize_t(expected)) != tmsize_t(expected)) {
    return false;
  }
  current_ = strip;
  return true;
}

// What libtiff does after inflating: 16-bit samples to this machine's byte order, then each sample
// the sum of the differences before it in its row.
void DeflateStrips::undoPredictor(uint8_t* row) const {
  if (bits_ == 8) {
    if (!predictor_) return;
    // The first pixel is stored as it is, and sums wrap at 256: with 3 samples, 250 20 30 followed
    // by 10 5 5 gives 4 25 35.
    for (int64_t i = samples_; i < scanlineBytes_; ++i) row[i] = uint8_t(row[i] + row[i - samples_]);
    return;
  }
  const int64_t count = scanlineBytes_ / 2;
  // The swap comes before the sums, since carries between the two bytes need the machine's own
  // order.
  if (swapped_) TIFFSwabArrayOfShort(reinterpret_cast<uint16_t*>(row), tmsize_t(count));
  if (!predictor_) return;
  // Through memcpy: a row's bytes are not 16-bit values to the compiler.
  for (int64_t i = samples_; i < count; ++i) {
    uint16_t value = 0, left = 0;
    std::memcpy(&value, row + 2 * i, 2);
    std::memcpy(&left, row + 2 * (i - samples_), 2);
    value = uint16_t(value + left);
    std::memcpy(row + 2 * i, &value, 2);
  }
}

}  // namespace tiffread
