#include "engine/SourceDecode.h"

#include "engine/OutputPicture.h"
#include "platform/formats/ImageReaderTags.h"
#include "support/ImageFixtures.h"
#include "support/TempDir.h"
#include "tests/engine/TargetSizes.h"

#include <QPainter>
#include <functional>
#include <map>
#include <gtest/gtest.h>

using namespace engine;
using enginetest::Cropped;
using enginetest::Plain;

namespace {

// A light gradient with dark bars: one upright and one across at places that fall between
// pixels of every reduced scale, so a shifted geometry shows.
QImage BarsImage(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.setPixel(x, y, qRgb(200 + x * 40 / width, 190 + y * 50 / height, 220));
  QPainter painter(&image);
  painter.fillRect(QRect(width * 3 / 5 + 3, 0, 37, height), QColor(30, 30, 30));
  painter.fillRect(QRect(0, height / 3 + 5, width, 29), QColor(30, 30, 30));
  return image;
}

// The darkness-weighted mean column and row of a picture: where its bars are.
QPointF BarCentre(const QImage& image) {
  double sum = 0, sx = 0, sy = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const double dark = std::max(0, 160 - qGray(image.pixel(x, y)));
      sum += dark;
      sx += dark * (x + 0.5);
      sy += dark * (y + 0.5);
    }
  return sum > 0 ? QPointF(sx / sum, sy / sum) : QPointF();
}

}  // namespace

