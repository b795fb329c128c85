#include "engine/ImageLookahead.h"

#include "support/ImageFixtures.h"
#include "support/TempDir.h"

#include <QFile>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace engine;

namespace {

PreparationSettings LongestSide(int side) {
  PreparationSettings settings;
  settings.size.sizeMode = "4";
  settings.size.longestSide = side;
  settings.resolution = 96;
  return settings;
}

QStringList WriteJpegs(const testsupport::TempDir& dir, const std::vector<QSize>& sizes) {
  QStringList paths;
  for (size_t i = 0; i < sizes.size(); ++i) {
    const QString path = dir.qpath() + QString("/%1.jpg").arg(i);
    testsupport::WriteJpeg(path, testsupport::QuadrantImage(sizes[i].width(), sizes[i].height()));
    paths << path;
  }
  return paths;
}

}  // namespace

TEST(ImageLookahead, PreparesEveryImageInOrder) {
  testsupport::TempDir dir;
  const QStringList paths =
      WriteJpegs(dir, {{400, 300}, {300, 400}, {200, 200}, {500, 100}, {120, 90}, {90, 120}});
  ImageLookahead lookahead(paths, LongestSide(100));
  const QSize expected[] = {{100, 75}, {75, 100}, {100, 100}, {100, 20}, {100, 75}, {75, 100}};
  for (int i = 0; i < paths.size(); ++i) {
    const PreparedImage image = lookahead.Take(i);
    ASSERT_FALSE(image.unreadable) << i;
    ASSERT_TRUE(image.output) << i;
    EXPECT_EQ(QSize(image.output->Width(), image.output->Height()), expected[i]) << i;
    EXPECT_EQ(image.output->HorizontalResolution, 96);
  }
}

TEST(ImageLookahead, SkippedAndUnreadableImages) {
  testsupport::TempDir dir;
  QStringList paths = WriteJpegs(dir, {{400, 300}, {100, 80}});
  paths << dir.qpath() + "/missing.jpg";
  PreparationSettings settings = LongestSide(50);
  settings.limits.rule = 2;  // at least 200 pixels wide
  settings.limits.limitWidth = 200;
  ImageLookahead lookahead(paths, settings);
  EXPECT_FALSE(lookahead.Take(0).skip);
  const PreparedImage skipped = lookahead.Take(1);
  ASSERT_TRUE(skipped.skip);
  EXPECT_EQ(skipped.skip->rowText, "Not resized. (Under Limit)");
  EXPECT_FALSE(skipped.output);
  EXPECT_EQ(skipped.info.width, 100);
  EXPECT_TRUE(lookahead.Take(2).unreadable);
}

TEST(ImageLookahead, DiscardReadsAReplacedSourceAgain) {
  testsupport::TempDir dir;
  const QStringList paths = WriteJpegs(dir, {{400, 300}, {400, 300}});
  ImageLookahead lookahead(paths, LongestSide(100));
  ASSERT_TRUE(lookahead.Take(0).output);  // the second image is prepared meanwhile
  testsupport::WriteJpeg(paths[1], testsupport::QuadrantImage(300, 600));
  lookahead.Discard();
  const PreparedImage second = lookahead.Take(1);
  ASSERT_TRUE(second.output);
  EXPECT_EQ(QSize(second.output->Width(), second.output->Height()), QSize(50, 100));
}

// The image the job works on and the next are in memory; the one after is read only once the job
// is done with the first.
TEST(ImageLookahead, NoMoreThanTwoImagesAtOnce) {
  testsupport::TempDir dir;
  const QStringList paths = WriteJpegs(dir, {{400, 300}, {400, 300}, {400, 300}, {400, 300}});
  ImageLookahead lookahead(paths, LongestSide(100));
  ASSERT_TRUE(lookahead.Take(0).output);
  // Time enough for any image started meanwhile to be finished.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  QFile::remove(paths[1]);
  QFile::remove(paths[2]);
  EXPECT_TRUE(lookahead.Take(1).output) << "prepared while the first was worked on";
  EXPECT_TRUE(lookahead.Take(2).unreadable) << "not begun before the job was done with the first";
}

// Skipped images hold no pixels and take no place: the next two images are prepared meanwhile.
TEST(ImageLookahead, SkippedImagesTakeNoPlace) {
  testsupport::TempDir dir;
  const QStringList paths = WriteJpegs(dir, {{100, 80}, {400, 300}, {400, 300}, {400, 300}});
  PreparationSettings settings = LongestSide(50);
  settings.limits.rule = 2;  // at least 200 pixels wide
  settings.limits.limitWidth = 200;
  ImageLookahead lookahead(paths, settings);
  ASSERT_TRUE(lookahead.Take(0).skip);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  QFile::remove(paths[1]);
  QFile::remove(paths[2]);
  QFile::remove(paths[3]);
  EXPECT_TRUE(lookahead.Take(1).output);
  EXPECT_TRUE(lookahead.Take(2).output);
  EXPECT_TRUE(lookahead.Take(3).unreadable);
}
