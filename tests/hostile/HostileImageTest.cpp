// Crafted pictures that once cost three times their limit, went to a reader nobody asked for, came
// out black or half-filled, or blank: each is read within its bound or refused by name, within a
// bound of processor time and of memory, measured in a child process. Each is read whole, or
// streamed into a 1024-pixel output as the job's road does, or used as the image watermark of a
// small output or shown in the preferences window's thumbnail.
#include "engine/WatermarkStamp.h"
#include "platform/Exceptions.h"
#include "platform/files/FileSnapshot.h"
#include "platform/files/FolderItem.h"
#include "platform/files/TextFile.h"
#include "platform/formats/ImageReader.h"
#include "platform/formats/jpeg/ImageReaderJpeg.h"
#include "platform/formats/png/ImageReaderPng.h"
#include "platform/formats/psd/PsdReader.h"
#include "platform/formats/tiff/ImageReaderTiff.h"
#include "support/ChildProcess.h"
#include "support/ColourFixtures.h"
#include "support/HostileImages.h"
#include "support/HostileInputs.h"
#include "support/ImageFixtures.h"
#include "support/PngTiffFixtures.h"
#include "support/TempDir.h"
#include "ui/prefs/editors/WatermarkThumbnail.h"

#include <QFile>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

using namespace testsupport;

namespace {

constexpr int64_t kMiB = 1 << 20;

struct Case {
  const char* label;
  std::function<std::string()> answer;  // the reason of a refusal, or what was read
  const char* expected;                 // a part of the answer
  double cpuSeconds;                    // at most
  int64_t memory;                       // at most, bytes beyond what the process held before
};

std::string whole(const QString& path) {
  const ImageReadResult read = ReadImageScaled(path, 0, 0);
  if (!read.ok()) return read.reason.toStdString();
  return "read " + std::to_string(read.picture->Width()) + " x " + std::to_string(read.picture->Height());
}

std::string streamed(const QString& path) {
  const ImageInfo info = ReadImageInfo(path);
  if (!info.ok()) return info.reason.toStdString();
  const std::optional<ImageReadResult> drawn = ReadImageResampled(
      path, 0, 0, JpegScales::Eighths, QRectF(0, 0, info.width, info.height), QSize(1024, 1024));
  if (!drawn) return "not streamed";
  if (!drawn->ok()) return drawn->reason.toStdString();
  return "drawn " + std::to_string(drawn->picture->Width()) + " x " + std::to_string(drawn->picture->Height());
}

// The file as the image watermark, at its own size in the bottom-left corner of a 640 x 480 output.
std::string stamped(const QString& path) {
  engine::ImageWatermarkSettings image;
  image.enabled = true;
  image.path = path;
  const engine::PreparedStamp prepared = engine::PrepareWatermarkStamp(image, {});
  if (!prepared.stamp) return prepared.reason.toStdString();
  Picture output(640, 480);
  prepared.stamp->Apply(output);
  const QRect at = prepared.stamp->ImageStampRect(QSize(640, 480));
  return "stamped " + std::to_string(at.width()) + " x " + std::to_string(at.height());
}

// The file as the preferences window shows the watermark picture.
std::string thumbnail(const QString& path) {
  const prefedit::WatermarkThumbnail shown = prefedit::MakeWatermarkThumbnail(path);
  if (!shown.picture) return shown.reason.toStdString();
  return "thumbnail " + std::to_string(shown.picture->Width()) + " x " + std::to_string(shown.picture->Height());
}

// The header as the job judges the file by.
std::string judged(const QString& path) {
  const ImageInfo info = ReadImageInfo(path);
  if (!info.ok()) return info.reason.toStdString();
  return "judged " + std::to_string(info.width) + " x " + std::to_string(info.height);
}

// What every reader makes of the file at `path` when it opens it itself, as it does after the file
// was looked at and replaced: "png, tiff: it is not a file" for the readers that give one reason.
// A reader that waits or never ends is ended by an alarm.
std::string everyReader(const QString& path) {
  ::alarm(30);
  const std::pair<const char*, std::function<QString()>> readers[] = {
      {"header", [&] { return ReadImageInfo(path).reason; }},
      {"png", [&] { return pngread::Open(path).error; }},
      {"jpeg", [&] { return jpegread::ReadHeader(path).error; }},
      {"tiff", [&] { return tiffread::Open(path, Picture::kMaxBytes).error; }},
      {"psd", [&] { return psd::Open(path).error; }},
      {"snapshot",
       [&] {
         QString reason;
         return FileSnapshot::Take(path, 1 << 20, reason) ? QString("taken") : reason;
       }},
      {"text",
       [&] {
         try {
           ReadFileBytes(GetFolderItem(path));
         } catch (const IOException& e) {
           return QString::fromStdString(e.reason());
         }
         return QString("read");
       }},
  };
  std::map<QString, QStringList> byReason;
  for (const auto& [name, read] : readers) byReason[read()] << name;
  QStringList said;
  for (auto [reason, names] : byReason) said << (names.sort(), names.join(", ")) + ": " + reason;
  return said.join("; ").toStdString();
}

// Whether the file reads as the same pixels without their profile would: the profile ignored.
std::string untagged(const QString& path, const QString& withoutProfile) {
  const ImageReadResult read = ReadImage(path), plain = ReadImage(withoutProfile);
  if (!read.ok() || !plain.ok()) return (read.reason + plain.reason).toStdString();
  return LargestChannelDifference(read.picture->Image(), plain.picture->Image()) == 0
             ? "read untagged" : "converted by the profile";
}

// The pixel bytes of a PNG whose every pixel is alike.
QByteArray pixel(std::initializer_list<int> bytes) {
  QByteArray out;
  for (int b : bytes) out.append(char(b));
  return out;
}

constexpr int kRgb = 2, kRgba = 6;

QString written(const TempDir& dir, const char* name, const QByteArray& bytes) {
  WriteBytes(dir.qpath() + "/" + name, bytes);
  return dir.qpath() + "/" + name;
}

}  // namespace

