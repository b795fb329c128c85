/*
 * Pins the arithmetic that turns percentage settings into pixels for watermark stamps, with no
 * drawing involved. Each test walks a table of inputs and expected results, streaming the input
 * into the failure message so the broken row can be found. Image stamps are placed by their
 * top-left corner, texts by a centre x and a baseline y.
 */
#include "engine/WatermarkPlacement.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(WatermarkPlacement, ImageStampOffsets) {
  // Output 1000 x 800, stamp 200 x 100.
  struct {
    // Positions below 50 count from 1, so 49 gives 48% of the 800 free pixels, 384, while 51 gives
    // 51%, 408. Positions outside 1 to 100 are not clamped.
    int position, left, top;
  } cases[] = {{1, 0, 0}, {49, 384, 336}, {50, 400, 350}, {51, 408, 357}, {100, 800, 700},
               {0, -8, -7}, {101, 808, 707}};
  for (const auto& c : cases) {
    EXPECT_EQ(ImageStampOffset(1000, 200, c.position), c.left) << c.position;
    EXPECT_EQ(ImageStampOffset(800, 100, c.position), c.top) << c.position;
  }
  // A stamp wider than the picture.
  EXPECT_EQ(ImageStampOffset(300, 500, 1), 0);
  // Free space is 300 - 500 = -200, so the middle hangs 100 pixels over each side.
  EXPECT_EQ(ImageStampOffset(300, 500, 50), -100);
  EXPECT_EQ(ImageStampOffset(300, 500, 100), -200);
  // Extreme values from a preset stay defined.
  EXPECT_EQ(ImageStampOffset(2147483647, -2147483647 - 1, 2147483647), 2147483647);
}

TEST(WatermarkPlacement, ImageStampSizeAndAlpha) {
  struct {
    // Sides stay within 1 to 65535.
    int w, h, percent, sw, sh;
  } sizes[] = {{300, 200, 50, 150, 100}, {300, 200, 100, 300, 200}, {40, 30, 1, 1, 1},
               {40, 30, 0, 1, 1},        {40, 30, -50, 1, 1},        {40, 30, 200, 80, 60},
               {40, 30, 2147483647, 65535, 65535}};
  for (const auto& c : sizes) {
    EXPECT_EQ(ImageStampSize(QSize(c.w, c.h), c.percent), QSize(c.sw, c.sh)) << c.percent;
  }
  struct {
    bool on;
    // Alpha is cut, not rounded: 1% of 255 is 2.55 and gives 2.
    int percent, alpha;
  } alphas[] = {{false, 60, 255}, {true, 60, 153}, {true, 99, 252}, {true, 1, 2},
                {true, 0, 0},     {true, 150, 255}, {true, -5, 0}};
  for (const auto& c : alphas) EXPECT_EQ(ImageStampAlpha(c.on, c.percent), c.alpha) << c.percent;
}

TEST(WatermarkPlacement, TextStampPoint) {
  // Text 100 wide, line 20 high.
  struct {
    // At x = 1, 1% of the 540 free pixels is 5, plus half the text makes 55. At y = 100, 460 plus
    // three quarters of the line makes 475.
    int w, h, x, y;
    QPoint point;
  } cases[] = {
      {640, 480, 50, 50, {320, 245}},
      {640, 480, 1, 100, {55, 475}},
      {640, 480, 100, 1, {590, 19}},
      {200, 480, 100, 50, {150, 245}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextStampPoint(QSize(c.w, c.h), 100, 20, c.x, c.y), c.point) << c.x << "," << c.y;
  }
  // Text wider than the picture: 300 on 200.
  EXPECT_EQ(TextStampPoint(QSize(200, 100), 300, 20, 100, 50).x(), 50);
  // Half of the -100 free pixels plus half the text: -50 + 150 = 100.
  EXPECT_EQ(TextStampPoint(QSize(200, 100), 300, 20, 50, 50).x(), 100);
}

TEST(WatermarkPlacement, TextStyles) {
  struct {
    // Unknown or empty styles fall back to plain.
    const char* style;
    bool bold, italic;
  } cases[] = {{"0", false, false}, {"1", true, false}, {"2", false, true}, {"3", true, true},
               {"", false, false},  {"5", false, false}, {"x", false, false}};
  for (const auto& c : cases) {
    const TextStyle s = TextStyleOf(c.style);
    EXPECT_EQ(s.bold, c.bold) << c.style;
    EXPECT_EQ(s.italic, c.italic) << c.style;
  }
}
