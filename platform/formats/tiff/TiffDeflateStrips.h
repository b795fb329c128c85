#pragma once
// Deflate-compressed TIFF strips inflated with libdeflate, which inflates about twice as fast as
// the zlib stream libtiff uses: a strip is read raw and inflated whole, and its horizontal
// predictor and byte order undone here, as libtiff would. Only the common kind takes this road:
// strips (not tiles) of interleaved 8- or 16-bit samples in the usual bit order, small enough to
// hold inflated. A strip that does not inflate to exactly its rows is left to libtiff, which
// reads it (or reports it damaged) as it always would.
#include <cstdint>
#include <memory>
#include <vector>

#include <tiffio.h>

struct libdeflate_decompressor;

namespace tiffread {

class DeflateStrips {
public:
  // Null when the file is of another kind, or one strip inflated takes more than maxStripBytes.
  // Every strip must lie within the file (the reader checks that when it opens the file).
  static std::unique_ptr<DeflateStrips> For(TIFF* t, int64_t maxStripBytes);
  ~DeflateStrips();
  DeflateStrips(const DeflateStrips&) = delete;
  DeflateStrips& operator=(const DeflateStrips&) = delete;

  // The inflated strip held beside what libtiff holds (the raw strip is no larger than libtiff's).
  int64_t HeldBytes() const { return stripBytes_; }
  // The samples of one row, as TIFFReadScanline gives them; null when the strip cannot be read
  // (libtiff has reported why).
  const uint8_t* Row(uint32_t row);

private:
  DeflateStrips() = default;
  bool load(uint32_t strip);
  void undoPredictor(uint8_t* row) const;

  TIFF* tiff_ = nullptr;
  libdeflate_decompressor* inflater_ = nullptr;
  uint32_t rowsPerStrip_ = 0, height_ = 0;
  int64_t scanlineBytes_ = 0, stripBytes_ = 0;
  int bits_ = 8, samples_ = 1;
  bool predictor_ = false, swapped_ = false;
  int64_t current_ = -1;
  std::vector<uint8_t> raw_, strip_;
};

}  // namespace tiffread
