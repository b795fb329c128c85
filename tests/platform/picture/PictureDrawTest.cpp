// Drawing pictures into pictures: placement, clipping, masks and scaled drawing quality.
#include "platform/Exceptions.h"
#include "platform/picture/Graphics.h"
#include "platform/picture/Picture.h"
#include "support/ImageFixtures.h"
#include "support/ProcessorTime.h"

#include <QPainter>
#include <gtest/gtest.h>

using testsupport::Near;
using testsupport::SolidPicture;

namespace {

PicturePtr fromImage(const QImage& image) { return std::make_shared<Picture>(image); }

}  // namespace

TEST(PictureDraw, OwnSizeDrawIsPlacedAndClipped) {
  PicturePtr target = NewPicture(10, 10);
  // The 4 x 4 source covers columns 8 to 11 and rows -2 to 1, so only columns 8 and 9 of rows 0
  // and 1 land on the target. The probes sit just inside and just outside that corner.
  target->Graphics().DrawPicture(SolidPicture(4, 4, RGB(255, 0, 0)), 8, -2);
  const QImage& t = target->Image();
  EXPECT_EQ(t.pixel(8, 0), qRgb(255, 0, 0));
  EXPECT_EQ(t.pixel(9, 1), qRgb(255, 0, 0));
  EXPECT_EQ(t.pixel(9, 2), qRgb(255, 255, 255));
  EXPECT_EQ(t.pixel(7, 0), qRgb(255, 255, 255));
  EXPECT_THROW(target->Graphics().DrawPicture(PicturePtr(), 0, 0), NilObjectException);
}

TEST(PictureDraw, MaskBlendsAsTheStampIsBuilt) {
  // The watermark stamp: colours drawn opaque, the picture's own mask, then a white layer of
  // opacity 1 - 153/255 over the mask: the stamp ends 60 percent opaque.
  PicturePtr p = SolidPicture(6, 4, RGB(255, 0, 0));
  PicturePtr a = NewPicture(6, 4);
  a->Graphics().DrawPicture(p, 0, 0, 6, 4, 0, 0, 6, 4);
  a->Mask()->Graphics().DrawPicture(p->Mask(), 0, 0, 6, 4, 0, 0, 6, 4);
  PicturePtr m = NewPicture(6, 4);
  // m takes its copy of the mask before the next lines paint that mask black. The other way round,
  // the opacity carried over from p would be lost.
  m->Graphics().DrawPicture(a->Mask(), 0, 0);
  a->Mask()->Graphics().ForeColor = RGB(0, 0, 0);
  a->Mask()->Graphics().FillRect(0, 0, 6, 4);
  PicturePtr c = NewPicture(6, 4);
  // With its mask now black, a is fully opaque, so c receives the bare colours while their opacity
  // travels separately in m.
  c->Graphics().DrawPicture(a, 0, 0);
  PicturePtr l = NewPicture(6, 4);
  l->Graphics().ForeColor = RGB(255, 255, 255);
  l->Graphics().FillRect(0, 0, 6, 4);
  // Mask levels run from 0, opaque, to 255, clear: 153 leaves the white layer an opacity of
  // 102/255, or 0.4.
  l->Mask()->Graphics().ForeColor = RGB(153, 153, 153);
  l->Mask()->Graphics().FillRect(0, 0, 6, 4);
  PicturePtr stamp = NewPicture(6, 4);
  stamp->Graphics().DrawPicture(c, 0, 0);
  stamp->Mask()->Graphics().DrawPicture(m, 0, 0);
  // The order counts: m lays the base and l blends over it. White at 0.4 over black gives 0.4 *
  // 255 = 102, and a mask level of 102 means an opacity of 153/255, or 0.6.
  stamp->Mask()->Graphics().DrawPicture(l, 0, 0);

  EXPECT_TRUE(Near(stamp->Mask()->Image().pixel(3, 2), qRgb(102, 102, 102), 1));
  PicturePtr output = SolidPicture(10, 10, RGB(0, 0, 0));
  output->Graphics().DrawPicture(stamp, 2, 3);
  // Red at 0.6 over black: 0.6 * 255 = 153.
  EXPECT_TRUE(Near(output->Image().pixel(4, 4), qRgb(153, 0, 0), 1));
  EXPECT_EQ(output->Image().pixel(1, 4), qRgb(0, 0, 0));
  // Scaled, the mask still applies.
  PicturePtr scaled = SolidPicture(20, 20, RGB(0, 0, 255));
  scaled->Graphics().DrawPicture(stamp, 0, 0, 20, 20, 0, 0, 6, 4);
  // The remaining 0.4 of the blue ground shows as 102 beside the same 153 of red.
  EXPECT_TRUE(Near(scaled->Image().pixel(10, 10), qRgb(153, 0, 102), 2));
}

