// The watermark page's previews as numbers: the position line and the thumbnail's size.
#include "ui/prefs/editors/WatermarkPreview.h"

#include <gtest/gtest.h>

using namespace prefedit;

// The expected numbers follow x1 = 408 + 0.66 v and y = 117 + 0.96 v: 99 gives 473.34 and 212.04,
// so 473 and 212.
TEST(WatermarkPreview, WhereThePositionLineStands) {
  struct Case {
    int32_t v;
    int32_t x1, x2, y;
  };
  // Fractions are dropped: 1 gives 408.66, 437.66 and 117.96.
  for (const Case& c : {Case{100, 474, 503, 213}, Case{50, 441, 470, 165}, Case{1, 408, 437, 117},
                        Case{99, 473, 502, 212}, Case{2, 409, 438, 118}}) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(PositionLineX(c.v).x1, c.x1);
    EXPECT_EQ(PositionLineX(c.v).x2, c.x2);
    EXPECT_EQ(PositionLineY(c.v), c.y);
  }
  // 29 pixels long, and inside the placard (x 406..506, y 115..215), over the whole range.
  for (int32_t v = 1; v <= 100; ++v) {
    SCOPED_TRACE(v);
    const LineSpan span = PositionLineX(v);
    EXPECT_EQ(span.x2 - span.x1, 29);
    EXPECT_GE(span.x1, 406);
    EXPECT_LE(span.x2, 506);
    EXPECT_GE(PositionLineY(v), 115);
    EXPECT_LE(PositionLineY(v), 215);
  }
}

TEST(WatermarkPreview, TheThumbnailsSize) {
  struct Case {
    int32_t w, h;
    QSize expected;
  };
  // The longer side comes down to 90 and the other follows, rounded: 1200 by 900 gives 67.5, so
  // 68, and 91 by 50 gives 49.45, so 49. Smaller pictures are not enlarged, and a side never falls
  // below 1, as 0.36 would for 1000 by 4. In the INT32_MAX row, 90 times a side no longer fits 32
  // bits.
  for (const Case& c : {Case{1500, 1000, {90, 60}}, Case{1000, 1500, {60, 90}}, Case{91, 50, {90, 49}},
                        Case{50, 91, {49, 90}}, Case{120, 120, {90, 90}}, Case{40, 30, {40, 30}},
                        Case{90, 90, {90, 90}}, Case{1200, 900, {90, 68}}, Case{900, 1200, {68, 90}},
                        Case{1000, 4, {90, 1}}, Case{4, 1000, {1, 90}}, Case{1, 1, {1, 1}},
                        Case{INT32_MAX, INT32_MAX - 1, {90, 90}}}) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    EXPECT_EQ(ThumbnailSize(c.w, c.h), c.expected);
  }
}