TEST(HostileImage, EveryCraftedPictureIsReadOrRefusedByNameWithinBounds) {
  TempDir dir;
  const auto file = [&dir](const char* name, const QByteArray& bytes) { return written(dir, name, bytes); };
  const QString rgba16k = file("rgba16k.png", FlatPng(16384, 16384, kRgba, 8, pixel({0, 0, 0, 0})));
  const QString rgba16bit = file("rgba16bit.png", FlatPng(11585, 11585, kRgba, 16, QByteArray(8, '\0')));
  const QString rgb16bit = file("rgb16bit.png", FlatPng(11585, 11585, kRgb, 16, QByteArray(6, '\x7f')));
  const QString screenshot = file("screenshot.png", FlatPng(8000, 6000, kRgba, 8, pixel({40, 80, 120, 255})));
  const QString clear = file("clear.png", FlatPng(8000, 6000, kRgba, 8, pixel({40, 80, 120, 100})));
  const QString opaque = file("opaque.png", FlatPng(8000, 6000, kRgb, 8, pixel({40, 80, 120})));
  const QString xpm = file("image.jpg", XpmFile());
  const QString pgm = file("image.pgm", PgmFile());
  const QString gif = file("animation.jpg", GifFile());
  const QString ppm = file("cut.ppm", PpmStart(8000, 6000, 5000));
  const QString tiff = file("claims.tif", TiffBeyondItsEnd(16384, 16384));
  const QString sideOf2To31 = file("2^31.png", PngHeaderOnly(2147483648u, 2147483648u));
  const QString sideOf2To32 = file("2^32-1.png", PngHeaderOnly(4294967295u, 4294967295u));
  WriteJpeg(dir.qpath() + "/whole.jpg", RampImage(1200, 900, false), {.quality = 90});
  QFile jpeg(dir.qpath() + "/whole.jpg");
  ASSERT_TRUE(jpeg.open(QIODevice::ReadOnly));
  const QByteArray jpegBytes = jpeg.readAll();
  const QString cutJpeg = file("cut.jpg", jpegBytes.left(jpegBytes.size() * 3 / 10));
  // The same pixels with a profile whose curves map everything onto one value, and without.
  const QImage picture = RampImage(64, 48, false);
  const QString plainPng = dir.qpath() + "/plain.png", plainJpeg = dir.qpath() + "/plain.jpg";
  WritePngFile(plainPng, picture);
  WriteJpeg(plainJpeg, picture, {.quality = 100});
  auto degenerate = [&](const char* name, const QByteArray& curve) {
    const QString path = dir.qpath() + "/" + name;
    const QByteArray profile = RgbProfileWithCurves(curve);
    if (QString(name).endsWith(".png")) WritePngFile(path, picture, {.iccProfile = profile});
    else WriteJpeg(path, picture, {.quality = 100, .iccProfile = profile});
    return path;
  };
  const QString gammaZero = degenerate("gamma0.png", CurvGamma(0));
  const QString zeros = degenerate("zeros.png", ParaCurve(3, {0, 0, 0, 0, 0}));
  const QString huge = degenerate("huge.jpg", ParaCurve(3, {30000, 30000, 30000, 30000, 0.5}));
  const QString hugeGamma = degenerate("huge-gamma.png", ParaCurve(0, {30000}));
  // A CMYK profile whose table claims 60 points an ink: 78 MB asked before it is read.
  const QString plainCmyk = file("plain-cmyk.jpg", FlatJpeg(640, 480, 4));
  const QString tableBomb = file("table.jpg", FlatJpeg(640, 480, 4, CmykProfileClaimingTable(60)));
  // Scans that each walk every coefficient of every block: 2.2 s on an idle machine unbounded, and
  // read whole, 98 MB.
  const QByteArray refining = ProgressiveScanBomb(4096, 4096, 280, ScanKind::Refining);
  const QString scanBomb = file("refining.jpg", refining);
  // libtiff stops at the 100th scan: 98 refining scans after the DC scan, 1.7 s unbounded.
  const QString tiffBomb =
      file("refining.tif", JpegInTiff(4096, 4096, ProgressiveScanBomb(4096, 4096, 98, ScanKind::Refining)));
  auto sparse = [&dir](const char* name, const SparseFile& bytes) {
    const QString path = dir.qpath() + "/" + name;
    WriteSparse(path, bytes);
    return path;
  };
  // 2,000 segments of 64 KB: 131 MB kept in memory when every segment was.
  const QString exifFlood = sparse("app1.jpg", SegmentFlood(jpegBytes, 2000, 0xE1, QByteArray("Exif\0\0", 6)));
  const QString iccFlood = sparse("app2.jpg", SegmentFlood(jpegBytes, 2000, 0xE2, QByteArray("ICC_PROFILE\0\1\1", 14)));
  // A photo's size as the watermark: 23 bytes a pixel, 1.1 GB, when the stamp was made whole.
  const QString largeMark = file("mark.jpg", FlatJpeg(8000, 6000));
  // Pictures once read whole as the watermark: a stamp of 640 x 480 of them cost 1.1 GB, 334 MB
  // and 627 MB, and the PSD's thumbnail in the preferences window 1.1 GB.
  const QString largePsd = file("mark.psd", BandedRlePsd(16384, 16384));
  const QString cmykMark = file("cmyk.jpg", FlatJpeg(10000, 7500, 4));
  const QString profiledMark = file("profiled.jpg", FlatJpeg(10000, 7500, 3, AdobeRgbProfile()));
  // Two tags of 96 MB each, read whole when libtiff read every tag.
  const QString largeTags = sparse("tags.tif", TiffWithLargeTags(96 << 20));
  // Forty tags of 15 MB, each below the bound of one: 648 MB and 2.7 s when each was read.
  const QString manyTags = sparse("many-tags.tif", TiffWithLargeTags(15 << 20, 40));
  // What each reader opens is checked by what it is, not by what the path was when it was looked
  // at: the PNG reader walked /dev/zero's chunks for ever.
  const QString zero = dir.qpath() + "/zero.png", pipe = dir.qpath() + "/pipe.png", folder = dir.qpath() + "/folder.png";
  ASSERT_TRUE(QFile::link("/dev/zero", zero));
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  ASSERT_EQ(::mkdir(QFile::encodeName(folder).constData(), 0700), 0);
  // Chunks and resources a reader does not use, walked by their headers: 5,000,000 empty chunks
  // took 15 s, and a private resource of 60 MB was read whole at every open.
  const QString chunks =
      file("chunks.png", PngWithEmptyChunks(FlatPng(64, 48, kRgb, 8, pixel({40, 80, 120})), 5'000'000));
  const QString resource =
      sparse("resource.psd", PsdWithLargeResource(MakePsd(RampImage(64, 64, false), {.dpi = 300}), 60 << 20));
  // A million tiles sharing one stream: each tile's start up to its scan is read once, not 16 KB of
  // it a tile (2.1 s).
  const QString tiles = file("tiles.tif", TiledJpegTiff(16, 1024, 1024, {FlatJpeg(16, 16)}));

  // A JBIG strip whose stream's own header declares 24 x 2,998,009,872 pixels: JBIG-KIT asked for
  // 9 GB at once. libtiff keeps the stream's bits reversed in a file of the usual fill order.
  QByteArray jbigHeader(20, '\0');
  jbigHeader[2] = 1;  // one plane
  for (auto [at, value] : {std::pair{4, 24u}, {8, 2998009872u}, {12, 16u}}) {
    for (int i = 0; i < 4; ++i) jbigHeader[at + i] = char(value >> (24 - 8 * i));
  }
  for (char& byte : jbigHeader) {
    uchar b = uchar(byte), reversed = 0;
    for (int i = 0; i < 8; ++i) reversed = uchar(reversed << 1 | (b >> i & 1));
    byte = char(reversed);
  }
  const QString jbig = file("jbig.tif", BlocksTiff({24, 16, 1, 1, 34661, 1, false, 16}, {jbigHeader + QByteArray(64, '\x55')}));
  // A small picture in one LZW tile of 65536 x 65536 pixels, 12 GB decoded: the tile is what is
  // too large, not the picture.
  const QString hugeTile = file("tile.tif", BlocksTiff({37, 29, 8, 3, 5, 2, false, 0, 65536}, {QByteArray(64, '\x80')}));
  // 16-bit RGB of 16384 x 16384 in one PackBits strip, decoded whole: 1.5 GiB.
  const QString hugeStrip =
      file("strip.tif", BlocksTiff({16384, 16384, 16, 3, 32773, 2, false, 16384}, {QByteArray(64, '\x80')}));

  // Each time bound is six times or more what its case costs on an idle machine (on one loaded
  // several times over, processor time grew up to 4.2 times), and below what the fault the time
  // catches costs there; where the answer or memory catches the fault, the time bound only
  // catches a runaway.
  const Case cases[] = {
      {"1 MB PNG of 16384 x 16384 RGBA, whole", [&] { return whole(rgba16k); },
       "too large: 16384 x 16384 pixels", 0.5, 32 * kMiB},
      {"1 MB PNG of 16384 x 16384 RGBA, streamed", [&] { return streamed(rgba16k); }, "drawn 1024 x 1024", 30,
       64 * kMiB},
      {"16-bit RGBA PNG of 11585^2, whole", [&] { return whole(rgba16bit); },
       "too large: 11585 x 11585 pixels", 0.5, 32 * kMiB},
      {"16-bit RGBA PNG of 11585^2, streamed", [&] { return streamed(rgba16bit); }, "drawn 1024 x 1024", 30,
       64 * kMiB},
      {"16-bit RGB PNG of 11585^2 within the limit, whole", [&] { return whole(rgb16bit); },
       "read 11585 x 11585", 30, 1200 * kMiB},
      {"8000 x 6000 opaque RGBA PNG costs what an RGB one costs, whole", [&] { return whole(screenshot); },
       "read 8000 x 6000", 12, 200 * kMiB},
      {"8000 x 6000 RGB PNG, whole", [&] { return whole(opaque); }, "read 8000 x 6000", 12, 200 * kMiB},
      {"8000 x 6000 transparent RGBA PNG, whole", [&] { return whole(clear); }, "read 8000 x 6000", 12,
       400 * kMiB},
      {"8000 x 6000 transparent RGBA PNG, streamed", [&] { return streamed(clear); }, "drawn 1024 x 1024", 12,
       48 * kMiB},
      {"8000 x 6000 RGB PNG, streamed", [&] { return streamed(opaque); }, "drawn 1024 x 1024", 12, 48 * kMiB},
      {"199-byte XPM named .jpg", [&] { return whole(xpm); }, "not a JPEG, PNG, TIFF or PSD image", 0.5,
       32 * kMiB},
      {"2 KB PGM", [&] { return streamed(pgm); }, "not a JPEG, PNG, TIFF or PSD image", 0.5, 32 * kMiB},
      {"35-byte GIF named .jpg", [&] { return whole(gif); }, "not a JPEG, PNG, TIFF or PSD image", 0.5,
       32 * kMiB},
      {"truncated PPM", [&] { return whole(ppm); }, "not a JPEG, PNG, TIFF or PSD image", 0.5, 32 * kMiB},
      {"228-byte TIFF claiming 16384 x 16384, streamed", [&] { return streamed(tiff); },
       "damaged or incomplete", 0.5, 32 * kMiB},
      {"228-byte TIFF claiming 16384 x 16384, whole", [&] { return whole(tiff); },
       "damaged or incomplete", 0.5, 32 * kMiB},
      {"JPEG cut at 30 %, whole", [&] { return whole(cutJpeg); }, "damaged or incomplete", 0.5, 32 * kMiB},
      {"JPEG cut at 30 %, streamed", [&] { return streamed(cutJpeg); }, "damaged or incomplete", 0.5,
       32 * kMiB},
      {"PNG with a curv gamma of 0", [&] { return untagged(gammaZero, plainPng); }, "read untagged", 0.5,
       32 * kMiB},
      {"PNG with a para curve of zeros", [&] { return untagged(zeros, plainPng); }, "read untagged", 0.5,
       32 * kMiB},
      {"JPEG with a para curve of huge parameters", [&] { return untagged(huge, plainJpeg); }, "read untagged",
       0.5, 32 * kMiB},
      {"PNG with a para gamma of 30000", [&] { return untagged(hugeGamma, plainPng); }, "read untagged", 0.5,
       32 * kMiB},
      {"CMYK JPEG whose profile claims a table of 78 MB", [&] { return untagged(tableBomb, plainCmyk); },
       "read untagged", 0.5, 48 * kMiB},
      {"PNG header of 2^31 x 2^31", [&] { return whole(sideOf2To31); },
       "too large: 2147483648 x 2147483648 pixels", 0.5, 32 * kMiB},
      {"PNG header of 4294967295^2", [&] { return streamed(sideOf2To32); },
       "too large: 4294967295 x 4294967295 pixels", 0.5, 32 * kMiB},
      {"progressive JPEG of 4096^2 refining 280 times, whole", [&] { return whole(scanBomb); },
       "too long to decode", 2.0, 64 * kMiB},
      {"progressive JPEG of 4096^2 refining 280 times, streamed", [&] { return streamed(scanBomb); },
       "too long to decode", 2.0, 64 * kMiB},
      {"TIFF strip of that JPEG, whole", [&] { return whole(tiffBomb); }, "several scans", 0.5, 32 * kMiB},
      {"TIFF strip of that JPEG, streamed", [&] { return streamed(tiffBomb); }, "several scans", 0.5, 32 * kMiB},
      {"JPEG after 2,000 APP1 segments", [&] { return whole(exifFlood); }, "read 1200 x 900", 1.0, 32 * kMiB},
      {"JPEG after 2,000 colour-profile chunks", [&] { return streamed(iccFlood); }, "drawn 1024 x 1024", 1.5,
       32 * kMiB},
      {"TIFF with two tags of 96 MB", [&] { return whole(largeTags); }, "read 8 x 8", 0.5, 16 * kMiB},
      {"TIFF with forty tags of 15 MB", [&] { return whole(manyTags); }, "read 8 x 8", 1.5, 48 * kMiB},
      {"JPEG of 8000 x 6000 as the watermark of a small output", [&] { return stamped(largeMark); },
       "stamped 8000 x 6000", 1.0, 32 * kMiB},
      {"RLE PSD of 16384 x 16384 as the watermark of a small output", [&] { return stamped(largePsd); },
       "stamped 16384 x 16384", 3.0, 32 * kMiB},
      {"CMYK JPEG of 10000 x 7500 as the watermark of a small output", [&] { return stamped(cmykMark); },
       "stamped 10000 x 7500", 1.0, 32 * kMiB},
      {"JPEG of 10000 x 7500 with a profile to convert as the watermark of a small output",
       [&] { return stamped(profiledMark); }, "stamped 10000 x 7500", 1.0, 32 * kMiB},
      {"RLE PSD of 16384 x 16384 in the watermark's thumbnail", [&] { return thumbnail(largePsd); },
       "thumbnail 90 x 90", 25.0, 128 * kMiB},
      {"CMYK JPEG of 10000 x 7500 in the watermark's thumbnail", [&] { return thumbnail(cmykMark); },
       "thumbnail 90 x 68", 1.0, 32 * kMiB},
      {"link to /dev/zero opened by every reader", [&] { return everyReader(zero); },
       "header, jpeg, png, psd, snapshot, text, tiff: it is not a file", 0.5, 16 * kMiB},
      {"named pipe opened by every reader", [&] { return everyReader(pipe); },
       "header, jpeg, png, psd, snapshot, text, tiff: it is a named pipe, not a file", 0.5, 16 * kMiB},
      {"folder opened by every reader", [&] { return everyReader(folder); },
       "header, jpeg, png, psd, snapshot, text, tiff: it is a folder", 0.5, 16 * kMiB},
      {"PNG of 5,000,000 empty chunks, judged and streamed", [&] { return streamed(chunks); },
       "drawn 1024 x 1024", 5.0, 32 * kMiB},
      {"PSD of 64 x 64 with a private resource of 60 MB, judged and streamed", [&] { return streamed(resource); },
       "drawn 1024 x 1024", 0.5, 16 * kMiB},
      {"TIFF of a million JPEG tiles, judged", [&] { return judged(tiles); }, "judged 16384 x 16384", 1.5,
       32 * kMiB},
      {"JBIG TIFF of 24 x 16 whose stream declares 24 x 2,998,009,872", [&] { return whole(jbig); },
       "its JBIG data declares 24 x 2998009872 pixels", 0.5, 16 * kMiB},
      {"TIFF of 37 x 29 in a tile of 65536 x 65536", [&] { return whole(hugeTile); },
       "the image's tiles are too large: 65536 x 65536 pixels", 0.5, 16 * kMiB},
      {"PackBits TIFF of 16384 x 16384 16-bit RGB in one strip", [&] { return whole(hugeStrip); },
       "the image's strips are too large: 16384 x 16384 pixels", 0.5, 16 * kMiB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const ChildCost cost = MeasuredInChild(c.answer);
    ASSERT_TRUE(cost.finished);
    EXPECT_NE(cost.answer.find(c.expected), std::string::npos) << cost.answer;
    EXPECT_LE(cost.cpuSeconds, CpuBound(c.cpuSeconds)) << cost.answer;
    EXPECT_LE(cost.memoryGrowth, MemoryBound(c.memory)) << cost.answer;
  }
}
