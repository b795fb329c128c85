#pragma once
// Crafted image files that once cost gigabytes, went to a reader nobody asked for, or gave a blank
// picture: large pictures in small files, files that declare more than they hold, other formats,
// colour profiles whose curves cannot be right. Made by code, for the regression tests and as
// seeds of the fuzz targets.
#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

namespace testsupport {

// A PNG of width x height pixels, each the bytes `pixel` (as the colour type and depth lay them
// out), its image data deflated as far as deflate goes: about a thousandth of the pixels' bytes,
// whatever the size declared.
QByteArray FlatPng(quint32 width, quint32 height, int colourType, int depth, const QByteArray& pixel);
// A TIFF of 228 bytes declaring width x height uncompressed RGB pixels in one strip that runs far
// past its end.
QByteArray TiffBeyondItsEnd(quint32 width, quint32 height);

// A TIFF of width x height grey pixels in one JPEG-compressed strip: the stream `jpeg` (which
// should be of that size and one component).
QByteArray JpegInTiff(quint32 width, quint32 height, const QByteArray& jpeg);

// An entry of a TIFF directory: tag, type, count, and the value (a SHORT in its first two bytes)
// or where the values are.
struct TiffEntry {
  int tag, type;
  quint32 count, value;
};
inline constexpr int kTiffByte = 1, kTiffShort = 3, kTiffLong = 4, kTiffUndefined = 7;
// A TIFF of one sample a pixel in one strip, as its tags declare it.
struct TiffStrip {
  quint32 width, height;
  int bits, compression, photometric;
};
// A little-endian TIFF with the bytes `strip` as its one strip, and the `extra` entries (any tag
// but those of the size, the samples, the compression, the photometric and the strip) in its
// directory.
QByteArray OneStripTiff(const TiffStrip& kind, const QByteArray& strip, std::vector<TiffEntry> extra = {});

// A little-endian TIFF laid out by hand, for files no writer makes: width x height pixels of
// `samples` samples of `bits` bits, in strips of rowsPerStrip rows or, with tileSide set, in tiles
// of that side (with `planes`, all of the first sample's, then the next's); `blocks` are their
// bytes one after another, declared with the byte counts `counts` (their own sizes where empty),
// of `countType`; with countsAreOffsets, each block's count is its offset, as some writers put it.
struct TiffBlocksLayout {
  quint32 width, height;
  int bits, samples, compression, photometric;
  bool planes = false;
  quint32 rowsPerStrip = 0;
  quint32 tileSide = 0;
  int countType = kTiffLong;  // or kTiffShort
  bool countsAreOffsets = false;
};
QByteArray BlocksTiff(const TiffBlocksLayout& layout, const std::vector<QByteArray>& blocks,
                      std::vector<quint32> counts = {}, std::vector<TiffEntry> extra = {});

// A large file that is mostly zeros, cheap to make: its pieces of data at their offsets, holes
// between them, `size` bytes in all.
struct SparseFile {
  std::vector<std::pair<qint64, QByteArray>> pieces;
  qint64 size = 0;
};
void WriteSparse(const QString& path, const SparseFile& file);
// The JPEG `jpeg` with `segments` segments of the marker (0xE1: APP1) of the most bytes a segment
// holds after its start of image, each beginning with `payload`.
SparseFile SegmentFlood(const QByteArray& jpeg, int segments, int marker, const QByteArray& payload);
// A TIFF of 8 x 8 grey pixels whose directory also holds an XMP packet and `privateTags` private
// tags of `tagBytes` bytes each, one value after another.
SparseFile TiffWithLargeTags(quint32 tagBytes, int privateTags = 1);

// A PNG `png` with `chunks` empty private chunks (ancillary, unknown to any reader) after its header.
QByteArray PngWithEmptyChunks(const QByteArray& png, int chunks);
// The Photoshop file `psd` (MakePsd's) with a private image resource of `resourceBytes` zero bytes
// before its own resources.
SparseFile PsdWithLargeResource(const QByteArray& psd, quint32 resourceBytes);
// A TIFF of tilesAcross x tilesDown grey tiles of `tileSide` pixels a side, JPEG-compressed: the
// streams `tiles` one after another, tile i the stream i modulo their number (one stream for all
// tiles is stored once).
QByteArray TiledJpegTiff(quint32 tileSide, quint32 tilesAcross, quint32 tilesDown,
                         const std::vector<QByteArray>& tiles);

// Small files of formats nobody asked for, each declaring 16384 x 16384 pixels or more: an XPM of
// 199 bytes, a PGM of 2 KB, a GIF of 35 bytes, and the start of a PPM.
QByteArray XpmFile();
QByteArray PgmFile();
QByteArray GifFile();
QByteArray PpmStart(int width, int height, int pixelBytes);

// An ICC profile of RGB data (sRGB's primaries) whose three tone curves are `curve`, a 'curv' or
// 'para' tag; and such tags: a gamma (CurvGamma(0) maps every value to white), a table of points,
// a parametric curve.
QByteArray RgbProfileWithCurves(const QByteArray& curve);
QByteArray CurvGamma(double gamma);
QByteArray CurvPoints(const std::vector<quint16>& points);
QByteArray ParaCurve(int function, const std::vector<double>& parameters);

}  // namespace testsupport
