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

Bands::Bands(TIFF* t, Blocks& blocks, std::vector<uint16_t> planes, int64_t rowBytes)
    : tiff_(t), blocks_(blocks), planes_(std::move(planes)), tiled_(TIFFIsTiled(t)), rowBytes_(rowBytes) {
  uint16_t planar = PLANARCONFIG_CONTIG, bits = 8, samples = 1;
  TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &width_);
  TIFFGetField(t, TIFFTAG_IMAGELENGTH, &height_);
  TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &planar);
  TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &samples);
  separate_ = planar == PLANARCONFIG_SEPARATE;
  bitsPerPixel_ = bits * (separate_ ? 1 : samples);
  uint32_t rows = 0;
  if (tiled_) {
    TIFFGetField(t, TIFFTAG_TILEWIDTH, &tileWidth_);
    TIFFGetField(t, TIFFTAG_TILELENGTH, &rows);
    tileRowBytes_ = int64_t(TIFFTileRowSize64(t));
    tileBytes_ = int64_t(TIFFTileSize64(t));
  } else {
    TIFFGetFieldDefaulted(t, TIFFTAG_ROWSPERSTRIP, &rows);
  }
  bandRows_ = std::clamp<uint32_t>(rows, 1, std::max<uint32_t>(height_, 1));
}

int64_t Bands::HeldBytes() const {
  return imagebounds::Add(imagebounds::Bytes(bandRows_, uint64_t(std::max<int64_t>(rowBytes_, 0)), planes_.size()),
                          tileBytes_);
}

bool Bands::Rows(uint32_t y, const uint8_t** rows) {
  if (start_ < 0 || y < start_ || y >= start_ + bandRows_) {
    if (!load(y - y % bandRows_)) return false;
  }
  for (size_t i = 0; i < planes_.size(); ++i)
    rows[separate_ ? planes_[i] : 0] = band_[i].data() + int64_t(y - start_) * rowBytes_;
  return true;
}

bool Bands::load(uint32_t start) {
  start_ = -1;
  const uint32_t rows = std::min(bandRows_, height_ - start);
  band_.resize(planes_.size());
  for (size_t i = 0; i < planes_.size(); ++i) {
    band_[i].resize(size_t(rows) * size_t(rowBytes_));
    if (tiled_) {
      if (!loadTiles(i, start, rows)) return false;
      continue;
    }
    Block block;
    block.index = TIFFComputeStrip(tiff_, start, separate_ ? planes_[i] : 0);
    block.y = start;
    block.rows = rows;
    block.plane = planes_[i];
    block.planes = separate_;
    if (!blocks_.Read(block, band_[i].data(), int64_t(band_[i].size()))) return false;
  }
  start_ = start;
  return true;
}

bool Bands::loadTiles(size_t plane, uint32_t start, uint32_t rows) {
  tile_.resize(size_t(tileBytes_));
  uint8_t* band = band_[plane].data();
  for (uint32_t x = 0; x < width_; x += tileWidth_) {
    Block block;
    block.tile = true;
    block.index = TIFFComputeTile(tiff_, x, start, 0, separate_ ? planes_[plane] : 0);
    block.x = x;
    block.y = start;
    block.plane = planes_[plane];
    block.planes = separate_;
    if (!blocks_.Read(block, tile_.data(), tileBytes_)) return false;
    const int64_t at = int64_t(x) * bitsPerPixel_;
    const int64_t bits = int64_t(std::min(tileWidth_, width_ - x)) * bitsPerPixel_;
    for (uint32_t r = 0; r < rows; ++r) {
      const uint8_t* from = tile_.data() + int64_t(r) * tileRowBytes_;
      uint8_t* to = band + int64_t(r) * rowBytes_;
      if (at % 8 == 0) std::memcpy(to + at / 8, from, size_t(std::min((bits + 7) / 8, rowBytes_ - at / 8)));
      else copyBits(from, to, at, bits);
    }
  }
  return true;
}

}  // namespace tiffread
