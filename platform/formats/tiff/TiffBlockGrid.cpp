/*
 * Works out where a libtiff strip or tile number lies in the picture, and which numbers cover a
 * given band of rows. The constructor reads the layout once into a band height, the blocks across
 * a band and the blocks in a plane; At splits an index by these, and Band goes the other way and
 * has At fill in each block.
 */
#include "platform/formats/tiff/TiffBlockGrid.h"

#include <algorithm>

namespace tiffread {

QString BlockName(const Block& block) {
  QString name = block.tile ? QStringLiteral("the tile at %1, %2").arg(block.x).arg(block.y)
                 : block.rows <= 1 ? QStringLiteral("row %1").arg(block.y)
                                   : QStringLiteral("rows %1 to %2").arg(block.y).arg(block.y + block.rows - 1);
  if (block.planes) name += QStringLiteral(" of plane %1").arg(block.plane);
  return name;
}

BlockGrid::BlockGrid(TIFF* t, const Tags& g)
    : tiff_(t), height_(g.height), tiled_(TIFFIsTiled(t)), separate_(g.planar == PLANARCONFIG_SEPARATE && g.samples > 1) {
  uint32_t rows = 0;
  if (tiled_) {
    TIFFGetField(t, TIFFTAG_TILEWIDTH, &tileWidth_);
    TIFFGetField(t, TIFFTAG_TILELENGTH, &rows);
    if (tileWidth_ > 0) across_ = (g.width + tileWidth_ - 1) / tileWidth_;
  } else {
    TIFFGetFieldDefaulted(t, TIFFTAG_ROWSPERSTRIP, &rows);
  }
  // A file without the rows-per-strip tag gets libtiff's default of 2^32 - 1, which becomes the
  // picture's height here; the lower bound of 1 keeps later divisions from being by zero.
  bandRows_ = std::clamp<uint32_t>(rows, 1, std::max<uint32_t>(height_, 1));
  count_ = tiled_ ? TIFFNumberOfTiles(t) : TIFFNumberOfStrips(t);
  perPlane_ = std::max<uint32_t>(1, separate_ ? count_ / g.samples : count_);
}

Block BlockGrid::At(uint32_t index) const {
  Block block;
  // With 4 strips a plane of 2 rows each, index 5 is strip 1 of plane 1, so y is 2.
  const uint32_t inPlane = index % perPlane_;
  block.index = index;
  block.tile = tiled_;
  block.planes = separate_;
  block.plane = uint16_t(separate_ ? index / perPlane_ : 0);
  block.x = tiled_ ? (inPlane % across_) * tileWidth_ : 0;
  block.y = (tiled_ ? inPlane / across_ : inPlane) * bandRows_;
  // Zero rows mark a block that begins below the picture.
  block.rows = block.y < height_ ? std::min(bandRows_, height_ - block.y) : 0;
  return block;
}

std::vector<Block> BlockGrid::Band(uint32_t start, uint16_t plane) const {
  const uint32_t first = plane * perPlane_ + (tiled_ ? start / bandRows_ * across_ : start / bandRows_);
  std::vector<Block> band;
  for (uint32_t i = 0; i < (tiled_ ? across_ : 1); ++i) band.push_back(At(first + i));
  return band;
}

// A tile counts in full, padding included; a last strip counts only the rows left.
int64_t BlockGrid::DecodedBytes(const Block& block) const {
  return int64_t(block.tile ? TIFFTileSize64(tiff_) : TIFFVStripSize64(tiff_, block.rows));
}

}  // namespace tiffread