TEST(PictureDraw, SourceRectangleBeyondThePictureLeavesTheTargetAlone) {
  // A crop window reaching 200 pixels past a 1200 x 1600 source on both sides.
  PicturePtr source = SolidPicture(1200, 1600, RGB(0, 128, 0));
  PicturePtr target = NewPicture(500, 500);
  // The window runs from -200 to 1400, at 1600 / 500 = 3.2 source pixels per target pixel. The
  // source ends at column 1200, which is (1200 + 200) / 3.2 = 437.5 in the target. Columns 62 and
  // 437 are only half covered, so the probes skip them.
  target->Graphics().DrawPicture(source, 0, 0, 500, 500, -200, 0, 1600, 1600);
  const QImage& t = target->Image();
  // 200 source pixels are 62.5 target pixels.
  EXPECT_EQ(t.pixel(61, 250), qRgb(255, 255, 255));
  EXPECT_TRUE(Near(t.pixel(63, 250), qRgb(0, 128, 0), 1));
  EXPECT_TRUE(Near(t.pixel(436, 250), qRgb(0, 128, 0), 1));
  EXPECT_EQ(t.pixel(438, 250), qRgb(255, 255, 255));
}

TEST(PictureDraw, ReductionsAverageInsteadOfAliasing) {
  struct Case {
    int size, cell, target, tolerance;
  };
  // The 800 pixel boards shrink by exactly 8. The others shrink by 3.33 and about 8.55, so target
  // pixels meet the cells at shifting offsets and the tolerance is wider.
  for (const Case c : {Case{800, 1, 100, 2}, Case{800, 2, 100, 2}, Case{999, 1, 300, 8},
                       Case{1000, 3, 117, 12}}) {
    SCOPED_TRACE(testing::Message() << c.size << " cell " << c.cell << " -> " << c.target);
    PicturePtr board = fromImage(testsupport::Checkerboard(c.size, c.size, c.cell));
    PicturePtr small = NewPicture(c.target, c.target);
    small->Graphics().DrawPicture(board, 0, 0, c.target, c.target, 0, 0, c.size, c.size);
    // Largest distance of a target pixel from the mean level 128, read from red alone. A reduction
    // that picked single source pixels would return the cells' own levels instead of their mean.
    int worst = 0;
    for (int y = 0; y < c.target; ++y)
      for (int x = 0; x < c.target; ++x)
        worst = std::max(worst, std::abs(qRed(small->Image().pixel(x, y)) - 128));
    EXPECT_LE(worst, c.tolerance);
  }
}

TEST(PictureDraw, ScalingKeepsFlatAreasAndTheLayout) {
  PicturePtr quads = fromImage(testsupport::QuadrantImage(4000, 3000));
  // The cases are a whole reduction by 4, one with a fractional step across, an enlargement by
  // 1.25, and a change of proportions: 6.25 across but 3.33 down.
  for (QSize size : {QSize(1000, 750), QSize(333, 250), QSize(5000, 3750), QSize(640, 900)}) {
    SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
    PicturePtr out = NewPicture(size.width(), size.height());
    out->Graphics().DrawPicture(quads, 0, 0, size.width(), size.height(), 0, 0, 4000, 3000);
    const auto q = testsupport::QuadrantsOf(out->Image());
    EXPECT_EQ(q.topLeft, testsupport::kTopLeft);
    EXPECT_EQ(q.topRight, testsupport::kTopRight);
    EXPECT_EQ(q.bottomLeft, testsupport::kBottomLeft);
    EXPECT_EQ(q.bottomRight, testsupport::kBottomRight);
    // Corners: the filter renormalises at the edges, so no darkening there.
    EXPECT_EQ(out->Image().pixel(0, 0), testsupport::kTopLeft);
    EXPECT_EQ(out->Image().pixel(size.width() - 1, size.height() - 1), testsupport::kBottomRight);
  }
}

