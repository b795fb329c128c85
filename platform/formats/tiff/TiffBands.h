#pragma once
// The rows of a TIFF held a band at a time, for the samples read: the rows of one strip, or of one
// row of tiles put side by side, of each plane used. Each strip or tile is decoded once, as the
// band that holds it is reached.
#include "platform/formats/tiff/TiffBlockGrid.h"
#include "platform/formats/tiff/TiffBlocks.h"

#include <cstdint>
#include <vector>

#include <tiffio.h>

namespace tiffread {

class Bands {
public:
  // `planes`: the planes read when the samples lie in separate planes, else {0}; `rowBytes`: a row
  // of one of them across the whole picture (TIFFScanlineSize64).
  Bands(TIFF* t, const Tags& g, const BlockGrid& grid, Blocks& blocks, std::vector<uint16_t> planes, int64_t rowBytes);

  // The rows of a band of each plane, and a tile: all it holds.
  int64_t HeldBytes() const;
  // Row y of each plane read in rows[plane] (rows holds the highest plane read + 1 pointers);
  // false when a strip or tile of its band cannot be read (Blocks' error, or what libtiff said).
  bool Rows(uint32_t y, const uint8_t** rows);

private:
  bool load(uint32_t start);
  bool placeTile(const Block& block, uint8_t* band, uint32_t rows);

  const BlockGrid& grid_;
  Blocks& blocks_;
  std::vector<uint16_t> planes_;
  uint32_t width_, height_;
  int64_t rowBytes_;
  int bitsPerPixel_;        // of one plane
  int64_t tileRowBytes_ = 0, tileBytes_ = 0;
  std::vector<std::vector<uint8_t>> band_;  // one for each plane read
  std::vector<uint8_t> tile_;
  int64_t start_ = -1;      // the first row of the band held
};

}  // namespace tiffread
