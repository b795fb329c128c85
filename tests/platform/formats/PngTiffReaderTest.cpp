// PNG and TIFF read with libpng and libtiff: every kind of file, against Qt's own readers as an
// independent judge; the orientation, resolution and transparency; damaged files.
#include "platform/formats/ImageReader.h"
#include "platform/formats/ImageReaderTags.h"
#include "platform/formats/png/ImageReaderPng.h"
#include "platform/formats/tiff/ImageReaderTiff.h"
#include "support/HostileImages.h"
#include "support/HostileInputs.h"
#include "support/ImageFixtures.h"
#include "support/PngTiffFixtures.h"
#include "support/TempDir.h"

#include <QFile>
#include <QImageReader>
#include <atomic>
#include <chrono>
#include <cmath>
#include <fcntl.h>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace testsupport;

namespace {

struct Kind {
  const char* name;
  std::function<void(const QString&, const QImage&)> write;
  bool alpha;
};

std::function<void(const QString&, const QImage&)> png(PngOptions o) {
  return [o](const QString& path, const QImage& image) { WritePngFile(path, image, o); };
}

std::function<void(const QString&, const QImage&)> tiff(TiffOptions o) {
  return [o](const QString& path, const QImage& image) { WriteTiffFile(path, image, o); };
}

using C = TiffCompression;
const Kind kKinds[] = {
    {"rgb.png", png({}), false},
    {"rgba.png", png({.colour = PngColour::Rgba}), true},
    {"rgb16.png", png({.depth = 16}), false},
    {"rgba16.png", png({.colour = PngColour::Rgba, .depth = 16}), true},
    {"grey.png", png({.colour = PngColour::Grey}), false},
    {"grey2.png", png({.colour = PngColour::Grey, .depth = 2}), false},
    {"grey16.png", png({.colour = PngColour::Grey, .depth = 16}), false},
    {"grey-alpha.png", png({.colour = PngColour::GreyAlpha}), true},
    {"palette.png", png({.colour = PngColour::Palette}), false},
    {"palette4-alpha.png", png({.colour = PngColour::Palette, .depth = 4, .transparentColour = true}), true},
    {"rgb-transparent-colour.png", png({.transparentColour = true}), true},
    {"interlaced.png", png({.colour = PngColour::Rgba, .interlaced = true}), true},
    {"interlaced16.png", png({.depth = 16, .interlaced = true}), false},
    {"none.tif", tiff({}), false},
    {"lzw.tif", tiff({.compression = C::Lzw}), false},
    {"deflate.tif", tiff({.compression = C::Deflate}), false},
    {"packbits.tif", tiff({.compression = C::PackBits}), false},
    {"jpeg.tif", tiff({.compression = C::Jpeg}), false},
    {"jpeg-tiled.tif", tiff({.compression = C::Jpeg, .tiled = true}), false},
    {"one-strip.tif", tiff({.compression = C::Lzw, .rowsPerStrip = 1 << 20}), false},
    {"rgb16.tif", tiff({.compression = C::Deflate, .bits = 16}), false},
    {"rgba16-big-endian.tif", tiff({.compression = C::Deflate, .bits = 16, .alpha = true, .bigEndian = true}), true},
    {"grey-deflate-no-predictor.tif", tiff({.compression = C::Deflate, .colour = TiffColour::Grey, .predictor = 1}), false},
    {"grey16-deflate-big-endian.tif", tiff({.compression = C::Deflate, .colour = TiffColour::Grey, .bits = 16, .rowsPerStrip = 7, .bigEndian = true, .predictor = 1}), false},
    {"rgba.tif", tiff({.alpha = true}), true},
    {"rgba-premultiplied.tif", tiff({.compression = C::Lzw, .alpha = true, .associated = true}), true},
    {"rgba16.tif", tiff({.bits = 16, .alpha = true}), true},
    {"rgba16-premultiplied.tif", tiff({.bits = 16, .alpha = true, .associated = true}), true},
    {"grey.tif", tiff({.colour = TiffColour::Grey}), false},
    {"grey1-white-is-zero.tif", tiff({.colour = TiffColour::Grey, .bits = 1, .whiteIsZero = true}), false},
    {"grey16.tif", tiff({.colour = TiffColour::Grey, .bits = 16}), false},
    {"palette.tif", tiff({.colour = TiffColour::Palette}), false},
    {"tiled.tif", tiff({.compression = C::Deflate, .alpha = true, .tiled = true}), true},
    {"tiled16.tif", tiff({.bits = 16, .tiled = true}), false},
    {"planes.tif", tiff({.compression = C::Lzw, .separatePlanes = true}), false},
    {"cmyk.tif", tiff({.colour = TiffColour::Cmyk}), false},
    // Plain ink, as TIFF holds it, in JPEG strips without Adobe's marker (as libtiff writes them).
    {"cmyk-jpeg.tif", tiff({.compression = C::Jpeg, .colour = TiffColour::Cmyk}), false},
    {"cmyk-planes.tif", tiff({.compression = C::Lzw, .colour = TiffColour::Cmyk, .separatePlanes = true, .rowsPerStrip = 7}), false},
    {"rgba-planes.tif", tiff({.alpha = true, .separatePlanes = true}), true},
};

// The peak signal-to-noise ratio of two pictures of one size over red, green and blue, in dB;
// infinite when they are the same.
double Psnr(const QImage& a, const QImage& b) {
  double squares = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      for (int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) squares += d * d;
    }
  const double mean = squares / (3.0 * a.width() * a.height());
  return mean == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 / mean);
}

