// Reading JPEG, PNG and TIFF files (and the format dispatch) into pictures.
#include "platform/formats/ImageReader.h"
#include "platform/formats/jpeg/ImageReaderJpeg.h"
#include "support/ImageFixtures.h"
#include "support/PngTiffFixtures.h"
#include "support/TempDir.h"

#include <QFile>
#include <QScopeGuard>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

QString path(const TempDir& dir, const char* name) { return dir.qpath() + "/" + name; }

void expectQuadrants(const QImage& image, QRgb tl, QRgb tr, QRgb bl, QRgb br, int tolerance) {
  const Quadrants q = QuadrantsOf(image);
  EXPECT_TRUE(Near(q.topLeft, tl, tolerance)) << std::hex << q.topLeft;
  EXPECT_TRUE(Near(q.topRight, tr, tolerance)) << std::hex << q.topRight;
  EXPECT_TRUE(Near(q.bottomLeft, bl, tolerance)) << std::hex << q.bottomLeft;
  EXPECT_TRUE(Near(q.bottomRight, br, tolerance)) << std::hex << q.bottomRight;
}

QRgb grey(QRgb c) { return qRgb(qGray(c), qGray(c), qGray(c)); }

// The files scaled reads are tried on: a JPEG with a resolution, a JPEG turned by its EXIF
// orientation, and a PNG (always read whole).
void writeScaledReadFiles(const TempDir& dir) {
  WriteJpeg(path(dir, "big.jpg"), QuadrantImage(1600, 1200), {.dpi = 240});
  WriteJpeg(path(dir, "turned.jpg"), QuadrantImage(1600, 1200), {.orientation = 6});
  WritePng(path(dir, "big.png"), QuadrantImage(1600, 1200));
}

// A scaled read of one of them is upright and keeps the file's resolution.
void expectScaledReadPicture(const QString& file, const Picture& picture) {
  if (file == "big.jpg") {
    EXPECT_EQ(picture.HorizontalResolution, 240);
    expectQuadrants(picture.Image(), kTopLeft, kTopRight, kBottomLeft, kBottomRight, 10);
  }
  if (file == "turned.jpg")
    expectQuadrants(picture.Image(), kBottomLeft, kTopLeft, kBottomRight, kTopRight, 10);
}

}  // namespace

TEST(ImageReader, ReadsEachFormatWithItsResolution) {
  TempDir dir;
  const QImage quads = QuadrantImage(120, 80);
  struct Case {
    const char* name;
    const char* format;
    bool greyOnly;
    int tolerance;
  };
  WriteJpeg(path(dir, "rgb.jpg"), quads, {.quality = 95, .dpi = 300});
  WriteJpeg(path(dir, "grey.jpg"), quads, {.quality = 95, .dpi = 300, .color = JpegColor::Gray});
  WriteJpeg(path(dir, "cmyk.jpg"), quads, {.quality = 95, .dpi = 300, .color = JpegColor::Cmyk});
  WritePng(path(dir, "image.png"), quads, 300);
  WriteTiff(path(dir, "image.tif"), quads, 300);
  WritePsd(path(dir, "image.psd"), quads, {.dpi = 300});
  for (const Case c : {Case{"rgb.jpg", "jpeg", false, 10}, Case{"grey.jpg", "jpeg", true, 6},
                       Case{"cmyk.jpg", "jpeg", false, 12}, Case{"image.png", "png", false, 0},
                       Case{"image.tif", "tiff", false, 0}, Case{"image.psd", "psd", false, 0}}) {
    SCOPED_TRACE(c.name);
    const ImageReadResult r = ReadImage(path(dir, c.name));
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_TRUE(r.error.isEmpty());
    EXPECT_EQ(r.picture->Width(), 120);
    EXPECT_EQ(r.picture->Height(), 80);
    EXPECT_EQ(r.picture->HorizontalResolution, 300);
    EXPECT_EQ(r.picture->VerticalResolution, 300);
    EXPECT_FALSE(r.picture->HasMask());
    if (c.greyOnly)
      expectQuadrants(r.picture->Image(), grey(kTopLeft), grey(kTopRight), grey(kBottomLeft),
                      grey(kBottomRight), c.tolerance);
    else
      expectQuadrants(r.picture->Image(), kTopLeft, kTopRight, kBottomLeft, kBottomRight,
                      c.tolerance);

    const ImageInfo info = ReadImageInfo(path(dir, c.name));
    ASSERT_TRUE(info.ok()) << info.error.toStdString();
    EXPECT_EQ(info.format, c.format);
    EXPECT_EQ(info.width, 120);
    EXPECT_EQ(info.height, 80);
    EXPECT_EQ(info.horizontalResolution, 300);
    EXPECT_EQ(info.verticalResolution, 300);
  }
}

