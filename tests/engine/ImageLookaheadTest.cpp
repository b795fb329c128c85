#include "engine/ImageLookahead.h"

#include "support/ImageFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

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

TEST(ImageLookahead, PreparesEveryImageInOrderEvenOnATinyBudget) {
  testsupport::TempDir dir;
  const QStringList paths =
      WriteJpegs(dir, {{400, 300}, {300, 400}, {200, 200}, {500, 100}, {120, 90}, {90, 120}});
  // One byte of budget: every image waits for the one before it, none for ever.
  ImageLookahead lookahead(paths, LongestSide(100), 4, 1);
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
  ImageLookahead lookahead(paths, LongestSide(100), 2);
  ASSERT_TRUE(lookahead.Take(0).output);  // the second image is prepared meanwhile
  testsupport::WriteJpeg(paths[1], testsupport::QuadrantImage(300, 600));
  lookahead.Discard();
  const PreparedImage second = lookahead.Take(1);
  ASSERT_TRUE(second.output);
  EXPECT_EQ(QSize(second.output->Width(), second.output->Height()), QSize(50, 100));
}
