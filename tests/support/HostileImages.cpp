/*
 * Writes image files and ICC curves byte by byte, many with headers that declare far more pixels
 * or data than the file holds. The TIFF builders reckon with afterDirectory where their data will
 * start, then let tiffStart write the directory, so the number of entries must be settled before
 * any offset is. Builders of very large files return a SparseFile, a list of pieces and a total
 * size, which WriteSparse puts on disk with holes between the pieces. The curve builders make tag
 * bodies that RgbProfileWithCurves can place in a small display profile.
 */
#include "support/HostileImages.h"

#include "support/ImageFixtures.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>
#include <utility>

#include <zlib.h>

namespace testsupport {
namespace {

// A zlib stream of `rows` copies of `row`: each copy deflated apart after a full flush, so that
// one deflated copy serves for all, and the checksum combined without the data.
QByteArray deflatedCopies(const QByteArray& row, quint32 rows) {
  z_stream z{};
  // Negative window bits give raw deflate data, with no zlib header or checksum; both are written
  // by hand around the joined copies below.
  deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
  QByteArray unit(int(deflateBound(&z, uLong(row.size()))) + 64, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.constData()));
  z.avail_in = uInt(row.size());
  z.next_out = reinterpret_cast<Bytef*>(unit.data());
  z.avail_out = uInt(unit.size());
  // A full flush ends on a byte boundary, forgets the earlier data and marks no block as final, so
  // copies can simply be appended. Z_FINISH would end the stream after the first row.
  deflate(&z, Z_FULL_FLUSH);
  unit.truncate(int(z.total_out));
  deflateEnd(&z);
  const uLong rowSum = adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(row.constData()), uInt(row.size()));
  uLong sum = adler32(0, nullptr, 0);
  QByteArray out("\x78\xDA", 2);
  out.reserve(qsizetype(unit.size()) * rows + 16);
  for (quint32 i = 0; i < rows; ++i) {
    out += unit;
    // Works out the checksum of the data so far followed by one more row from the two sums and the
    // row's length, so the full image is never held in memory.
    sum = adler32_combine(sum, rowSum, z_off_t(row.size()));
  }
  out += QByteArray("\x03\x00", 2);  // a last, empty block
  AppendBE(out, sum, 4);
  return out;
}

}  // namespace

// The pixel's bytes must suit the colour type and depth, which is not checked here. Only one row
// is held uncompressed: an RGB row of 16384 pixels is 1 + 49152 bytes, whatever the height.
QByteArray FlatPng(quint32 width, quint32 height, int colourType, int depth, const QByteArray& pixel) {
  QByteArray header;
  AppendBE(header, width, 4);
  AppendBE(header, height, 4);
  // The three zeros are the compression, filter and interlace methods.
  header.append(char(depth)).append(char(colourType)).append(QByteArray(3, '\0'));
  QByteArray row(1, '\0');  // no filter
  row += pixel.repeated(qsizetype(width));
  return QByteArray("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", header) +
         PngChunk("IDAT", deflatedCopies(row, height)) + PngChunk("IEND", QByteArray());
}

namespace {

// A classic little-endian TIFF: its header, then one directory of `entries` (sorted by tag), then
// whatever the entries point at.
void little(QByteArray& out, quint64 value, int bytes) {
  // Low byte first, and bytes beyond the given width are dropped: 0x1234 in 2 bytes is 34 12.
  for (int i = 0; i < bytes; ++i) out.append(char((value >> (8 * i)) & 0xFF));
}

QByteArray tiffStart(const std::vector<TiffEntry>& entries) {
  QByteArray out("II*\0", 4);
  // The first directory follows the 8-byte header directly. Its size here, 2 + 12 an entry + 4, is
  // what afterDirectory counts on.
  little(out, 8, 4);
  little(out, entries.size(), 2);
  for (const TiffEntry& e : entries) {
    little(out, quint64(e.tag), 2);
    little(out, quint64(e.type), 2);
    little(out, e.count, 4);
    little(out, e.value, 4);  // a SHORT in the first two bytes of the little-endian field
  }
  little(out, 0, 4);  // no next directory
  return out;
}

// Where data placed right after a directory of `entries` entries begins.
constexpr quint32 afterDirectory(int entries) { return 8 + 2 + entries * 12 + 4; }

}  // namespace

