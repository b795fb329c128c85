#pragma once
// The strips and tiles of a TIFF decoded one whole at a time, their byte counts believed (but
// counts that cannot be right: TiffFile::StripsByRows): data shorter than its rows need is damage,
// never made up from the bytes after it. Uncompressed data is read here, and deflated data
// inflated here (libdeflate; zlib where a block holds more than its rows), whole streams only;
// other codings go through libtiff's decoders, which check their data themselves or warn of what
// they could not decode.
// libtiff 4.5 takes neither of the first two at its word when it reads a file it has not mapped:
// uncompressed blocks are read at their full size from where they begin, whatever their count
// says, and its inflater takes a stream that runs out (as libdeflate fills it with zeros).
#include "platform/formats/tiff/TiffBlockGrid.h"
#include "platform/formats/tiff/TiffFile.h"
#include "platform/formats/tiff/TiffLayout.h"

#include <QString>
#include <cstdint>
#include <vector>

#include <tiffio.h>

struct libdeflate_decompressor;

namespace tiffread {

class Blocks {
public:
  Blocks(const TiffFile& file, const Tags& g);
  ~Blocks();
  Blocks(const Blocks&) = delete;
  Blocks& operator=(const Blocks&) = delete;

  // What it holds beside what it decodes into: the raw data of a deflated block, the inflater.
  int64_t HeldBytes(int64_t largestStored) const;
  // Deflated blocks are inflated here, not by libtiff.
  bool Inflates() const { return ownInflater_; }
  // Decodes `block` into `bytes` bytes at `out`: exactly what libtiff's TIFFReadEncodedStrip or
  // TIFFReadEncodedTile gives (bits in their order, 16-bit samples in this machine's byte order,
  // the horizontal predictor undone). False when its data is short or damaged (also where
  // libtiff's decoder only warned of it): Error() says why, or libtiff has said so (Error() empty).
  bool Read(const Block& block, uint8_t* out, int64_t bytes);
  const QString& Error() const { return error_; }
  // The block Read was last asked for.
  const Block& Last() const { return last_; }

private:
  bool jbigFits(const Block& block);
  bool readStored(const Block& block, uint8_t* out, int64_t bytes);
  bool inflate(const Block& block, uint8_t* out, int64_t bytes);
  bool inflateWhole(const Block& block, uint8_t* out, int64_t bytes);
  void undoPredictor(const Block& block, uint8_t* out, int64_t bytes) const;
  bool fail(const Block& block, const QString& what);

  const TiffFile& file_;
  Tags tags_;
  int samples_ = 1;           // in one block's row: 1 when the planes are separate
  bool reversed_ = false;     // the file's bits lie least significant first
  bool swapped_ = false;      // 16-bit samples in the other byte order
  bool predictor_ = false;    // horizontal differencing, 8 or 16 bits
  bool ownInflater_ = false;  // deflate inflated here (the predictor is one undone here)
  libdeflate_decompressor* inflater_ = nullptr;
  std::vector<uint8_t> raw_;
  Block last_;
  QString error_;
};

// Why the file's uncompressed data cannot be read, checked before anything is decoded: a strip or
// tile whose byte count is short of the bytes its rows need. Empty when none is, or the file is
// compressed (a decoder finds the end of its data itself).
QString ShortUncompressedData(TIFF* t, const Tags& g, const BlockGrid& grid);

// JBIG-KIT takes the size of the picture to decode from the stream's own header, and libtiff does
// not bound it: a strip of a few bytes may ask for gigabytes. Why the header of a JBIG strip (or
// of any strip of a JBIG file) does not declare the strip's own rows of one plane, as libtiff
// writes it and as it must to decode to them; empty when it does, or the file is no JBIG one.
QString JbigMisfit(TIFF* t, const Tags& g, const Block& block);
QString JbigSizeMismatch(TIFF* t, const Tags& g, const BlockGrid& grid);

}  // namespace tiffread
