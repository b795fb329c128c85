#pragma once
// Where each strip or tile of a TIFF lies. libtiff numbers them plane after plane (one plane when
// the samples are contiguous), and within a plane top to bottom, tiles left to right.
#include "platform/formats/tiff/TiffLayout.h"

#include <QString>
#include <cstdint>
#include <vector>

#include <tiffio.h>

namespace tiffread {

// A strip or a tile as libtiff numbers them, and the rows or the place it covers.
struct Block {
  uint32_t index = 0;
  uint32_t x = 0, y = 0;   // a tile's top-left pixel; a strip's first row in y
  uint32_t rows = 0;       // the picture's rows it holds
  uint16_t plane = 0;      // 0 when the samples are contiguous
  bool planes = false;     // the file's samples lie in separate planes
  bool tile = false;
};

// The place of a block in words: "rows 2 to 3 of plane 1", "the tile at 32, 0".
QString BlockName(const Block& block);

class BlockGrid {
public:
  BlockGrid(TIFF* t, const Tags& g);

  uint32_t Count() const { return count_; }
  bool Tiled() const { return tiled_; }
  bool Separate() const { return separate_; }
  // The rows of a strip, or of a row of tiles, within the picture.
  uint32_t BandRows() const { return bandRows_; }
  uint32_t TileWidth() const { return tileWidth_; }
  // Block `index`, with its place.
  Block At(uint32_t index) const;
  // The blocks of `plane` (0 when the samples are contiguous) that hold the band of rows from
  // `start`, a multiple of BandRows: one strip, or a row of tiles left to right.
  std::vector<Block> Band(uint32_t start, uint16_t plane) const;
  // The bytes a block decodes to (TIFFReadEncodedStrip's or TIFFReadEncodedTile's).
  int64_t DecodedBytes(const Block& block) const;

private:
  TIFF* tiff_;
  uint32_t height_;
  bool tiled_, separate_;
  uint32_t bandRows_ = 1;
  uint32_t tileWidth_ = 0;
  uint32_t across_ = 1;     // blocks in a band of one plane
  uint32_t perPlane_ = 1;
  uint32_t count_ = 0;
};

}  // namespace tiffread