QByteArray TiffBeyondItsEnd(quint32 width, quint32 height) {
  constexpr int kEntries = 9;
  constexpr quint32 kSamplesAt = afterDirectory(kEntries), kDataAt = kSamplesAt + 6;
  // kEntries must match this list, or the offsets point elsewhere. With 9 entries the directory
  // ends at 122, the three bit depths take 6 bytes and the pixels start at 128, so a file of 228
  // bytes holds 100 of them. The strip's declared size is reckoned in 64 bits and capped at what a
  // LONG holds: 40000 x 40000 x 3 would not fit.
  QByteArray out = tiffStart({{256, kTiffLong, 1, width}, {257, kTiffLong, 1, height},
                              {258, kTiffShort, 3, kSamplesAt}, {259, kTiffShort, 1, 1},
                              {262, kTiffShort, 1, 2}, {273, kTiffLong, 1, kDataAt},
                              {277, kTiffShort, 1, 3}, {278, kTiffLong, 1, height},
                              {279, kTiffLong, 1, quint32(std::min<quint64>(quint64(width) * height * 3, 0xFFFFFFFFu))}});
  for (int i = 0; i < 3; ++i) little(out, 8, 2);       // 8 bits a sample
  return out + QByteArray(228 - out.size(), '\x40');  // the first of its pixels
}

// The whole JPEG becomes the one strip (compression 7, 8-bit grey). The size given here goes into
// the TIFF's directory alone and is not compared with the JPEG's own.
QByteArray JpegInTiff(quint32 width, quint32 height, const QByteArray& jpeg) {
  return OneStripTiff({width, height, 8, 7, 1}, jpeg);
}

// The strip starts right after the directory, so each extra entry moves it 12 bytes on: 122 with
// none, 134 with one. Extra values are written as they are, with no data area of their own. An
// extra tag already in the list is added beside it, not put in its place.
QByteArray OneStripTiff(const TiffStrip& kind, const QByteArray& strip, std::vector<TiffEntry> extra) {
  const quint32 stripAt = afterDirectory(int(9 + extra.size()));
  std::vector<TiffEntry> entries = {
      {256, kTiffLong, 1, kind.width}, {257, kTiffLong, 1, kind.height}, {258, kTiffShort, 1, quint32(kind.bits)},
      {259, kTiffShort, 1, quint32(kind.compression)}, {262, kTiffShort, 1, quint32(kind.photometric)},
      {273, kTiffLong, 1, stripAt}, {277, kTiffShort, 1, 1}, {278, kTiffLong, 1, kind.height},
      {279, kTiffLong, 1, quint32(strip.size())}};
  entries.insert(entries.end(), extra.begin(), extra.end());
  // TIFF wants the entries in ascending order of tag, and tiffStart writes them in the order it
  // gets.
  std::sort(entries.begin(), entries.end(), [](const TiffEntry& a, const TiffEntry& b) { return a.tag < b.tag; });
  return tiffStart(entries) + strip;
}