QByteArray bytesOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST(PngTiffReader, ReadsEveryKindAsQtsOwnReadersDo) {
  TempDir dir;
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    const QString path = dir.qpath() + "/" + kind.name;
    kind.write(path, RampImage(67, 45, kind.alpha));
    const ImageReadResult read = ReadImage(path);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    EXPECT_EQ(read.picture->HasMask(), kind.alpha);
    QImageReader judge(path);
    const QImage expected = judge.read();
    ASSERT_FALSE(expected.isNull()) << judge.errorString().toStdString();
    // 16-bit samples may round a level apart; everything else is the same pixel for pixel.
    const int difference = LargestChannelDifference(read.picture->ToImage(), expected);
    EXPECT_GE(difference, 0);
    EXPECT_LE(difference, 1);
    const ImageInfo info = ReadImageInfo(path);
    ASSERT_TRUE(info.ok()) << info.error.toStdString();
    EXPECT_EQ(info.alpha, kind.alpha);
    EXPECT_EQ(QSize(info.width, info.height), QSize(67, 45));
  }
}

TEST(PngTiffReader, TheOrientationTurnsThePictureUprightAndTheResolutionIsKept) {
  TempDir dir;
  const QImage stored = RampImage(40, 26, false);
  for (int orientation = 1; orientation <= 8; ++orientation) {
    SCOPED_TRACE(orientation);
    const QImage upright = imagetags::ApplyOrientation(stored, orientation);
    const QString pngPath = dir.qpath() + QString("/o%1.png").arg(orientation);
    const QString tiffPath = dir.qpath() + QString("/o%1.tif").arg(orientation);
    const QString tiledPath = dir.qpath() + QString("/tiled%1.tif").arg(orientation);
    WritePngFile(pngPath, stored, {.orientation = orientation, .dpi = 300});
    WriteTiffFile(tiffPath, stored, {.compression = C::Lzw, .orientation = orientation, .dpi = 150});
    // Tiles go through libtiff's RGBA interface, which must leave the turn to us.
    WriteTiffFile(tiledPath, stored, {.tiled = true, .orientation = orientation, .dpi = 150});
    for (const auto& [path, dpi] : {std::pair{pngPath, 300}, std::pair{tiffPath, 150}, std::pair{tiledPath, 150}}) {
      const ImageReadResult read = ReadImage(path);
      ASSERT_TRUE(read.ok()) << read.error.toStdString();
      EXPECT_EQ(LargestChannelDifference(read.picture->Image(), upright), 0);
      EXPECT_EQ(read.picture->HorizontalResolution, dpi);
      EXPECT_EQ(read.picture->VerticalResolution, dpi);
      const ImageInfo info = ReadImageInfo(path);
      EXPECT_EQ(info.orientation, orientation);
      EXPECT_EQ(QSize(info.width, info.height), upright.size());
      EXPECT_EQ(info.horizontalResolution, dpi);
    }
  }
}

