#include "engine/SourceDecode.h"

#include "support/ImageFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TargetSize Plain(int w, int h) {
  TargetSize size;
  size.modeKnown = true;
  size.width = w;
  size.height = h;
  return size;
}

TargetSize Cropped(int w, int h, int cw, int ch) {
  TargetSize size = Plain(w, h);
  size.crop = CropWindow{cw, ch};
  return size;
}

}  // namespace

TEST(SourceDecode, DecodeSizeCoversTheOutput) {
  struct Case {
    const char* what;
    TargetSize size;
    int sourceW, sourceH;
    QSize expected;
  } cases[] = {
      {"reduction", Plain(1024, 768), 4000, 3000, QSize(1024, 768)},
      {"enlargement needs the whole source", Plain(2000, 1500), 800, 600, QSize(800, 600)},
      {"one side enlarged", Plain(900, 100), 800, 600, QSize(800, 100)},
      // The crop window of 2000 x 1500 source pixels must give 1000 x 750 output pixels: half.
      {"crop window", Cropped(1000, 750, 2000, 1500), 4000, 3000, QSize(2000, 1500)},
      {"crop window beyond the source", Cropped(100, 100, 5000, 5000), 400, 400, QSize(8, 8)},
      {"crop smaller than the output", Cropped(1000, 1000, 100, 100), 400, 400, QSize(400, 400)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SourceDecodeSize(c.size, c.sourceW, c.sourceH), c.expected) << c.what;
}

TEST(SourceDecode, CropWindowFollowsTheDecodedScale) {
  const TargetSize size = Cropped(500, 400, 2000, 1600);
  const TargetSize half = TargetSizeForDecodedSource(size, 4000, 3000, 2000, 1500);
  ASSERT_TRUE(half.crop);
  EXPECT_EQ(half.crop->width, 1000);
  EXPECT_EQ(half.crop->height, 800);
  EXPECT_EQ(half.PictureSize(), QSize(500, 400));
  // Never below one pixel; untouched at full scale and without a crop window.
  EXPECT_EQ(TargetSizeForDecodedSource(Cropped(10, 10, 3, 3), 800, 800, 100, 100).crop->width, 1);
  EXPECT_EQ(TargetSizeForDecodedSource(size, 4000, 3000, 4000, 3000).crop->width, 2000);
  EXPECT_FALSE(TargetSizeForDecodedSource(Plain(10, 10), 800, 800, 100, 100).crop);
}

TEST(SourceDecode, JpegIsDecodedOnlyAsLargeAsNeeded) {
  testsupport::TempDir dir;
  const QString path = dir.qpath() + "/big.jpg";
  testsupport::WriteJpeg(path, testsupport::QuadrantImage(1600, 1200), {.quality = 90, .dpi = 240});
  const ImageInfo info = ReadImageInfo(path);
  ASSERT_TRUE(info.ok());

  const ImageReadResult small = ReadSourceForOutput(path, Plain(400, 300), info);
  ASSERT_TRUE(small.ok()) << small.error.toStdString();
  EXPECT_EQ(QSize(small.picture->Width(), small.picture->Height()), QSize(400, 300));
  EXPECT_EQ(small.picture->HorizontalResolution, 240);

  const ImageReadResult between = ReadSourceForOutput(path, Plain(401, 300), info);
  ASSERT_TRUE(between.ok());
  EXPECT_EQ(between.picture->Width(), 800);

  const ImageReadResult whole = ReadSourceForOutput(path, Cropped(400, 300, 400, 300), info);
  ASSERT_TRUE(whole.ok());
  EXPECT_EQ(whole.picture->Width(), 1600);
}
