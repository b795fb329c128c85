// The output drawn from a JPEG streamed row by row into the resampler against the output drawn
// from the same file decoded whole: the same size and, pixel for pixel, within a level or two,
// for every orientation, crop, scale and kind of file.
#include "engine/OutputPicture.h"
#include "engine/SourceDecode.h"
#include "support/ColourFixtures.h"
#include "support/ImageFixtures.h"
#include "support/TempDir.h"
#include "tests/engine/TargetSizes.h"

#include <QColorSpace>
#include <QFile>
#include <gtest/gtest.h>

using namespace engine;
using enginetest::Cropped;
using enginetest::Plain;
using testsupport::JpegColor;
using testsupport::JpegOptions;

namespace {

// Red grows to the right, green downwards, blue carries fine detail: any wrong turn, mirror or
// shift of the geometry shows as large differences.
QImage DetailImage(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x)
      row[x] = qRgb(x * 255 / std::max(1, width - 1), y * 255 / std::max(1, height - 1),
                    (x * x + 3 * y * y + 7 * x * y) / 5 % 256);
  }
  return image;
}

// The largest difference of any channel of any pixel; -1 when the sizes differ.
int LargestDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return -1;
  int largest = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q))});
    }
  return largest;
}

// The output drawn from the source decoded whole, as before streaming.
PicturePtr DrawnFromWhole(const QString& path, const TargetSize& size, const ImageInfo& info) {
  const ImageReadResult read = ReadSourceForOutput(path, size, info);
  if (!read.ok()) return nullptr;
  return RenderOutputPicture(read, QSize(info.width, info.height), size);
}

// The reader's streamed output for this file, as DrawOutputFromSource asks for it; nullopt where
// the reader would not stream it.
std::optional<ImageReadResult> Streamed(const QString& path, const TargetSize& size,
                                        const ImageInfo& info) {
  const QSize least = SourceDecodeSize(size, info.width, info.height);
  const QSize full(info.width, info.height);
  return ReadImageResampled(path, least.width(), least.height(), kJpegScales,
                            SourceRectForOutput(size, full, 1.0), size.PictureSize());
}

bool Streams(const QString& path, const TargetSize& size, const ImageInfo& info) {
  return Streamed(path, size, info).has_value();
}

struct File {
  std::string name;
  QSize stored;
  JpegOptions options;
};

}  // namespace

TEST(StreamedDecode, AgreesWithTheWholeDecodeForEveryTurnCropAndScale) {
  testsupport::TempDir dir;
  std::vector<File> files = {
      {"odd.jpg", QSize(803, 601), {.quality = 92}},
      {"progressive.jpg", QSize(603, 451), {.quality = 92, .progressive = true}},
      {"grey.jpg", QSize(801, 599), {.quality = 92, .color = JpegColor::Gray}},
      {"thin.jpg", QSize(9, 700), {.quality = 92}},
      {"tiny.jpg", QSize(7, 5), {.quality = 92}},
  };
  for (int orientation = 2; orientation <= 8; ++orientation)
    files.push_back({"turned" + std::to_string(orientation) + ".jpg", QSize(1001, 703),
                     {.quality = 92, .orientation = orientation}});
  // Outputs as parts of the upright source: reductions to every scale, an enlargement, crop
  // windows inside the source, beyond it on one side and beyond it on both.
  struct Output {
    const char* what;
    std::function<TargetSize(QSize)> size;
  } outputs[] = {
      {"reduced a little", [](QSize s) { return Plain(s.width() * 5 / 7 + 1, s.height() * 5 / 7 + 1); }},
      {"reduced to a third", [](QSize s) { return Plain(s.width() / 3 + 1, s.height() / 3 + 1); }},
      {"reduced to a tenth", [](QSize s) { return Plain(s.width() / 10 + 1, s.height() / 10 + 1); }},
      {"reduced to a twentieth, squeezed",
       [](QSize s) { return Plain(s.width() / 20 + 1, s.height() / 25 + 1); }},
      {"enlarged", [](QSize s) { return Plain(s.width() * 3 / 2, s.height() * 3 / 2); }},
      {"crop window inside", [](QSize s) {
         return Cropped(s.width() / 4 + 1, s.height() / 4 + 1, s.width() * 3 / 5, s.height() * 3 / 5);
       }},
      {"crop window off centre by a pixel", [](QSize s) {
         return Cropped(s.width() / 5 + 1, s.height() / 5 + 1, s.width() - 3, s.height() - 2);
       }},
      {"crop window beyond the source",
       [](QSize s) { return Cropped(s.width() / 2, s.height() / 2, s.width() * 5 / 4, s.height() * 3 / 2); }},
  };
  for (const File& file : files) {
    const QString path = dir.qpath() + "/" + QString::fromStdString(file.name);
    testsupport::WriteJpeg(path, DetailImage(file.stored.width(), file.stored.height()), file.options);
    const ImageInfo info = ReadImageInfo(path);
    ASSERT_TRUE(info.ok()) << file.name;
    for (const Output& output : outputs) {
      const TargetSize size = output.size(QSize(info.width, info.height));
      SCOPED_TRACE(testing::Message() << file.name << ", " << output.what << ": " << size.width
                                      << " x " << size.height);
      const std::optional<ImageReadResult> streamed = Streamed(path, size, info);
      ASSERT_TRUE(streamed && streamed->ok());
      const ImageReadResult read = ReadSourceForOutput(path, size, info);
      ASSERT_TRUE(read.ok());
      EXPECT_EQ(streamed->scale, read.scale);
      const PicturePtr whole =
          RenderOutputPicture(read, QSize(info.width, info.height), size);
      ASSERT_TRUE(whole);
      EXPECT_EQ(streamed->picture->Image().size(), size.PictureSize());
      // As stored, the very same arithmetic on the very same rows. Turned, the same too, but a
      // mirrored weight may take the rounding remainder of a run where the unmirrored does not.
      const int tolerance = file.options.orientation > 1 ? 2 : 0;
      const int difference = LargestDifference(streamed->picture->Image(), whole->Image());
      EXPECT_GE(difference, 0);
      EXPECT_LE(difference, tolerance);
    }
  }
}