TEST(PngTiffReader, AnAlphaChannelOpaqueEverywhereGivesNoMask) {
  TempDir dir;
  const QImage opaque = RampImage(30, 20, false);
  const QImage halfClear = HalfTransparentImage(30, 20, qRgb(0, 0, 255), qRgba(255, 0, 0, 64));
  for (const char* name : {"a.png", "a.tif"}) {
    SCOPED_TRACE(name);
    const QString path = dir.qpath() + "/" + name;
    auto write = [&](const QImage& image) {
      if (QString(name).endsWith(".png")) WritePngFile(path, image, {.colour = PngColour::Rgba});
      else WriteTiffFile(path, image, {.alpha = true});
    };
    write(opaque);
    PicturePtr p = OpenAsPicture(path);
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->HasMask());
    write(halfClear);
    p = OpenAsPicture(path);
    ASSERT_TRUE(p && p->HasMask());
    EXPECT_EQ(p->Mask()->Image().pixel(2, 2), qRgb(0, 0, 0));
    EXPECT_EQ(p->Mask()->Image().pixel(25, 5), qRgb(191, 191, 191));
    EXPECT_EQ(p->Image().pixel(25, 5), qRgb(255, 0, 0));
  }
}

TEST(PngTiffReader, DamagedOrCutFilesAreUnreadableWithTheirReason) {
  TempDir dir;
  const QImage image = RampImage(200, 150, false);
  WritePngFile(dir.qpath() + "/whole.png", image);
  WriteTiffFile(dir.qpath() + "/whole.tif", image, {.compression = C::Lzw, .rowsPerStrip = 8});
  WriteTiffFile(dir.qpath() + "/plain.tif", image, {.rowsPerStrip = 8});
  WriteTiffFile(dir.qpath() + "/deflate.tif", image, {.compression = C::Deflate, .rowsPerStrip = 8});
  const QByteArray pngBytes = bytesOf(dir.qpath() + "/whole.png");
  QByteArray badCrc = pngBytes;
  const qsizetype idat = badCrc.indexOf("IDAT");
  badCrc[idat + 20] = char(badCrc[idat + 20] ^ 0x55);
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  const QByteArray lzw = bytesOf(dir.qpath() + "/whole.tif"), plain = bytesOf(dir.qpath() + "/plain.tif"),
                   deflate = bytesOf(dir.qpath() + "/deflate.tif");
  const Case cases[] = {
      {"cut30.png", pngBytes.left(pngBytes.size() * 3 / 10)},
      {"cut90.png", pngBytes.left(pngBytes.size() * 9 / 10)},
      {"without-its-end.png", pngBytes.left(pngBytes.size() - 12)},
      {"bad-crc.png", badCrc},
      // libtiff's directory is written last: the pixels are cut out of the middle.
      {"strips-missing.tif", plain.left(plain.size() / 3) + QByteArray(plain.size() / 3, '\0') + plain.mid(plain.size() * 2 / 3)},
      {"cut-lzw.tif", lzw.left(8) + QByteArray(lzw.size() / 2, '\xff') + lzw.mid(8 + lzw.size() / 2)},
      {"garbled-deflate.tif", deflate.left(8) + QByteArray(deflate.size() / 2, '\xff') + deflate.mid(8 + deflate.size() / 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.qpath() + "/" + c.name;
    WriteBytes(path, c.bytes);
    const ImageReadResult read = ReadImage(path);
    EXPECT_FALSE(read.ok());
    EXPECT_TRUE(read.reason.contains("damaged or incomplete")) << read.reason.toStdString();
    EXPECT_TRUE(read.error.contains(path));
  }
}

// Layouts libtiff's RGBA interface refuses are read by the reader's own sample path, in strips and
// tiles, as their 8-bit twins are (the same picture at the levels the file holds); what neither
// reads is refused by the layout's name, never by libtiff's bare "Sorry, can not handle image".
TEST(PngTiffReader, LayoutsLibtiffsRgbaInterfaceRefusesAreReadAsTheir8BitTwinsOrRefusedByName) {
  TempDir dir;
  const QImage picture = RampImage(67, 45, false);
  const TiffOptions rgb8, cmyk8{.colour = TiffColour::Cmyk}, grey8{.colour = TiffColour::Grey};
  const struct {
    const char* name;
    TiffOptions options;
    TiffOptions twin;
    const char* refusal;  // the layout the reason names; empty: read
  } cases[] = {
      {"cmyk16.tif", {.colour = TiffColour::Cmyk, .bits = 16}, cmyk8, ""},
      {"cmyk16-planes.tif", {.compression = C::Lzw, .colour = TiffColour::Cmyk, .bits = 16, .separatePlanes = true, .rowsPerStrip = 7}, cmyk8, ""},
      {"cmyk16-deflate-big-endian.tif", {.compression = C::Deflate, .colour = TiffColour::Cmyk, .bits = 16, .rowsPerStrip = 5, .bigEndian = true}, cmyk8, ""},
      {"palette16.tif", {.colour = TiffColour::Palette, .bits = 16}, rgb8, ""},
      {"rgb2.tif", {.bits = 2}, rgb8, ""},
      {"rgb4.tif", {.compression = C::PackBits, .bits = 4, .rowsPerStrip = 4}, rgb8, ""},
      {"rgb6.tif", {.bits = 6}, rgb8, ""},
      {"rgb10-planes.tif", {.bits = 10, .separatePlanes = true, .rowsPerStrip = 8, .bigEndian = true}, rgb8, ""},
      {"rgb14.tif", {.bits = 14}, rgb8, ""},
      {"grey6.tif", {.colour = TiffColour::Grey, .bits = 6}, grey8, ""},
      {"grey10.tif", {.colour = TiffColour::Grey, .bits = 10, .whiteIsZero = true}, grey8, ""},
      {"grey14.tif", {.compression = C::Lzw, .colour = TiffColour::Grey, .bits = 14, .predictor = 1}, grey8, ""},
      {"cmyk16-tiled.tif", {.colour = TiffColour::Cmyk, .bits = 16, .tiled = true}, cmyk8, ""},
      {"rgb4-planes-tiled.tif", {.bits = 4, .tiled = true, .separatePlanes = true}, rgb8, ""},
      {"palette-signed.tif", {.colour = TiffColour::Palette, .tiled = true, .signedSamples = true}, {},
       "8-bit signed palette, 1 sample a pixel, contiguous, tiled"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.qpath() + "/" + c.name;
    WriteTiffFile(path, picture, c.options);
    const ImageReadResult read = ReadImage(path);
    const ImageInfo info = ReadImageInfo(path);
    if (*c.refusal) {
      EXPECT_FALSE(read.ok());
      EXPECT_EQ(read.reason.toStdString(), std::string("unsupported TIFF image (") + c.refusal + ")");
      EXPECT_EQ(info.reason, read.reason);
      continue;
    }
    ASSERT_TRUE(read.ok()) << read.reason.toStdString();
    ASSERT_TRUE(info.ok()) << info.reason.toStdString();
    const QString twin = path + "-twin.tif";
    WriteTiffFile(twin, AsStored(picture, c.options), c.twin);
    const ImageReadResult twinRead = ReadImage(twin);
    ASSERT_TRUE(twinRead.ok()) << twinRead.reason.toStdString();
    const QImage got = read.picture->ToImage(), expected = twinRead.picture->ToImage();
    ASSERT_EQ(got.size(), expected.size());
    EXPECT_GE(Psnr(got, expected), 35.0);
  }
}

// libtiff reports errors it goes on from (a tag it passes over while it reads the directory): a
// file whose reading succeeds is read whatever was said on the way. A file libtiff cannot decode
// is named as a kind not read, not as damaged; damage is still damage, also where libtiff's fax
// decoder reports an error and goes on. A JPEG of a kind libjpeg does not decode is named so too,
// in words of its kind rather than libjpeg's marker codes.
TEST(PngTiffReader, WhatLibtiffSaysFailsAFileOnlyWithTheCallItExplains) {
  TempDir dir;
  QByteArray ramp;
  for (int i = 0; i < 64; ++i) ramp.append(char(i * 4));
  QByteArray jpeg12 = FlatJpeg(16, 16);
  jpeg12[jpeg12.indexOf("\xFF\xC0") + 4] = 12;  // the frame's sample precision
  // A hierarchical file's frames follow a DHP segment, laid out as a frame header.
  QByteArray hierarchical = FlatJpeg(16, 16);
  const qsizetype frame = hierarchical.indexOf("\xFF\xC0");
  hierarchical.insert(frame, QByteArray("\xFF\xDE", 2) + hierarchical.mid(frame + 2, 11));
  // G4 fax data: the 2D extension code that opens uncompressed mode, or no code at all.
  const QByteArray uncompressedMode("\x03\xC0\0\0", 4), noCode(4, '\0');
  const struct {
    const char* name;
    QByteArray bytes;
    const char* reason;  // how the reason begins; empty: read
  } cases[] = {
      {"unknown-tag-of-no-type.tif", OneStripTiff({8, 8, 8, 1, 1}, ramp, {{0, 0, 0, 0}}), ""},
      {"fax-uncompressed-mode.tif", OneStripTiff({16, 2, 1, 4, 0}, uncompressedMode),
       "unsupported TIFF image (Uncompressed data (not supported) at line 0"},
      {"fax-t85.tif", OneStripTiff({16, 2, 1, 9, 0}, noCode), "unsupported TIFF image (compression scheme 9)"},
      {"jpeg-12-bits.tif", OneStripTiff({16, 16, 12, 7, 1}, jpeg12),
       "unsupported TIFF image (12-bit grey, 1 sample a pixel, contiguous, JPEG compression)"},
      {"float-64-bits.tif", OneStripTiff({2, 2, 64, 1, 1}, QByteArray(32, '\0'), {{339, kTiffShort, 1, 3}}),
       "unsupported TIFF image (64-bit floating-point grey, 1 sample a pixel, contiguous)"},
      {"jpeg-12-bits.jpg", jpeg12, "unsupported JPEG image (12-bit samples)"},
      {"lossless.jpg", LosslessJpeg(16, 16), "unsupported JPEG image (lossless)"},
      {"hierarchical.jpg", hierarchical, "unsupported JPEG image (hierarchical)"},
      {"fax-without-codes.tif", OneStripTiff({16, 2, 1, 4, 0}, noCode), "the image data is damaged or incomplete"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.qpath() + "/" + c.name;
    WriteBytes(path, c.bytes);
    const ImageInfo info = ReadImageInfo(path);
    const ImageReadResult read = ReadImage(path);
    if (!*c.reason) {
      EXPECT_TRUE(info.ok()) << info.reason.toStdString();
      EXPECT_TRUE(read.ok()) << read.reason.toStdString();
      if (read.ok()) {
        EXPECT_EQ(read.picture->Image().pixel(7, 7), qRgb(252, 252, 252));
      }
      continue;
    }
    EXPECT_FALSE(read.ok());
    EXPECT_TRUE(read.reason.startsWith(c.reason)) << read.reason.toStdString();
    // The header refuses it already, or passes it to the decode.
    EXPECT_TRUE(info.ok() || info.reason == read.reason) << info.reason.toStdString();
  }
}

// A file put in the place of one looked at a moment before may be a named pipe: the readers open
// it without waiting for a writer, and refuse it by what it is.
TEST(PngTiffReader, ANamedPipeInTheFilesPlaceIsRefusedWithoutWaiting) {
  TempDir dir;
  const std::string pipe = dir.file("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const QString path = QString::fromStdString(pipe);
  const std::function<imagerows::Opened()> readers[] = {
      [&] { return pngread::Open(path); },
      [&] { return tiffread::Open(path, 64 << 20); },
  };
  for (const auto& open : readers) {
    std::future<imagerows::Opened> opened = std::async(std::launch::async, open);
    const bool answered = opened.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    if (!answered) ::close(::open(pipe.c_str(), O_WRONLY | O_NONBLOCK));  // lets a waiting open go on
    EXPECT_TRUE(answered);
    const imagerows::Opened result = opened.get();
    EXPECT_FALSE(result.rows);
    EXPECT_EQ(result.error, "it is a named pipe, not a file");
  }
}

// Every tile of a JPEG-compressed TIFF must start a picture of one scan, or the file is refused
// before any is decoded: a progressive tile among plain ones wherever it lies, a tile that is no
// JPEG stream. Tiles that share their bytes are looked at once.
TEST(PngTiffReader, EveryJpegTileIsCheckedForItsScans) {
  TempDir dir;
  const QByteArray plain = FlatJpeg(16, 16), progressive = ProgressiveHeaderOnly(16, 16, 1);
  std::vector<QByteArray> lastProgressive(16, plain), firstProgressive(16, plain);
  lastProgressive.back() = progressive;
  firstProgressive.front() = progressive;
  const struct {
    const char* name;
    std::vector<QByteArray> tiles;
    const char* reason;  // empty: read
  } cases[] = {
      {"one stream for every tile", {plain}, ""},
      {"a stream of its own for each", std::vector<QByteArray>(16, plain), ""},
      {"the last tile progressive", lastProgressive, "several scans"},
      {"the first tile progressive", firstProgressive, "several scans"},
      {"a progressive stream for every other tile", {plain, progressive}, "several scans"},
      {"a tile that is no JPEG stream", {plain, plain, "no picture here"}, "scans cannot be told"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.qpath() + "/tiles.tif";
    WriteBytes(path, TiledJpegTiff(16, 4, 4, c.tiles));
    const ImageReadResult read = ReadImage(path);
    if (*c.reason) {
      EXPECT_FALSE(read.ok());
      EXPECT_TRUE(read.reason.contains(c.reason)) << read.reason.toStdString();
      continue;
    }
    ASSERT_TRUE(read.ok()) << read.reason.toStdString();
    EXPECT_EQ(QSize(read.picture->Width(), read.picture->Height()), QSize(64, 64));
  }
}

// Readers run on several threads at once: each file reads as it reads alone, its errors its own.
TEST(PngTiffReader, ReadsOnManyThreadsAtOnceAsOnOne) {
  TempDir dir;
  const QImage image = RampImage(300, 200, true);
  const QString png = dir.qpath() + "/a.png", tiff = dir.qpath() + "/a.tif";
  WritePngFile(png, image, {.colour = PngColour::Rgba, .iccProfile = AdobeRgbProfile()});
  WriteTiffFile(tiff, image, {.compression = C::Lzw, .alpha = true, .rowsPerStrip = 16});
  const QByteArray tiffBytes = bytesOf(tiff), pngBytes = bytesOf(png);
  WriteBytes(dir.qpath() + "/cut.tif", tiffBytes.left(8) + QByteArray(tiffBytes.size() / 2, '\x55') +
                                           tiffBytes.mid(8 + tiffBytes.size() / 2));
  WriteBytes(dir.qpath() + "/cut.png", pngBytes.left(pngBytes.size() / 2));
  const QStringList files = {png, tiff, dir.qpath() + "/cut.tif", dir.qpath() + "/cut.png"};
  std::vector<QImage> alone;
  std::vector<QString> reasons;
  for (const QString& file : files) {
    const ImageReadResult read = ReadImage(file);
    alone.push_back(read.ok() ? read.picture->ToImage() : QImage());
    reasons.push_back(read.reason);
  }
  std::vector<std::thread> threads;
  std::atomic<int> differing{0};
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      for (int round = 0; round < 6; ++round) {
        const size_t i = size_t(t + round) % size_t(files.size());
        const ImageReadResult read = ReadImage(files[int(i)]);
        const QImage pixels = read.ok() ? read.picture->ToImage() : QImage();
        if (read.reason != reasons[i] || pixels != alone[i]) ++differing;
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(differing, 0);
  EXPECT_TRUE(reasons[0].isEmpty() && reasons[1].isEmpty());
  EXPECT_FALSE(reasons[2].isEmpty() || reasons[3].isEmpty());
}
