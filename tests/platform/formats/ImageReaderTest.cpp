// Reading JPEG, PNG and TIFF files (and the format dispatch) into pictures.
#include "platform/formats/ImageReader.h"
#include "platform/formats/jpeg/ImageReaderJpeg.h"
#include "support/ImageFixtures.h"
#include "support/PngTiffFixtures.h"
#include "support/TempDir.h"

#include <QDateTime>
#include <QFile>
#include <QScopeGuard>
#include <functional>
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

// Writing over a file a test reads, in place: the new bytes written from its start without cutting
// it (as rsync --inplace or dd conv=notrunc write), or the file cut short as it is opened (as cp or
// an editor's save writes) and half written, the writer going on only once the reader waits for it
// (End), so that whatever the reader reads meanwhile is the half.
class Overwrite {
public:
  Overwrite(QString path, QByteArray next, bool cut) : file_(std::move(path)), next_(std::move(next)), cut_(cut) {}
  void Begin() {
    ASSERT_TRUE(file_.open(cut_ ? QIODevice::WriteOnly | QIODevice::Truncate : QIODevice::ReadWrite));
    const QByteArray now = cut_ ? next_.left(next_.size() / 2) : next_;
    ASSERT_EQ(file_.write(now), now.size());
    ASSERT_TRUE(file_.flush());
    if (!cut_) file_.close();
  }
  void End() {
    if (!file_.isOpen()) return;
    const QByteArray rest = next_.mid(next_.size() / 2);
    ASSERT_EQ(file_.write(rest), rest.size());
    file_.close();
  }

private:
  QFile file_;
  QByteArray next_;
  bool cut_;
};

QByteArray bytesOf(const QString& file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An hour ago: the clock's coarse tick cannot hide a write in place of the same length.
void setAnHourAgo(const QString& file) {
  QFile old(file);
  ASSERT_TRUE(old.open(QIODevice::ReadWrite));
  ASSERT_TRUE(old.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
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
  // Inverted ink without Adobe's marker, as GDAL writes it: read as every reader of CMYK JPEGs
  // reads it, not as a negative.
  WriteJpeg(path(dir, "cmyk-no-marker.jpg"), quads,
            {.quality = 95, .dpi = 300, .color = JpegColor::Cmyk, .adobeMarker = false});
  WritePng(path(dir, "image.png"), quads, 300);
  WriteTiff(path(dir, "image.tif"), quads, 300);
  WritePsd(path(dir, "image.psd"), quads, {.dpi = 300});
  for (const Case c : {Case{"rgb.jpg", "jpeg", false, 10}, Case{"grey.jpg", "jpeg", true, 6},
                       Case{"cmyk.jpg", "jpeg", false, 12}, Case{"cmyk-no-marker.jpg", "jpeg", false, 12},
                       Case{"image.png", "png", false, 0},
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

// A file written over in place while it is decoded is refused as changed, and read afresh gives
// what it holds now: never part of the one picture and part of the other, which its decode,
// succeeding, gave before its version was looked at again after it; and never damaged, which its
// decode, failing on the file cut short and half written, said before. A writer still at work is
// waited for before the read says so, so that the look afresh finds the file whole.
TEST(ImageReader, AFileWrittenOverWhileItIsDecodedIsNeverReadAsAMix) {
  TempDir dir;
  // Fine detail, so that the reader has read only part of the file when it has handed out half the
  // rows.
  const QImage before = RampImage(300, 200, false), after = before.mirrored(true, true);
  using Write = std::function<void(const QString&, const QImage&)>;
  const std::pair<const char*, Write> formats[] = {
      {"lzw.tif", [](const QString& p, const QImage& i) {
         WriteTiffFile(p, i, {.compression = TiffCompression::Lzw, .rowsPerStrip = 8});
       }},
      {"image.png", [](const QString& p, const QImage& i) { WritePng(p, i); }},
  };
  const auto unhook = qScopeGuard([] {
    SetHalfReadHook(nullptr);
    SetChangeAwaitedHook(nullptr);
  });
  for (const auto& [name, write] : formats) {
    const QString file = path(dir, name), next = file + ".next";
    write(next, after);
    for (bool cut : {false, true}) {
      for (bool resampled : {false, true}) {
        SCOPED_TRACE(std::string(name) + (cut ? ", cut short and half written" : ", written over whole") +
                     (resampled ? ", drawn from its rows" : ", read whole"));
        write(file, before);
        setAnHourAgo(file);
        Overwrite overwrite(file, bytesOf(next), cut);
        int writes = 0, awaited = 0;
        SetHalfReadHook([&](const QString& read) {
          if (read == file && !writes++) overwrite.Begin();
        });
        SetChangeAwaitedHook([&](const QString& read) {
          if (read == file && !awaited++) overwrite.End();
        });
        const ImageReadResult read =
            resampled ? *ReadImageResampled(file, 0, 0, JpegScales::PowersOfTwo, QRectF(0, 0, 300, 200), QSize(300, 200))
                      : ReadImage(file);
        SetHalfReadHook(nullptr);
        SetChangeAwaitedHook(nullptr);
        overwrite.End();
        EXPECT_EQ(writes, 1);
        EXPECT_EQ(awaited, 1);
        EXPECT_FALSE(read.ok());
        EXPECT_TRUE(read.changed);
        EXPECT_EQ(read.reason, "the file changed while it was read");
        const ImageReadResult afresh = ReadImage(file);
        ASSERT_TRUE(afresh.ok()) << afresh.reason.toStdString();
        EXPECT_EQ(LargestChannelDifference(afresh.picture->Image(), after), 0);
      }
    }
  }
}

// A TIFF cut short and half written as its header is read (its directory, written last, not yet
// there) is looked at afresh once its writer has closed it: its new header, never "damaged", nor
// "changed" for looks afresh made while the writer was still at work.
TEST(ImageReader, AHeaderReadOnAFileHalfWrittenIsReadOnceItsWriterIsDone) {
  TempDir dir;
  const QString file = path(dir, "source.tif"), next = path(dir, "next.tif");
  WriteTiffFile(file, QuadrantImage(200, 120), {.compression = TiffCompression::Lzw});
  WriteTiffFile(next, QuadrantImage(90, 160), {.compression = TiffCompression::Lzw});
  Overwrite overwrite(file, bytesOf(next), true);
  int told = 0, awaited = 0;
  SetKindToldHook([&](const QString& read) {
    if (read == file && !told++) overwrite.Begin();
  });
  SetChangeAwaitedHook([&](const QString& read) {
    if (read == file && !awaited++) overwrite.End();
  });
  const auto unhook = qScopeGuard([] {
    SetKindToldHook(nullptr);
    SetChangeAwaitedHook(nullptr);
  });
  const ImageInfo info = ReadImageInfo(file);
  overwrite.End();
  EXPECT_EQ(awaited, 1);
  ASSERT_TRUE(info.ok()) << info.reason.toStdString();
  EXPECT_EQ(QSize(info.width, info.height), QSize(90, 160));
}
