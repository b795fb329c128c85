// TIFF read as its file means it: a picture the same in tiles as in strips, whatever the layout;
// byte counts believed (data shorter than its rows is damage, never filled from what follows it),
// the file's own ones; what a decoder warns of as short or overrun is damage; the alpha the file
// declares; signed samples in order; codings libtiff decodes only by whole strips.
#include "platform/formats/ImageReader.h"
#include "support/HostileImages.h"
#include "support/ImageFixtures.h"
#include "support/PngTiffFixtures.h"
#include "support/TempDir.h"

#include <QFile>
#include <gtest/gtest.h>
#include <zlib.h>

using namespace testsupport;

namespace {

using C = TiffCompression;
using K = TiffColour;

QImage readOrFail(const QString& path) {
  const ImageReadResult read = ReadImage(path);
  EXPECT_TRUE(read.ok()) << read.reason.toStdString();
  return read.ok() ? read.picture->ToImage() : QImage();
}

QByteArray deflated(const QByteArray& bytes) {
  QByteArray out(int(compressBound(uLong(bytes.size()))), '\0');
  uLongf size = uLongf(out.size());
  compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.constData()),
            uLong(bytes.size()), 9);
  out.truncate(int(size));
  return out;
}

// The bytes 0, 1, 2, ... of a block, each plane's apart (its first byte `from`).
QByteArray counting(int bytes, int from) {
  QByteArray out(bytes, '\0');
  for (int i = 0; i < bytes; ++i) out[i] = char(from + i);
  return out;
}

// `bytes` coded as one PackBits stream: runs of three to 128 equal bytes, and the bytes between
// them 128 at most at a time, wherever rows begin.
QByteArray packBits(const QByteArray& bytes) {
  QByteArray out;
  for (int i = 0; i < bytes.size();) {
    int run = 1;
    while (i + run < bytes.size() && run < 128 && bytes[i + run] == bytes[i]) ++run;
    if (run >= 3) {
      out.append(char(1 - run)).append(bytes[i]);
      i += run;
      continue;
    }
    int literal = 0;
    while (i + literal < bytes.size() && literal < 128 &&
           !(i + literal + 2 < bytes.size() && bytes[i + literal] == bytes[i + literal + 1] &&
             bytes[i + literal] == bytes[i + literal + 2]))
      ++literal;
    out.append(char(literal - 1)).append(bytes.mid(i, literal));
    i += literal;
  }
  return out;
}

// A picture of one colour, straight.
QImage filled(int width, int height, QRgb colour) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(colour);
  return image;
}

void expectDamaged(const ImageReadResult& read, const QString& where) {
  EXPECT_FALSE(read.ok());
  EXPECT_TRUE(read.reason.startsWith("the image data is damaged or incomplete (" + where + ": "))
      << read.reason.toStdString();
}

}  // namespace