// A profile that converts, or CMYK ink, converts each row as it comes, as the whole decode converts
// its picture.
TEST(StreamedDecode, FilesOfOtherColoursStreamWithTheWholeDecodesResult) {
  testsupport::TempDir dir;
  const QImage picture = DetailImage(640, 480);
  struct Case {
    const char* name;
    std::function<void(const QString&)> write;
  } cases[] = {
      {"srgb.jpg", [&](const QString& p) {
         testsupport::WriteJpeg(p, picture, {.iccProfile = QColorSpace(QColorSpace::SRgb).iccProfile()});
       }},
      {"adobe.jpg", [&](const QString& p) {
         testsupport::WriteJpeg(p, testsupport::InAdobeRgb(picture), {.iccProfile = testsupport::AdobeRgbProfile()});
       }},
      {"prophoto.jpg", [&](const QString& p) {
         testsupport::WriteJpeg(p, picture, {.iccProfile = testsupport::ProPhotoProfile()});
       }},
      {"cmyk.jpg", [&](const QString& p) { testsupport::WriteJpeg(p, picture, {.color = JpegColor::Cmyk}); }},
      {"printer-cmyk.jpg", [&](const QString& p) {
         testsupport::WriteJpeg(p, picture, {.color = JpegColor::Cmyk, .iccProfile = testsupport::PrinterCmykProfile()});
       }},
      {"printer-cmyk-progressive.jpg", [&](const QString& p) {
         testsupport::WriteJpeg(p, picture, {.color = JpegColor::Cmyk, .iccProfile = testsupport::PrinterCmykProfile(),
                                             .progressive = true, .adobeMarker = false});
       }},
      {"picture.png", [&](const QString& p) { testsupport::WritePng(p, picture); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.qpath() + "/" + c.name;
    c.write(path);
    const ImageInfo info = ReadImageInfo(path);
    ASSERT_TRUE(info.ok());
    for (const TargetSize& size : {Plain(200, 150), Cropped(100, 100, 300, 300)}) {
      EXPECT_TRUE(Streams(path, size, info));
      const SourceOutput drawn = DrawOutputFromSource(path, size, info);
      const PicturePtr whole = DrawnFromWhole(path, size, info);
      ASSERT_TRUE(drawn.picture && whole);
      EXPECT_EQ(LargestDifference(drawn.picture->Image(), whole->Image()), 0);
    }
  }
}

TEST(StreamedDecode, DamagedFilesReportWhatTheWholeDecodeReports) {
  testsupport::TempDir dir;
  const QString whole = dir.qpath() + "/whole.jpg";
  testsupport::WriteJpeg(whole, DetailImage(400, 300), {.quality = 90});
  QFile file(whole);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  const ImageInfo info = ReadImageInfo(whole);
  ASSERT_TRUE(info.ok());
  const QString cut = dir.qpath() + "/cut.jpg", headless = dir.qpath() + "/headless.jpg";
  testsupport::WriteBytes(cut, bytes.left(bytes.size() / 2));
  testsupport::WriteBytes(headless, bytes.left(200));
  for (const TargetSize& size : {Plain(200, 150), Cropped(100, 100, 300, 200)}) {
    // Cut in its pixels or in its header: unreadable, for the reason the reader gives. Judged by
    // the whole file's header, as the file it is now (else it changed since it was judged).
    for (const QString& damaged : {cut, headless}) {
      ImageInfo judged = info;
      judged.version = FileVersionAt(damaged);
      const SourceOutput none = DrawOutputFromSource(damaged, size, judged);
      EXPECT_TRUE(none.unreadable);
      EXPECT_FALSE(none.picture);
      EXPECT_EQ(none.reason, ReadImage(damaged).reason);
      EXPECT_FALSE(none.reason.isEmpty());
    }
  }
}