QByteArray BlocksTiff(const TiffBlocksLayout& l, const std::vector<QByteArray>& blocks,
                      std::vector<quint32> counts, std::vector<TiffEntry> extra) {
  const bool tiled = l.tileSide > 0;
  const quint32 n = quint32(blocks.size()), countBytes = l.countType == kTiffShort ? 2 : 4;
  // Ten entries for strips, one more for tiles, which have both a width and a length where strips
  // have only their rows. The offsets below rest on this number before the list exists.
  const int entries = 10 + int(extra.size()) + (tiled ? 1 : 0);
  // After the directory: the bits of each sample, the offsets, the counts, then the blocks.
  const quint32 bitsAt = afterDirectory(entries), offsetsAt = bitsAt + 2 * quint32(l.samples),
                countsAt = offsetsAt + 4 * n, blocksAt = countsAt + countBytes * n;
  std::vector<quint32> offsets;
  quint32 at = blocksAt;
  for (const QByteArray& block : blocks) {
    offsets.push_back(at);
    at += quint32(block.size());
  }
  // Counts given by the caller are written as they are, true or not, and need one value a block,
  // since blocksAt leaves room for that many. An empty list means the blocks' real sizes;
  // countsAreOffsets overrides both.
  if (l.countsAreOffsets) counts = offsets;
  if (counts.empty())
    for (const QByteArray& block : blocks) counts.push_back(quint32(block.size()));
  // Counts that fit the entry's four bytes are written in it.
  const quint32 countsValue = n == 1 ? counts[0] : countBytes * n <= 4 ? counts[0] | counts[1] << 16 : countsAt;
  // A TIFF value of up to four bytes sits in the entry itself. One bit depth is stored directly;
  // two are packed by the multiplication, 8 giving 0x00080008, two SHORTs of 8; three or more are
  // pointed at through bitsAt.
  std::vector<TiffEntry> all = {
      {256, kTiffLong, 1, l.width}, {257, kTiffLong, 1, l.height},
      {258, kTiffShort, quint32(l.samples),
       l.samples == 1 ? quint32(l.bits) : l.samples == 2 ? quint32(l.bits) * 0x10001 : bitsAt},
      {259, kTiffShort, 1, quint32(l.compression)}, {262, kTiffShort, 1, quint32(l.photometric)},
      {277, kTiffShort, 1, quint32(l.samples)}, {284, kTiffShort, 1, l.planes ? 2u : 1u}};
  if (tiled) {
    all.push_back({322, kTiffLong, 1, l.tileSide});
    all.push_back({323, kTiffLong, 1, l.tileSide});
    // A single LONG offset also fits the entry, so with one block the value is the block's own
    // place rather than that of the array.
    all.push_back({324, kTiffLong, n, n == 1 ? blocksAt : offsetsAt});
    all.push_back({325, l.countType, n, countsValue});
  } else {
    all.push_back({273, kTiffLong, n, n == 1 ? blocksAt : offsetsAt});
    all.push_back({278, kTiffLong, 1, l.rowsPerStrip});
    all.push_back({279, l.countType, n, countsValue});
  }
  all.insert(all.end(), extra.begin(), extra.end());
  std::sort(all.begin(), all.end(), [](const TiffEntry& a, const TiffEntry& b) { return a.tag < b.tag; });
  QByteArray out = tiffStart(all);
  // Guards the layout: an entry added above without raising the count would shift all that follows
  // the directory.
  if (int(all.size()) != entries) throw std::logic_error("BlocksTiff: the directory's size is miscounted");
  // The three arrays are written even where their values already sit in the entries, because
  // blocksAt was reckoned with them in place.
  for (int i = 0; i < l.samples; ++i) little(out, quint64(l.bits), 2);
  for (quint32 offset : offsets) little(out, offset, 4);
  for (quint32 count : counts) little(out, count, int(countBytes));
  for (const QByteArray& block : blocks) out += block;
  return out;
}

// Seeking past the end before writing leaves a gap that reads as zeros and, on file systems with
// sparse files, takes no space. The final resize adds whatever lies beyond the last piece.
void WriteSparse(const QString& path, const SparseFile& sparse) {
  QFile file(path);
  Require(file.open(QIODevice::WriteOnly), "cannot write " + path);
  for (const auto& [offset, bytes] : sparse.pieces)
    Require(file.seek(offset) && file.write(bytes) == bytes.size(), "cannot write " + path);
  Require(file.resize(sparse.size), "cannot size " + path);
}

SparseFile SegmentFlood(const QByteArray& jpeg, int segments, int marker, const QByteArray& payload) {
  // The marker's 2 bytes and the largest length a segment can state, which counts its own 2 bytes.
  // Segment i therefore starts at 2 + i * 65537, just after the start-of-image marker, and the
  // rest of the JPEG follows the last one.
  constexpr qint64 kSegment = 2 + 0xFFFF;
  SparseFile file;
  file.pieces.push_back({0, jpeg.left(2)});
  QByteArray start;
  start.append(char(0xFF)).append(char(marker)).append("\xFF\xFF", 2);
  start += payload;
  // Only each segment's start is stored; the remainder is a hole. The payload must stay within
  // 65533 bytes or it runs into the next segment.
  for (int i = 0; i < segments; ++i) file.pieces.push_back({2 + i * kSegment, start});
  file.pieces.push_back({2 + segments * kSegment, jpeg.mid(2)});
  file.size = 2 + segments * kSegment + jpeg.size() - 2;
  return file;
}

// The directory and the 64 pixels of an 8 x 8 grey image are real; the tags' data is a hole at the
// end. With one private tag the directory ends at 146 and the tags start at 210, one after
// another.
SparseFile TiffWithLargeTags(quint32 tagBytes, int privateTags) {
  const quint32 pixelsAt = afterDirectory(10 + privateTags), tagsAt = pixelsAt + 64;
  std::vector<TiffEntry> entries = {
      {256, kTiffLong, 1, 8}, {257, kTiffLong, 1, 8}, {258, kTiffShort, 1, 8},
      {259, kTiffShort, 1, 1}, {262, kTiffShort, 1, 1}, {273, kTiffLong, 1, pixelsAt},
      {277, kTiffShort, 1, 1}, {278, kTiffLong, 1, 8}, {279, kTiffLong, 1, 64},
      {700, kTiffByte, tagBytes, tagsAt}};  // XMP
  for (int i = 1; i <= privateTags; ++i)
    entries.push_back({64999 + i, kTiffUndefined, tagBytes, quint32(tagsAt + quint64(i) * tagBytes)});
  SparseFile file;
  file.pieces.push_back({0, tiffStart(entries) + QByteArray(64, '\x80')});
  file.size = qint64(tagsAt) + (1 + privateTags) * qint64(tagBytes);
  return file;
}