TEST(SourceDecode, DecodeSizeIsTheOutputWithTheMarginWithinTheSource) {
  struct Case {
    const char* what;
    TargetSize size;
    int sourceW, sourceH;
    QSize expected;
  } cases[] = {
      {"reduction", Plain(1024, 768), 4000, 3000, QSize(2048, 1536)},
      {"less than half: the whole source", Plain(600, 450), 1000, 750, QSize(1000, 750)},
      {"enlargement needs the whole source", Plain(2000, 1500), 800, 600, QSize(800, 600)},
      {"one side enlarged", Plain(900, 100), 800, 600, QSize(800, 200)},
      // The crop window of 2000 x 1500 source pixels must give twice 500 x 375 pixels: half.
      {"crop window", Cropped(500, 375, 2000, 1500), 4000, 3000, QSize(2000, 1500)},
      {"crop window at the output with its margin", Cropped(1000, 750, 2000, 1500), 4000, 3000,
       QSize(4000, 3000)},
      {"crop window beyond the source", Cropped(100, 100, 5000, 5000), 400, 400, QSize(400, 400)},
      {"crop window beyond on one side", Cropped(100, 100, 300, 500), 400, 400, QSize(400, 400)},
      {"crop smaller than the output", Cropped(1000, 1000, 100, 100), 400, 400, QSize(400, 400)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SourceDecodeSize(c.size, c.sourceW, c.sourceH), c.expected) << c.what;
}

TEST(SourceDecode, JpegIsDecodedAtTheSmallestFastScaleWithTheMargin) {
  testsupport::TempDir dir;
  const QString path = dir.qpath() + "/big.jpg";
  testsupport::WriteJpeg(path, testsupport::QuadrantImage(1600, 1200), {.quality = 90, .dpi = 240});
  const ImageInfo info = ReadImageInfo(path);
  ASSERT_TRUE(info.ok());
  struct Case {
    TargetSize size;
    QSize decoded;
    double scale;
  } cases[] = {
      {Plain(400, 300), QSize(800, 600), 0.5},
      {Plain(300, 225), QSize(800, 600), 0.5},  // never the slow 3/8
      {Plain(401, 300), QSize(1600, 1200), 1.0},
      {Plain(100, 75), QSize(200, 150), 0.125},
      {Plain(1600, 1200), QSize(1600, 1200), 1.0},
      {Cropped(100, 75, 400, 300), QSize(800, 600), 0.5},
      {Cropped(400, 300, 400, 300), QSize(1600, 1200), 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size.width << "x" << c.size.height);
    const ImageReadResult read = ReadSourceForOutput(path, c.size, info);
    ASSERT_TRUE(read.ok()) << read.error.toStdString();
    EXPECT_EQ(QSize(read.picture->Width(), read.picture->Height()), c.decoded);
    EXPECT_EQ(read.scale, c.scale);
    EXPECT_EQ(read.picture->HorizontalResolution, 240);
  }
}

// The output drawn from the reduced decode shows exactly the part of the picture the full
// decode shows: whole or cropped, its bars sit where they sit in the output from the full size.
TEST(SourceDecode, ReducedDecodeKeepsTheGeometry) {
  testsupport::TempDir dir;
  const QString path = dir.qpath() + "/bars.jpg";
  testsupport::WriteJpeg(path, BarsImage(1603, 1201), {.quality = 95});
  const ImageInfo info = ReadImageInfo(path);
  ASSERT_TRUE(info.ok());
  const ImageReadResult full = ReadImage(path);
  ASSERT_TRUE(full.ok());
  const QSize whole(info.width, info.height);
  for (const TargetSize& size : {Plain(397, 298), Plain(250, 180), Cropped(301, 199, 1301, 861),
                                 Cropped(150, 100, 901, 601)}) {
    SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
    const ImageReadResult reduced = ReadSourceForOutput(path, size, info);
    ASSERT_TRUE(reduced.ok());
    ASSERT_LT(reduced.scale, 1.0);
    const PicturePtr fromFull = RenderOutputPicture(*full.picture, size);
    const PicturePtr fromReduced = RenderOutputPicture(reduced, whole, size);
    ASSERT_TRUE(fromFull && fromReduced);
    ASSERT_EQ(fromReduced->Image().size(), fromFull->Image().size());
    const QPointF a = BarCentre(fromFull->Image()), b = BarCentre(fromReduced->Image());
    EXPECT_NEAR(a.x(), b.x(), 0.08);
    EXPECT_NEAR(a.y(), b.y(), 0.08);
    const QImage x = fromFull->Image(), y = fromReduced->Image();
    double difference = 0;
    for (int row = 0; row < x.height(); ++row)
      for (int col = 0; col < x.width(); ++col)
        difference += std::abs(qGray(x.pixel(col, row)) - qGray(y.pixel(col, row)));
    EXPECT_LT(difference / (x.width() * x.height()), 0.5);
  }
}

// A camera that turns its photos by the EXIF orientation stores them mirrored or turned; each of
// the eight ways must give the output of the picture stored upright. Reduced scales that end a
// side in a fraction of a pixel put that fraction first once mirrored, so sizes are odd here, and
// the outputs ask for every reduced scale, whole and cropped, streamed and decoded whole.
TEST(SourceDecode, EveryOrientationGivesTheUprightPicture) {
  testsupport::TempDir dir;
  const QImage upright = BarsImage(1003, 701);
  const QSize whole(upright.size());
  const TargetSize sizes[] = {Plain(200, 140), Plain(111, 78), Plain(50, 35),
                              Cropped(150, 100, 601, 401), Cropped(61, 45, 995, 699)};
  auto streamed = [](const QString& path, const TargetSize& size, const ImageInfo& info) {
    const SourceOutput drawn = DrawOutputFromSource(path, size, info);
    return drawn.picture ? drawn.picture->Image() : QImage();
  };
  auto decodedWhole = [whole](const QString& path, const TargetSize& size, const ImageInfo& info) {
    const ImageReadResult read = ReadSourceForOutput(path, size, info);
    const PicturePtr drawn = read.ok() ? RenderOutputPicture(read, whole, size) : nullptr;
    return drawn ? drawn->Image() : QImage();
  };
  struct Road {
    const char* name;
    std::function<QImage(const QString&, const TargetSize&, const ImageInfo&)> draw;
  } roads[] = {{"streamed", streamed}, {"decoded whole", decodedWhole}};
  std::map<std::pair<int, int>, QImage> uprightOutputs;
  for (int orientation = 1; orientation <= 8; ++orientation) {
    // Stored so that turning it as the orientation asks gives the upright picture.
    const int back = orientation == 6 ? 8 : orientation == 8 ? 6 : orientation;
    const QString path = dir.qpath() + QStringLiteral("/o%1.jpg").arg(orientation);
    testsupport::WriteJpeg(path, imagetags::ApplyOrientation(upright, back),
                           {.quality = 100, .orientation = orientation});
    const ImageInfo info = ReadImageInfo(path);
    ASSERT_EQ(QSize(info.width, info.height), whole);
    for (int s = 0; s < int(std::size(sizes)); ++s)
      for (int r = 0; r < int(std::size(roads)); ++r) {
        SCOPED_TRACE(testing::Message() << "orientation " << orientation << ", " << roads[r].name
                                        << ", " << sizes[s].width << " x " << sizes[s].height
                                        << (sizes[s].crop ? " cropped" : ""));
        const QImage drawn = roads[r].draw(path, sizes[s], info);
        ASSERT_EQ(drawn.size(), sizes[s].PictureSize());
        if (orientation == 1) {
          uprightOutputs[{s, r}] = drawn;
          continue;
        }
        const QImage& reference = uprightOutputs[{s, r}];
        const QPointF a = BarCentre(reference), b = BarCentre(drawn);
        EXPECT_NEAR(a.x(), b.x(), 0.08);
        EXPECT_NEAR(a.y(), b.y(), 0.08);
        double difference = 0;
        for (int y = 0; y < drawn.height(); ++y)
          for (int x = 0; x < drawn.width(); ++x)
            difference += std::abs(qGray(drawn.pixel(x, y)) - qGray(reference.pixel(x, y)));
        EXPECT_LT(difference / (drawn.width() * drawn.height()), 1.0);
      }
  }
}