TEST(ImageReader, FormatIsToldByContentNotByName) {
  TempDir dir;
  WritePng(path(dir, "really-a-png.jpg"), QuadrantImage(10, 6));
  const ImageReadResult r = ReadImage(path(dir, "really-a-png.jpg"));
  ASSERT_TRUE(r.ok()) << r.error.toStdString();
  EXPECT_EQ(r.picture->Width(), 10);
  EXPECT_EQ(ReadImageInfo(path(dir, "really-a-png.jpg")).format, "png");
}

TEST(ImageReader, JpegWithoutResolutionReadsAs72Dpi) {
  TempDir dir;
  WriteJpeg(path(dir, "plain.jpg"), QuadrantImage(16, 16));
  PicturePtr p = OpenAsPicture(path(dir, "plain.jpg"));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->HorizontalResolution, 72);
  EXPECT_EQ(p->VerticalResolution, 72);
  EXPECT_EQ(ReadImageInfo(path(dir, "plain.jpg")).horizontalResolution, 72);
}

TEST(ImageReader, TransparencyBecomesTheMask) {
  TempDir dir;
  HalfTransparentImage(20, 10, qRgb(0, 0, 255), qRgba(255, 0, 0, 64)).save(path(dir, "alpha.png"));
  PicturePtr p = OpenAsPicture(path(dir, "alpha.png"));
  ASSERT_TRUE(p);
  ASSERT_TRUE(p->HasMask());
  EXPECT_EQ(p->Mask()->Image().pixel(2, 2), qRgb(0, 0, 0));
  EXPECT_EQ(p->Mask()->Image().pixel(15, 5), qRgb(191, 191, 191));
  EXPECT_EQ(p->Image().pixel(15, 5), qRgb(255, 0, 0));
}

TEST(ImageReader, ExifOrientationTurnsThePictureUpright) {
  // Where the stored top-left (red), top-right (green), bottom-left (blue) and bottom-right
  // (yellow) quadrants show after each orientation is applied.
  struct Case {
    int orientation;
    QRgb tl, tr, bl, br;
  };
  const QRgb R = kTopLeft, G = kTopRight, B = kBottomLeft, Y = kBottomRight;
  TempDir dir;
  for (const Case c : {Case{1, R, G, B, Y}, Case{2, G, R, Y, B}, Case{3, Y, B, G, R},
                       Case{4, B, Y, R, G}, Case{5, R, B, G, Y}, Case{6, B, R, Y, G},
                       Case{7, Y, G, B, R}, Case{8, G, Y, R, B}}) {
    SCOPED_TRACE(c.orientation);
    const QString file = dir.qpath() + QString("/o%1.jpg").arg(c.orientation);
    WriteJpeg(file, QuadrantImage(160, 96), {.orientation = c.orientation});
    const bool portrait = c.orientation >= 5;
    PicturePtr p = OpenAsPicture(file);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Width(), portrait ? 96 : 160);
    EXPECT_EQ(p->Height(), portrait ? 160 : 96);
    expectQuadrants(p->Image(), c.tl, c.tr, c.bl, c.br, 10);

    const ImageInfo info = ReadImageInfo(file);
    EXPECT_EQ(info.orientation, c.orientation);
    EXPECT_EQ(info.width, p->Width());
    EXPECT_EQ(info.height, p->Height());

    // The same tag in an EXIF block of the other byte order.
    const QString intel = dir.qpath() + QString("/ii%1.jpg").arg(c.orientation);
    WriteJpeg(intel, QuadrantImage(160, 96), {.orientation = c.orientation, .exifLittleEndian = true});
    PicturePtr q = OpenAsPicture(intel);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->Width(), p->Width());
    expectQuadrants(q->Image(), c.tl, c.tr, c.bl, c.br, 10);
  }
}

TEST(ImageReader, ScaledJpegDecodeKeepsAtLeastTheAskedSize) {
  TempDir dir;
  writeScaledReadFiles(dir);
  struct Case {
    const char* file;
    int minW, minH, w, h;
  };
  for (const Case c : {Case{"big.jpg", 400, 300, 400, 300}, Case{"big.jpg", 401, 300, 800, 600},
                       Case{"big.jpg", 100, 100, 200, 150}, Case{"big.jpg", 0, 0, 1600, 1200},
                       Case{"big.jpg", 0, 700, 1600, 1200}, Case{"big.jpg", 2000, 2000, 1600, 1200},
                       Case{"turned.jpg", 300, 400, 300, 400}, Case{"turned.jpg", 301, 0, 600, 800},
                       Case{"big.png", 100, 100, 1600, 1200}}) {
    SCOPED_TRACE(testing::Message() << c.file << " " << c.minW << "x" << c.minH);
    const ImageReadResult r = ReadImageScaled(dir.qpath() + "/" + c.file, c.minW, c.minH);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.picture->Width(), c.w);
    EXPECT_EQ(r.picture->Height(), c.h);
    expectScaledReadPicture(c.file, *r.picture);
  }
}