// Each empty chunk is 12 bytes: length, type and checksum. The small first letter of the type
// marks it as ancillary, so a decoder that does not know it may skip it.
QByteArray PngWithEmptyChunks(const QByteArray& png, int chunks) {
  constexpr int kAfterHeader = 8 + 12 + 13;  // the signature and IHDR
  return png.left(kAfterHeader) + PngChunk("prVt", QByteArray()).repeated(chunks) + png.mid(kAfterHeader);
}

SparseFile PsdWithLargeResource(const QByteArray& psd, quint32 resourceBytes) {
  constexpr int kResourcesAt = 26 + 4;  // the fixed header and the (empty) colour mode data
  // The length of the resources the file already has, read as big-endian through hex. The new
  // section length adds the 12 bytes of a resource's header, the data and a padding byte if that
  // is odd.
  const quint64 own = quint64(psd.mid(kResourcesAt, 4).toHex().toULongLong(nullptr, 16));
  QByteArray start = psd.left(kResourcesAt);
  AppendBE(start, own + 12 + resourceBytes + resourceBytes % 2, 4);
  start += "8BIM";
  AppendBE(start, 0x0FA0, 2);  // a plug-in's resource
  AppendBE(start, 0, 2);       // no name, padded
  AppendBE(start, resourceBytes, 4);
  SparseFile file;
  file.pieces.push_back({0, start});
  // The new resource goes before the file's own ones. Its header ends at 46, so 5 bytes of data,
  // padded to 6, put the rest at 52; that rest is copied from after the old length field.
  const qint64 rest = start.size() + resourceBytes + resourceBytes % 2;
  file.pieces.push_back({rest, psd.mid(kResourcesAt + 4)});
  file.size = rest + psd.size() - kResourcesAt - 4;
  return file;
}

// The streams are stored once and shared among the tiles in turn: with 3 streams, the fourth tile
// uses the first again. The grid needs at least two tiles, since the entries point at arrays, and
// the list at least one stream.
QByteArray TiledJpegTiff(quint32 tileSide, quint32 tilesAcross, quint32 tilesDown,
                         const std::vector<QByteArray>& tiles) {
  constexpr int kEntries = 10;
  const quint32 count = tilesAcross * tilesDown;
  const quint32 offsetsAt = afterDirectory(kEntries), countsAt = offsetsAt + 4 * count;
  QByteArray out = tiffStart({{256, kTiffLong, 1, tileSide * tilesAcross}, {257, kTiffLong, 1, tileSide * tilesDown},
                              {258, kTiffShort, 1, 8}, {259, kTiffShort, 1, 7}, {262, kTiffShort, 1, 1},
                              {277, kTiffShort, 1, 1}, {322, kTiffLong, 1, tileSide},
                              {323, kTiffLong, 1, tileSide}, {324, kTiffLong, count, offsetsAt},
                              {325, kTiffLong, count, countsAt}});
  std::vector<quint32> streamAt;
  for (quint32 at = countsAt + 4 * count; const QByteArray& tile : tiles) {
    streamAt.push_back(at);
    at += quint32(tile.size());
  }
  QByteArray offsets, counts;
  for (quint32 i = 0; i < count; ++i) {
    little(offsets, streamAt[i % tiles.size()], 4);
    little(counts, quint64(tiles[i % tiles.size()].size()), 4);
  }
  out += offsets + counts;
  for (const QByteArray& tile : tiles) out += tile;
  return out;
}

QByteArray XpmFile() {
  QByteArray out = "/* XPM */\nstatic char *image[] = {\n\"16384 16384 2 1\",\n\". c #ffffff\",\n"
                   "\"# c #000000\",\n";
  while (out.size() < 199 - 4) out += "\".#\",\n";
  out = out.left(199 - 3) + "};\n";
  return out;
}

QByteArray PgmFile() {
  QByteArray out = "P5\n16384 16384\n255\n";
  // The header takes 19 bytes, so 2029 of the 268435456 pixels it declares are there.
  return out + QByteArray(2048 - out.size(), '\x80');
}

QByteArray GifFile() {
  QByteArray out("GIF89a", 6);
  out += QByteArray("\x00\x40\x00\x40\x00\x00\x00", 7);   // 16384 x 16384, no colour table
  out += QByteArray("\x2C\x00\x00\x00\x00\x00\x40\x00\x40\x00", 10);  // one image of that size
  out += QByteArray("\x08\x02\x4C\x01\x00\x00\x00\x3B", 8);  // a few codes, the end
  while (out.size() < 35) out.insert(out.size() - 1, '\0');
  return out;
}