// Tiles and separate planes are read by the same road as strips, tile by tile: the same picture
// stored either way gives the same pixels, for every layout of samples read, and at tile sizes
// whose bytes are no whole kilobytes (which libtiff 4.5's RGBA interface refused as damaged).
TEST(TiffReader, APictureGivesTheSamePixelsInTilesAsInStrips) {
  TempDir dir;
  const struct {
    const char* name;
    TiffOptions options;  // `tiled` set for the tiled twin
  } cases[] = {
      {"grey8-straight-alpha", {.colour = K::Grey, .alpha = true, .tileSide = 16}},
      {"cmyk8-alpha", {.colour = K::Cmyk, .alpha = true}},
      {"grey16-alpha-deflate", {.compression = C::Deflate, .colour = K::Grey, .bits = 16, .alpha = true}},
      {"grey16-a-tile-and-a-part-wide", {.colour = K::Grey, .bits = 16}},
      {"rgb8-alpha-untagged", {.compression = C::Lzw, .alpha = true, .alphaUntagged = true}},
      {"rgb8-16-pixel-tiles", {.tileSide = 16}},
      {"grey1", {.colour = K::Grey, .bits = 1}},
      {"grey2-white-is-zero", {.colour = K::Grey, .bits = 2, .whiteIsZero = true}},
      {"grey4", {.compression = C::PackBits, .colour = K::Grey, .bits = 4}},
      {"cmyk1", {.colour = K::Cmyk, .bits = 1}},
      {"cmyk2", {.colour = K::Cmyk, .bits = 2}},
      {"cmyk4-deflate", {.compression = C::Deflate, .colour = K::Cmyk, .bits = 4, .predictor = 1}},
      {"cmyk16-deflate-big-endian", {.compression = C::Deflate, .colour = K::Cmyk, .bits = 16, .bigEndian = true}},
      {"palette16", {.colour = K::Palette, .bits = 16}},
      {"rgb4-planes", {.compression = C::PackBits, .bits = 4, .separatePlanes = true}},
      {"rgba16-planes-deflate", {.compression = C::Deflate, .bits = 16, .alpha = true, .separatePlanes = true}},
      {"rgb16-signed", {.bits = 16, .signedSamples = true}},
  };
  // 37 x 23: one whole tile of 32 and a part of one across, and a part down.
  const QImage picture = RampImage(37, 23, true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString strips = dir.qpath() + "/" + c.name + "-strips.tif", tiles = dir.qpath() + "/" + c.name + "-tiles.tif";
    TiffOptions tiled = c.options;
    tiled.tiled = true;
    WriteTiffFile(strips, picture, c.options);
    WriteTiffFile(tiles, picture, tiled);
    const QImage fromStrips = readOrFail(strips), fromTiles = readOrFail(tiles);
    if (fromStrips.isNull() || fromTiles.isNull()) continue;
    EXPECT_EQ(LargestChannelDifference(fromTiles, fromStrips), 0);
    EXPECT_EQ(fromTiles.hasAlphaChannel(), c.options.alpha);
    // Each as its layout holds the picture: the same as the 8-bit twin of the picture as stored.
    TiffOptions twin{.colour = c.options.colour, .alpha = c.options.alpha};
    const QString twinPath = dir.qpath() + "/" + c.name + "-twin.tif";
    WriteTiffFile(twinPath, AsStored(picture, c.options), twin);
    const QImage fromTwin = readOrFail(twinPath);
    // (Ink below 8 bits is far from any 8-bit twin; a 16-bit palette has its own test.)
    if (fromTwin.isNull() || (c.options.colour == K::Cmyk && c.options.bits < 8) || c.options.colour == K::Palette)
      continue;
    EXPECT_LE(LargestChannelDifference(fromStrips, fromTwin), c.options.colour == K::Cmyk ? 3 : 1);
  }
}

// Two's complement samples are read in order, the lowest darkest: a ramp from -128 to 127 rises
// from black to white (read as unsigned, its lower half came out white).
TEST(TiffReader, SignedSamplesAreReadInOrderTheLowestDarkest) {
  TempDir dir;
  QByteArray ramp;
  for (int v = -128; v < 128; ++v) ramp.append(char(v));
  const QString path = dir.qpath() + "/signed.tif";
  WriteBytes(path, OneStripTiff({256, 1, 8, 1, 1}, ramp, {{339, kTiffShort, 1, 2}}));
  const QImage read = readOrFail(path);
  ASSERT_FALSE(read.isNull());
  for (int x = 0; x < 256; ++x) ASSERT_EQ(read.pixel(x, 0), qRgb(x, x, x)) << x;
}

