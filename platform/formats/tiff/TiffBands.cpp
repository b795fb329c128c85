#include "platform/formats/tiff/TiffBands.h"

#include "platform/formats/ImageBounds.h"

#include <algorithm>
#include <cstring>

namespace tiffread {
namespace {

// Copies `bits` bits from the start of `from` to bit `at` of `to`, most significant first: a tile
// whose width is no whole number of bytes (a width other than the multiple of 16 the format asks
// for) lies across bytes of the band's rows.
void copyBits(const uint8_t* from, uint8_t* to, int64_t at, int64_t bits) {
  for (int64_t i = 0; i < bits; ++i) {
    const bool bit = from[i >> 3] & (0x80 >> (i & 7));
    uint8_t& byte = to[(at + i) >> 3];
    const uint8_t mask = uint8_t(0x80 >> ((at + i) & 7));
    byte = bit ? byte | mask : byte & ~mask;
  }
}

}  // namespace

Bands::Bands(TIFF* t, const Tags& g, const BlockGrid& grid, Blocks& blocks, std::vector<uint16_t> planes,
             int64_t rowBytes)
    : grid_(grid), blocks_(blocks), planes_(std::move(planes)), width_(g.width), height_(g.height),
      rowBytes_(rowBytes), bitsPerPixel_(g.bits * (grid.Separate() ? 1 : g.samples)) {
  if (grid.Tiled()) {
    tileRowBytes_ = int64_t(TIFFTileRowSize64(t));
    tileBytes_ = int64_t(TIFFTileSize64(t));
  }
}

int64_t Bands::HeldBytes() const {
  return imagebounds::Add(
      imagebounds::Bytes(grid_.BandRows(), uint64_t(std::max<int64_t>(rowBytes_, 0)), planes_.size()), tileBytes_);
}

bool Bands::Rows(uint32_t y, const uint8_t** rows) {
  if (start_ < 0 || y < start_ || y >= start_ + grid_.BandRows()) {
    if (!load(y - y % grid_.BandRows())) return false;
  }
  for (size_t i = 0; i < planes_.size(); ++i)
    rows[grid_.Separate() ? planes_[i] : 0] = band_[i].data() + int64_t(y - start_) * rowBytes_;
  return true;
}

bool Bands::load(uint32_t start) {
  start_ = -1;
  const uint32_t rows = std::min(grid_.BandRows(), height_ - start);
  band_.resize(planes_.size());
  for (size_t i = 0; i < planes_.size(); ++i) {
    band_[i].resize(size_t(rows) * size_t(rowBytes_));
    for (const Block& block : grid_.Band(start, grid_.Separate() ? planes_[i] : 0)) {
      // A strip is its band; tiles are put side by side in it.
      if (!(grid_.Tiled() ? placeTile(block, band_[i].data(), rows)
                          : blocks_.Read(block, band_[i].data(), int64_t(band_[i].size()))))
        return false;
    }
  }
  start_ = start;
  return true;
}

bool Bands::placeTile(const Block& block, uint8_t* band, uint32_t rows) {
  tile_.resize(size_t(tileBytes_));
  if (!blocks_.Read(block, tile_.data(), tileBytes_)) return false;
  const int64_t at = int64_t(block.x) * bitsPerPixel_;
  const int64_t bits = int64_t(std::min(grid_.TileWidth(), width_ - block.x)) * bitsPerPixel_;
  for (uint32_t r = 0; r < rows; ++r) {
    const uint8_t* from = tile_.data() + int64_t(r) * tileRowBytes_;
    uint8_t* to = band + int64_t(r) * rowBytes_;
    if (at % 8 == 0) std::memcpy(to + at / 8, from, size_t(std::min((bits + 7) / 8, rowBytes_ - at / 8)));
    else copyBits(from, to, at, bits);
  }
  return true;
}

}  // namespace tiffread