// The number of pixel bytes is independent of the size in the header, so the file can stop
// anywhere in its pixels.
QByteArray PpmStart(int width, int height, int pixelBytes) {
  const QByteArray header = "P6\n" + QByteArray::number(width) + " " + QByteArray::number(height) + "\n255\n";
  return header + QByteArray(qsizetype(pixelBytes), '\x20');
}

namespace {

// Signed fixed point with 16 fraction bits: 1.0 is 0x00010000, 0.9642 rounds to 63190 and -0.5 is
// 0xFFFF8000.
quint32 s15Fixed16(double v) { return quint32(qint32(std::lround(v * 65536))); }

QByteArray xyzTag(double x, double y, double z) {
  QByteArray tag("XYZ ");
  AppendBE(tag, 0, 4);
  for (double v : {x, y, z}) AppendBE(tag, s15Fixed16(v), 4);
  return tag;
}

}  // namespace

// A count of 1 makes the single value an exponent with 8 fraction bits: 2.2 is stored as 563. Two
// zero bytes pad the tag to 16.
QByteArray CurvGamma(double gamma) {
  QByteArray tag("curv");
  AppendBE(tag, 0, 4);
  AppendBE(tag, 1, 4);
  AppendBE(tag, quint64(std::lround(gamma * 256)), 2);  // u8Fixed8
  AppendBE(tag, 0, 2);
  return tag;
}

// The count decides how a reader takes the curve: none is the identity, one is an exponent as in
// CurvGamma, and from two on they are points of a table.
QByteArray CurvPoints(const std::vector<quint16>& points) {
  QByteArray tag("curv");
  AppendBE(tag, 0, 4);
  AppendBE(tag, points.size(), 4);
  for (quint16 p : points) AppendBE(tag, p, 2);
  return tag;
}

// The function number fixes how many parameters a reader expects (1, 3, 4, 5 or 7 for 0 to 4); the
// list is written as given, without a check.
QByteArray ParaCurve(int function, const std::vector<double>& parameters) {
  QByteArray tag("para");
  AppendBE(tag, 0, 4);
  AppendBE(tag, quint64(function), 2);
  AppendBE(tag, 0, 2);
  for (double p : parameters) AppendBE(tag, s15Fixed16(p), 4);
  return tag;
}

QByteArray RgbProfileWithCurves(const QByteArray& curve) {
  // sRGB's primaries adapted to D50, as a display profile holds them.
  const std::pair<const char*, QByteArray> tags[] = {
      {"wtpt", xyzTag(0.9642, 1.0, 0.8249)}, {"rXYZ", xyzTag(0.4361, 0.2225, 0.0139)},
      {"gXYZ", xyzTag(0.3851, 0.7169, 0.0971)}, {"bXYZ", xyzTag(0.1431, 0.0606, 0.7141)},
      {"rTRC", curve}, {"gTRC", curve}, {"bTRC", curve}};
  const int count = int(std::size(tags));
  QByteArray table, data;
  AppendBE(table, quint64(count), 4);
  for (const auto& [signature, tag] : tags) {
    table += QByteArray(signature, 4);
    // Data starts after the 128-byte header, the count and 7 entries of 12 bytes, so the first tag
    // is at 216. The size recorded is the tag's own, while the padding after it keeps the next
    // offset a multiple of 4.
    AppendBE(table, quint64(128 + 4 + 12 * count + data.size()), 4);
    AppendBE(table, quint64(tag.size()), 4);
    data += tag;
    while (data.size() % 4) data.append('\0');
  }
  QByteArray header;
  AppendBE(header, quint64(128 + table.size() + data.size()), 4);
  header += QByteArray(4, '\0');
  AppendBE(header, 0x02100000, 4);  // version 2.1
  // Display class, RGB data and XYZ connection space, four characters each. The zeros that follow
  // bring "acsp" to byte 36, where the ICC header has its signature.
  header += "mntrRGB XYZ ";
  header += QByteArray(12, '\0') + "acsp" + QByteArray(24, '\0');
  AppendBE(header, 0, 4);  // perceptual
  for (double v : {0.9642, 1.0, 0.8249}) AppendBE(header, s15Fixed16(v), 4);
  // Fills the header to exactly 128 bytes, which the offsets in the tag table already assume.
  header += QByteArray(128 - header.size(), '\0');
  return header + table + data;
}

}  // namespace testsupport