// A strip or tile holds at least the bytes its rows need, as its byte count says, or the file is
// damaged: libtiff 4.5 read an uncompressed block at its full size from where it begins (the next
// plane's bytes), and took a deflated stream that runs out as if zeros followed (a stream without
// its checksum gave 60 of these 800 bytes wrong). Data beyond a block's rows is no fault.
TEST(TiffReader, DataShorterThanItsStripOrTileIsDamageNeverFilledFromWhatFollows) {
  TempDir dir;
  // 8 x 4 RGB in planes, two rows a strip: each plane's strips, 16 bytes each.
  const TiffBlocksLayout planes{8, 4, 8, 3, 1, 2, true, 2};
  std::vector<QByteArray> planeStrips;
  for (int s = 0; s < 6; ++s) planeStrips.push_back(counting(16, s * 40));
  const TiffBlocksLayout deflatedPlanes{8, 4, 8, 3, 8, 2, true, 2};
  std::vector<QByteArray> deflatedStrips;
  for (const QByteArray& strip : planeStrips) deflatedStrips.push_back(deflated(strip));
  const QByteArray lastCut = deflatedStrips[1].chopped(9);
  // 40 x 20 grey in one strip, and in 16 x 16 tiles (6 of 256 bytes).
  const QByteArray rows = counting(800, 0), longer = counting(1000, 0);
  QByteArray runs(800, '\0');
  for (int i = 0; i < 800; ++i) runs[i] = char(i / 37 * 9);
  const TiffBlocksLayout strip{40, 20, 8, 1, 1, 1, false, 20}, deflatedStrip{40, 20, 8, 1, 8, 1, false, 20};
  const TiffBlocksLayout tiles{40, 20, 8, 1, 1, 1, false, 0, 16}, deflatedTiles{40, 20, 8, 1, 8, 1, false, 0, 16};
  const std::vector<QByteArray> tileData(6, counting(256, 7));
  std::vector<QByteArray> deflatedTileData(6, deflated(counting(256, 7)));
  // 40 x 20 L*a*b* in one deflated strip.
  const TiffBlocksLayout lab{40, 20, 8, 3, 8, 8, false, 20};
  QByteArray labStrip;
  for (int i = 0; i < 800; ++i) labStrip.append(char(i / 4)).append("\x10\xf0", 2);
  deflatedTileData[4] = deflatedTileData[4].left(deflatedTileData[4].size() - 6);
  const struct {
    const char* name;
    QByteArray file;
    bool read;
  } cases[] = {
      {"planes-whole", BlocksTiff(planes, planeStrips), true},
      {"planes-a-strip-cut", BlocksTiff(planes, planeStrips, {16, 8, 16, 16, 16, 16}), false},
      {"planes-the-last-strip-cut", BlocksTiff(planes, planeStrips, {16, 16, 16, 16, 16, 12}), false},
      {"deflated-planes-whole", BlocksTiff(deflatedPlanes, deflatedStrips), true},
      {"deflated-planes-a-stream-cut",
       BlocksTiff(deflatedPlanes, {deflatedStrips[0], lastCut, deflatedStrips[2], deflatedStrips[3],
                                   deflatedStrips[4], deflatedStrips[5]}), false},
      {"strip-cut", BlocksTiff(strip, {rows.left(790)}), false},
      {"strip-longer-than-its-rows", BlocksTiff(strip, {longer}), true},
      {"deflated-strip-without-its-checksum", BlocksTiff(deflatedStrip, {deflated(runs).chopped(4)}), false},
      {"deflated-strip-cut", BlocksTiff(deflatedStrip, {deflated(runs).chopped(9)}), false},
      {"deflated-strip-longer-than-its-rows", BlocksTiff(deflatedStrip, {deflated(longer)}), true},
      {"deflated-strip-shorter-than-its-rows", BlocksTiff(deflatedStrip, {deflated(rows.left(780))}), false},
      {"tiles-whole", BlocksTiff(tiles, tileData), true},
      {"tiles-one-cut", BlocksTiff(tiles, tileData, {256, 256, 256, 256, 200, 256}), false},
      {"tiles-one-longer", BlocksTiff(tiles, tileData, {256, 256, 300, 256, 256, 256}), true},
      {"deflated-tiles-one-cut", BlocksTiff(deflatedTiles, deflatedTileData), false},
      // Kinds libtiff's own reader turns into colour: their streams are whole or the file damaged.
      {"deflated-lab", BlocksTiff(lab, {deflated(labStrip)}), true},
      {"deflated-lab-cut", BlocksTiff(lab, {deflated(labStrip).chopped(3)}), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.qpath() + "/" + c.name + ".tif";
    WriteBytes(path, c.file);
    const ImageReadResult read = ReadImage(path);
    if (c.read) {
      EXPECT_TRUE(read.ok()) << read.reason.toStdString();
      continue;
    }
    EXPECT_FALSE(read.ok());
    EXPECT_TRUE(read.reason.startsWith("the image data is damaged or incomplete")) << read.reason.toStdString();
  }
  // What each plane holds goes to its own colour, from its own strips.
  const QImage fromPlanes = readOrFail(dir.qpath() + "/planes-whole.tif");
  ASSERT_FALSE(fromPlanes.isNull());
  EXPECT_EQ(fromPlanes.pixel(3, 2), qRgb(40 + 3, 120 + 3, 200 + 3));
  // A stream that holds more than its rows gives its rows.
  const QImage fromLonger = readOrFail(dir.qpath() + "/deflated-strip-longer-than-its-rows.tif");
  ASSERT_FALSE(fromLonger.isNull());
  for (int i = 0; i < 800; ++i) ASSERT_EQ(qRed(fromLonger.pixel(i % 40, i / 40)), uchar(longer[i])) << i;
}

// JBIG is decoded by libtiff a whole strip at a time only: read so, like its uncompressed twin.
TEST(TiffReader, AJbigFileIsReadLikeItsUncompressedTwin) {
  TempDir dir;
  const QImage picture = RampImage(70, 30, false);
  const TiffOptions plain{.colour = K::Grey, .bits = 1};
  TiffOptions jbig = plain;
  jbig.compression = C::Jbig;
  WriteTiffFile(dir.qpath() + "/plain.tif", picture, plain);
  WriteTiffFile(dir.qpath() + "/jbig.tif", picture, jbig);
  const QImage fromPlain = readOrFail(dir.qpath() + "/plain.tif"), fromJbig = readOrFail(dir.qpath() + "/jbig.tif");
  EXPECT_EQ(LargestChannelDifference(fromJbig, fromPlain), 0);
  // Cut short, it is damage, not a picture half white: libtiff writes the strip first, right
  // after the file's header, and the directory after it.
  QFile file(dir.qpath() + "/jbig.tif");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  const int directory = int(uchar(bytes[4]) | uchar(bytes[5]) << 8);
  const QString cut = dir.qpath() + "/jbig-cut.tif";
  WriteBytes(cut, BlocksTiff({70, 30, 1, 1, 34661, 1, false, 30}, {bytes.mid(8, (directory - 8) / 2)}));
  const ImageReadResult read = ReadImage(cut);
  EXPECT_FALSE(read.ok());
  EXPECT_TRUE(read.reason.startsWith("the image data is damaged or incomplete")) << read.reason.toStdString();
}

// Tiles of the kinds only libtiff's RGBA interface reads (here L*a*b*) are read whatever their
// size in bytes: 16 x 16 tiles of 3 bytes a pixel hold 768 bytes.
TEST(TiffReader, TilesOfOtherKindsAreReadWhateverTheirSize) {
  TempDir dir;
  const TiffBlocksLayout lab{32, 16, 8, 3, 1, 8, false, 0, 16};
  QByteArray dark, light;
  for (int i = 0; i < 256; ++i) dark.append("\x40\0\0", 3), light.append("\xC0\0\0", 3);
  const QString path = dir.qpath() + "/lab.tif";
  WriteBytes(path, BlocksTiff(lab, {dark, light}));
  const QImage read = readOrFail(path);
  ASSERT_FALSE(read.isNull());
  EXPECT_LT(qGray(read.pixel(5, 5)) + 64, qGray(read.pixel(20, 5)));
}

// The alpha is the first extra sample the file declares alpha, associated or not. Where none is
// declared alpha, the sample past the colours is straight alpha, whether it is declared
// "unspecified" (as GraphicsMagick writes every alpha, and ImageMagick and GDAL when asked) or the
// file has no ExtraSamples tag; so in every layout, grey, RGB and CMYK.
TEST(TiffReader, AlphaIsTheSampleTheFileDeclares) {
  TempDir dir;
  const struct {
    const char* name;
    int photometric;
    std::vector<int> pixel;   // the samples of every pixel
    std::vector<int> extras;  // the ExtraSamples tag; empty: none
    QRgb expected;            // straight
  } cases[] = {
      {"rgb-unspecified-then-alpha", 2, {0, 0, 200, 90, 255}, {0, 2}, qRgb(0, 0, 200)},
      {"rgb-unspecified", 2, {0, 0, 200, 90}, {0}, qRgba(0, 0, 200, 90)},
      {"rgb-unspecified-twice", 2, {0, 0, 200, 90, 30}, {0, 0}, qRgba(0, 0, 200, 90)},
      {"rgb-untagged", 2, {0, 0, 200, 90}, {}, qRgba(0, 0, 200, 90)},
      {"rgb-associated-then-straight", 2, {0, 0, 90, 90, 255}, {1, 2}, qRgba(0, 0, 255, 90)},
      {"rgb-straight-after-colours-and-unspecified", 2, {0, 0, 200, 30, 90}, {0, 2}, qRgba(0, 0, 200, 90)},
      {"grey-untagged", 1, {100, 90}, {}, qRgba(100, 100, 100, 90)},
      {"grey-unspecified", 1, {100, 90}, {0}, qRgba(100, 100, 100, 90)},
      {"cmyk-untagged", 5, {0, 0, 0, 0, 90}, {}, qRgba(255, 255, 255, 90)},
      {"cmyk-unspecified", 5, {0, 0, 0, 0, 90}, {0}, qRgba(255, 255, 255, 90)},
      {"cmyk-unspecified-then-alpha", 5, {0, 0, 0, 0, 30, 90}, {0, 2}, qRgba(255, 255, 255, 90)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int samples = int(c.pixel.size());
    QByteArray strip;
    for (int i = 0; i < 8 * 2; ++i)
      for (int v : c.pixel) strip.append(char(v));
    std::vector<TiffEntry> tags;
    if (!c.extras.empty())
      tags.push_back({338, kTiffShort, quint32(c.extras.size()), quint32(c.extras.front() | c.extras.back() << 16)});
    const QString path = dir.qpath() + "/" + c.name + ".tif";
    WriteBytes(path, BlocksTiff({8, 2, 8, samples, 1, c.photometric, false, 2}, {strip}, {}, tags));
    EXPECT_LE(LargestChannelDifference(readOrFail(path), filled(8, 2, c.expected)), 1);
  }
  // An alpha declared unspecified reads as the same picture declared straight.
  const QImage picture = RampImage(37, 23, true);
  const struct {
    const char* name;
    TiffOptions options;
  } layouts[] = {
      {"rgb8-lzw", {.compression = C::Lzw, .alpha = true}},
      {"rgb8-lzw-tiles", {.compression = C::Lzw, .alpha = true, .tiled = true}},
      {"rgb16-deflate-planes", {.compression = C::Deflate, .bits = 16, .alpha = true, .separatePlanes = true}},
      {"rgb8-packbits", {.compression = C::PackBits, .alpha = true}},
      {"grey8", {.colour = K::Grey, .alpha = true}},
      {"grey16-tiles", {.colour = K::Grey, .bits = 16, .alpha = true, .tiled = true}},
      {"cmyk8-planes", {.colour = K::Cmyk, .alpha = true, .separatePlanes = true}},
      {"palette8", {.colour = K::Palette, .alpha = true}},
      {"palette4-planes", {.colour = K::Palette, .bits = 4, .alpha = true, .separatePlanes = true}},
  };
  for (const auto& c : layouts) {
    SCOPED_TRACE(c.name);
    TiffOptions unspecified = c.options;
    unspecified.alphaUnspecified = true;
    const QString straight = dir.qpath() + "/" + c.name + "-straight.tif", path = dir.qpath() + "/" + c.name + ".tif";
    WriteTiffFile(straight, picture, c.options);
    WriteTiffFile(path, picture, unspecified);
    const QImage read = readOrFail(path), fromStraight = readOrFail(straight);
    EXPECT_TRUE(read.hasAlphaChannel());
    EXPECT_EQ(qAlpha(fromStraight.pixel(36, 22)), 0);
    EXPECT_EQ(LargestChannelDifference(read, fromStraight), 0);
  }
}

// A strip or tile that a decoder reports short, or running past its rows, is damage named by its
// place, also where libtiff only warns of it and decodes on (its fax decoders, PackBits): cut to
// half its bytes, or with 24 bytes of garbage in its middle. Whole, each is read as its
// uncompressed twin. PackBits strips are decoded whole at any size (a strip of 4.5 MB, beyond the
// size up to which a deflated one is), so a damaged one is named by its place too.
TEST(TiffReader, ABlockADecoderFindsShortOrOverrunIsDamageNamedByItsPlace) {
  TempDir dir;
  // The ramp's fine detail in grey, so that every fax-coded block holds some tens of bytes.
  auto detail = [](QSize size) {
    QImage picture = RampImage(size.width(), size.height(), false);
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) {
        const int level = qBlue(picture.pixel(x, y));
        picture.setPixel(x, y, qRgb(level, level, level));
      }
    return picture;
  };
  const TiffOptions fax{.colour = K::Grey, .bits = 1, .whiteIsZero = true, .rowsPerStrip = 8};
  const TiffOptions grey{.colour = K::Grey, .rowsPerStrip = 8};
  auto with = [](TiffOptions o, C compression, bool tiled, bool twoDimensional = false) {
    o.compression = compression, o.tiled = tiled, o.tileSide = 32, o.twoDimensional = twoDimensional;
    return o;
  };
  const struct {
    const char* name;
    TiffOptions options;
    QSize size{64, 32};
  } codings[] = {
      {"g3-1d-strips", with(fax, C::Fax3, false)},      {"g3-2d-strips", with(fax, C::Fax3, false, true)},
      {"g3-2d-tiles", with(fax, C::Fax3, true, true)},  {"g4-strips", with(fax, C::Fax4, false)},
      {"g4-tiles", with(fax, C::Fax4, true)},           {"packbits-strips", with(grey, C::PackBits, false)},
      {"packbits-tiles", with(grey, C::PackBits, true)},
      {"packbits-rgb-strips-of-4.5-MB", {.compression = C::PackBits, .rowsPerStrip = 500}, {3001, 1000}},
  };
  for (const auto& c : codings) {
    SCOPED_TRACE(c.name);
    const QString path = dir.qpath() + "/" + c.name, written = path + "-written.tif";
    const TiffOptions& o = c.options;
    const QImage picture = detail(c.size);
    WriteTiffFile(written, picture, o);
    std::vector<QByteArray> blocks = TiffRawBlocks(written);
    ASSERT_GT(blocks.size(), 1u);
    ASSERT_GE(blocks[1].size(), 48);  // room for the garbage in its middle
    const bool rgb = o.colour == K::Rgb;
    const TiffBlocksLayout layout{quint32(c.size.width()), quint32(c.size.height()), o.bits, rgb ? 3 : 1,
                                  int(o.compression), rgb ? 2 : o.whiteIsZero ? 0 : 1, false,
                                  o.tiled ? 0u : quint32(o.rowsPerStrip), o.tiled ? 32u : 0u};
    const std::vector<TiffEntry> tags{{292, kTiffLong, 1, o.twoDimensional ? 1u : 0u}};
    WriteBytes(path + "-whole.tif", BlocksTiff(layout, blocks, {}, tags));
    std::vector<quint32> counts;
    for (const QByteArray& block : blocks) counts.push_back(quint32(block.size()));
    counts[1] /= 2;
    WriteBytes(path + "-cut.tif", BlocksTiff(layout, blocks, counts, tags));
    for (int i = 0; i < 24; ++i) blocks[1][blocks[1].size() / 2 - 12 + i] = char(0x7f - 5 * i);
    WriteBytes(path + "-garbage.tif", BlocksTiff(layout, blocks, {}, tags));

    TiffOptions twin = o;
    twin.compression = C::None;
    WriteTiffFile(path + "-twin.tif", picture, twin);
    EXPECT_EQ(LargestChannelDifference(readOrFail(path + "-whole.tif"), readOrFail(path + "-twin.tif")), 0);
    const QString block =
        o.tiled ? QString("the tile at 32, 0") : QString("rows %1 to %2").arg(o.rowsPerStrip).arg(2 * o.rowsPerStrip - 1);
    expectDamaged(ReadImage(path + "-cut.tif"), block);
    expectDamaged(ReadImage(path + "-garbage.tif"), block);
  }
}

// PackBits runs that cross rows, as some writers make them, are read as the strip means them,
// beside the uncompressed twin of the strip: 16 x 8 grey pixels of one level in a single run of
// 128 bytes, and 3001 x 1500 RGB pixels in one strip of 13.5 MB coded as one stream, its runs of
// one level and of 700 bytes that differ lying across rows (9003 bytes).
TEST(TiffReader, PackBitsRunsAcrossRowsAreReadAsTheStripMeansThem) {
  TempDir dir;
  QByteArray large(3001 * 1500 * 3, '\0');
  for (int i = 0; i < large.size(); ++i) large[i] = char(i / 700 % 2 ? i * 7 : i / 700);
  const struct {
    const char* name;
    TiffBlocksLayout layout;
    QByteArray strip, packed;
  } cases[] = {
      {"grey-16-x-8", {16, 8, 8, 1, 1, 1, false, 8}, QByteArray(128, '\x60'), QByteArray("\x81\x60", 2)},
      {"rgb-3001-x-1500", {3001, 1500, 8, 3, 1, 2, false, 1500}, large, packBits(large)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TiffBlocksLayout packedLayout = c.layout;
    packedLayout.compression = int(C::PackBits);
    const QString runs = dir.qpath() + "/" + c.name + ".tif", twin = dir.qpath() + "/" + c.name + "-twin.tif";
    WriteBytes(runs, BlocksTiff(packedLayout, {c.packed}));
    WriteBytes(twin, BlocksTiff(c.layout, {c.strip}));
    EXPECT_EQ(LargestChannelDifference(readOrFail(runs), readOrFail(twin)), 0);
  }
}

// A file's own strip sizes are judged, whatever libtiff makes of them: uncompressed contiguous
// strips whose sizes differ are read by them where each holds its rows within the file, and
// refused where one is short of them and the next strip begins within its rows. (libtiff 4.5 put
// its own guess in their place where the first two differ: four rows a strip for a file of five.)
// Counts that cannot be right, each strip's offset as some writers put them (in 16 or 32 bits),
// give way to the strips' rows, as libtiff's guess means them (its guess itself, 14 rows a strip
// for these 29 rows in strips of 16, holds them only where the strips are of equal rows).
TEST(TiffReader, StripsAreJudgedByTheirOwnSizes) {
  TempDir dir;
  // 37 x 29 of 3 samples: 111 bytes a row. Each strip's rows, and `beyond` bytes after them.
  auto file = [](int photometric, int rowsPerStrip, int strip1Beyond, int countsAtOffsets = 0) {
    std::vector<QByteArray> strips;
    for (int y = 0, s = 0; y < 29; y += rowsPerStrip, ++s)
      strips.push_back(counting(std::min(rowsPerStrip, 29 - y) * 111 + (s == 1 ? strip1Beyond : 0), 50 * s));
    TiffBlocksLayout layout{37, 29, 8, 3, 1, photometric, false, quint32(rowsPerStrip)};
    if (countsAtOffsets) layout.countType = countsAtOffsets, layout.countsAreOffsets = true;
    return BlocksTiff(layout, strips);
  };
  const struct {
    const char* name;
    QByteArray file, twin;  // twin: the same rows in strips of their own size; none: refused
  } cases[] = {
      {"rgb-5-rows-a-strip", file(2, 5, 2), file(2, 5, 0)},
      {"rgb-4-rows-a-strip", file(2, 4, 2), file(2, 4, 0)},
      {"lab-5-rows-a-strip", file(8, 5, 2), file(8, 5, 0)},
      {"rgb-a-strip-short", file(2, 5, -2), {}},
      {"rgb-16-rows-a-strip-counts-at-offsets-in-16-bits", file(2, 16, 0, kTiffShort), file(2, 16, 0)},
      {"rgb-16-rows-a-strip-counts-at-offsets-in-32-bits", file(2, 16, 0, kTiffLong), file(2, 16, 0)},
      {"rgb-5-rows-a-strip-counts-at-offsets", file(2, 5, 0, kTiffLong), file(2, 5, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.qpath() + "/" + c.name + ".tif", twin = dir.qpath() + "/" + c.name + "-twin.tif";
    WriteBytes(path, c.file);
    if (c.twin.isEmpty()) {
      expectDamaged(ReadImage(path), "rows 5 to 9");
      continue;
    }
    WriteBytes(twin, c.twin);
    EXPECT_EQ(LargestChannelDifference(readOrFail(path), readOrFail(twin)), 0);
  }
}