TEST(ImageReader, ScaleInEighthsIsTheSmallestThatReachesTheAskedSize) {
  using jpegread::ScaleInEighths;
  using jpegread::Steps;
  struct Case {
    int w, h, minW, minH;
    Steps steps;
    int eighths;
  };
  for (const Case c : {
           // A 12-megapixel photo for 1024 pixels, at least twice that each way: 2500 x 1875.
           Case{4000, 3000, 2048, 1536, Steps::Eighths, 5},
           Case{4000, 3000, 2048, 1536, Steps::PowersOfTwo, 8},
           Case{4000, 3000, 2000, 1500, Steps::Eighths, 4},
           Case{4000, 3000, 2001, 0, Steps::Eighths, 5},
           Case{4000, 3000, 0, 1501, Steps::PowersOfTwo, 8},
           Case{4000, 3000, 500, 375, Steps::Eighths, 1},
           Case{4000, 3000, 501, 1, Steps::PowersOfTwo, 2},
           // Sides round up, as the decoder's do: 1601 x 3/8 gives 601.
           Case{1601, 1201, 601, 451, Steps::Eighths, 3},
           Case{1600, 1200, 601, 0, Steps::Eighths, 4},
           Case{1600, 1200, 0, 0, Steps::Eighths, 8},
           Case{1600, 1200, 1601, 1, Steps::Eighths, 8},
           Case{7, 5, 1, 1, Steps::Eighths, 1},
       }) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " for " << c.minW << "x" << c.minH);
    EXPECT_EQ(ScaleInEighths(c.w, c.h, c.minW, c.minH, c.steps), c.eighths);
  }
}

TEST(ImageReader, JpegDecodedInEighthsReportsItsScale) {
  TempDir dir;
  writeScaledReadFiles(dir);
  struct Case {
    const char* file;
    int minW, minH, w, h;
    double scale;
  };
  for (const Case c : {Case{"big.jpg", 600, 450, 600, 450, 0.375},
                       Case{"big.jpg", 601, 0, 800, 600, 0.5},
                       Case{"big.jpg", 1401, 0, 1600, 1200, 1.0},
                       Case{"turned.jpg", 450, 600, 450, 600, 0.375},
                       Case{"big.png", 100, 100, 1600, 1200, 1.0}}) {
    SCOPED_TRACE(testing::Message() << c.file << " " << c.minW << "x" << c.minH);
    const ImageReadResult r =
        ReadImageScaled(path(dir, c.file), c.minW, c.minH, JpegScales::Eighths);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(QSize(r.picture->Width(), r.picture->Height()), QSize(c.w, c.h));
    EXPECT_EQ(r.scale, c.scale);
    expectScaledReadPicture(c.file, *r.picture);
  }
  EXPECT_EQ(ReadImageScaled(path(dir, "big.jpg"), 401, 300).scale, 0.5);
}

TEST(ImageReader, UnreadableFilesGiveAnErrorNamingTheFile) {
  TempDir dir;
  WriteBytes(path(dir, "noise.jpg"), QByteArray(5000, '\x5a'));
  WriteBytes(path(dir, "bad.jpg"), QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(300, '\x07'));
  WriteBytes(path(dir, "text.png"), "just some text");
  WriteBytes(path(dir, "empty.tif"), QByteArray());
  WriteBytes(path(dir, "bad.png"), QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(100, '\x01'));
  dir.mkdir("folder.jpg");
  for (const char* name :
       {"noise.jpg", "bad.jpg", "text.png", "empty.tif", "bad.png", "folder.jpg", "missing.jpg"}) {
    SCOPED_TRACE(name);
    const QString file = path(dir, name);
    const ImageReadResult r = ReadImage(file);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(PicturePtr(r), nullptr);
    EXPECT_TRUE(r.error.contains(file)) << r.error.toStdString();
    EXPECT_EQ(OpenAsPicture(file), nullptr);
    EXPECT_FALSE(ReadImageInfo(file).ok());
  }
}