TEST(PictureDraw, EnlargingASinglePixelFillsTheTarget) {
  PicturePtr dot = SolidPicture(1, 1, RGB(10, 200, 30));
  PicturePtr out = NewPicture(7, 5);
  // Here the target's border and the source's border are everywhere close, so weight lost outside
  // the source would fade the colour towards the white ground. The comparison is therefore exact.
  out->Graphics().DrawPicture(dot, 0, 0, 7, 5, 0, 0, 1, 1);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) ASSERT_EQ(out->Image().pixel(x, y), qRgb(10, 200, 30));
}

TEST(PictureDraw, DrawingAPictureIntoItself) {
  PicturePtr p = fromImage(testsupport::QuadrantImage(100, 100));
  // Source and target overlap: the whole picture is reduced into its own top left quarter. Target
  // pixel (37, 37) stands for source pixels around (75, 75), so it turns from the top left to the
  // bottom right colour, while (75, 75) itself lies outside the target and stays.
  p->Graphics().DrawPicture(p, 0, 0, 50, 50, 0, 0, 100, 100);
  EXPECT_EQ(p->Image().pixel(12, 12), testsupport::kTopLeft);
  EXPECT_EQ(p->Image().pixel(37, 37), testsupport::kBottomRight);
  EXPECT_EQ(p->Image().pixel(75, 75), testsupport::kBottomRight);
}

// Beside Qt's smooth scaling of the same picture to the same size, in the same run: 0.7 to 1.3
// times its cost here (26 to 40 ms against 22 to 52, on one core alone or shared with two busy
// loops), whatever the machine's speed and load. The bound catches a resampler grown ten times
// slower.
TEST(PictureDraw, TwelveMegapixelReductionCostsLittleMoreThanQtsScaling) {
  PicturePtr big = fromImage(testsupport::QuadrantImage(4000, 3000));
  PicturePtr out = NewPicture(1155, 866);
  const double ours = testsupport::LeastProcessorSeconds(3, [&] {
    out->Graphics().DrawPicture(big, 0, 0, 1155, 866, 0, 0, 4000, 3000);
  });
  QImage scaled;
  const double qt = testsupport::LeastProcessorSeconds(3, [&] {
    scaled = big->Image().scaled(1155, 866, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  });
  EXPECT_EQ(scaled.size(), QSize(1155, 866));
  RecordProperty("milliseconds", int(ours * 1000));
  // A factor of 5 leaves room above the 1.3 measured, yet a tenfold slowdown of even the best
  // ratio, 0.7, gives 7 and fails.
  EXPECT_TRUE(testsupport::AtMostTimesTheReference(ours, qt, 5));
}

TEST(PictureDraw, GraphicsOverAPainter) {
  QImage cell(30, 12, QImage::Format_RGB32);
  cell.fill(Qt::black);
  {
    // The inner block ends the painter before the pixels of cell are read below; g is declared
    // after the painter it draws through and so is destroyed first.
    QPainter painter(&cell);
    Graphics g(painter, 30, 12);
    EXPECT_EQ(g.Width(), 30);
    EXPECT_EQ(g.Height(), 12);
    g.ForeColor = RGB(210, 240, 210);
    g.FillRect(0, 0, g.Width(), g.Height());
    g.DrawPicture(SolidPicture(2, 2, RGB(255, 0, 0)), 0, 0, 10, 12, 0, 0, 2, 2);
  }
  EXPECT_EQ(cell.pixel(29, 11), qRgb(210, 240, 210));
  EXPECT_EQ(cell.pixel(5, 6), qRgb(255, 0, 0));
}