TEST(ImageReader, ACutJpegIsDamagedNotAPictureWithItsRestFilledIn) {
  TempDir dir;
  WriteJpeg(path(dir, "whole.jpg"), QuadrantImage(200, 200));
  QFile whole(path(dir, "whole.jpg"));
  ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
  const QByteArray bytes = whole.readAll();
  for (const double kept : {0.3, 0.9}) {
    SCOPED_TRACE(kept);
    WriteBytes(path(dir, "cut.jpg"), bytes.left(int(bytes.size() * kept)));
    const ImageReadResult r = ReadImage(path(dir, "cut.jpg"));
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.reason.contains("damaged or incomplete")) << r.reason.toStdString();
    EXPECT_TRUE(r.reason.contains("Premature end")) << r.reason.toStdString();
    // The header is whole: the job still judges it by its size.
    EXPECT_TRUE(ReadImageInfo(path(dir, "cut.jpg")).ok());
  }
}

TEST(ImageReader, HugeImagesAreRefusedNotAllocated) {
  TempDir dir;
  WriteBytes(path(dir, "huge.png"), PngHeaderOnly(100000, 100000));
  // A small JPEG whose frame header is changed to claim 60000 x 60000 pixels.
  WriteJpeg(path(dir, "small.jpg"), QuadrantImage(16, 16));
  QFile small(path(dir, "small.jpg"));
  ASSERT_TRUE(small.open(QIODevice::ReadOnly));
  QByteArray jpeg = small.readAll();
  const qsizetype sof = jpeg.indexOf("\xFF\xC0");
  ASSERT_GT(sof, 0);
  jpeg[sof + 5] = jpeg[sof + 7] = char(0xEA);
  jpeg[sof + 6] = jpeg[sof + 8] = char(0x60);
  WriteBytes(path(dir, "huge.jpg"), jpeg);

  for (const char* name : {"huge.png", "huge.jpg"}) {
    SCOPED_TRACE(name);
    const ImageReadResult r = ReadImage(path(dir, name));
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.error.contains(path(dir, name)));
  }
  EXPECT_TRUE(ReadImage(path(dir, "huge.jpg")).error.contains("too large"));
  const ImageInfo info = ReadImageInfo(path(dir, "huge.jpg"));
  ASSERT_TRUE(info.ok());
  EXPECT_EQ(info.width, 60000);
}

// A file written over in place while it is decoded (as rsync --inplace or dd conv=notrunc write)
// is refused as changed, and read afresh gives what it holds now: never part of the one picture
// and part of the other, which its decode, succeeding, gave before its version was looked at
// again after it.
TEST(ImageReader, AFileWrittenOverWhileItIsDecodedIsNeverReadAsAMix) {
  TempDir dir;
  const QString file = path(dir, "source.tif"), next = path(dir, "next.tif");
  const QImage before = QuadrantImage(200, 120), after = before.mirrored(true, true);
  WriteTiffFile(next, after, {.rowsPerStrip = 8});
  QFile nextFile(next);
  ASSERT_TRUE(nextFile.open(QIODevice::ReadOnly));
  const QByteArray nextBytes = nextFile.readAll();
  const auto unhook = qScopeGuard([] { SetHalfReadHook(nullptr); });
  for (bool resampled : {false, true}) {
    SCOPED_TRACE(resampled ? "drawn from its rows" : "read whole");
    WriteTiffFile(file, before, {.rowsPerStrip = 8});
    {
      // An hour ago: the clock's coarse tick cannot hide the write below.
      QFile old(file);
      ASSERT_TRUE(old.open(QIODevice::ReadWrite));
      ASSERT_TRUE(old.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    int writes = 0;
    SetHalfReadHook([&](const QString& read) {
      if (read != file || writes++) return;
      QFile over(file);
      ASSERT_TRUE(over.open(QIODevice::ReadWrite));  // no truncation: written over from its start
      ASSERT_EQ(over.write(nextBytes), nextBytes.size());
    });
    const ImageReadResult read =
        resampled ? *ReadImageResampled(file, 0, 0, JpegScales::PowersOfTwo, QRectF(0, 0, 200, 120), QSize(200, 120))
                  : ReadImage(file);
    SetHalfReadHook(nullptr);
    EXPECT_EQ(writes, 1);
    EXPECT_FALSE(read.ok());
    EXPECT_TRUE(read.changed);
    EXPECT_EQ(read.reason, "the file changed while it was read");
    const ImageReadResult afresh = ReadImage(file);
    ASSERT_TRUE(afresh.ok()) << afresh.reason.toStdString();
    expectQuadrants(afresh.picture->Image(), kBottomRight, kBottomLeft, kTopRight, kTopLeft, 0);
  }
}
