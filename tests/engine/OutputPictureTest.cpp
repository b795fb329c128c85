/*
 * Draws small synthetic pictures, passes them through rendering, cropping, turning and resolution
 * setting, and reads single pixels back. Pattern serves the checks that must match pixel for
 * pixel, since a shift or mirror changes the colour found. TwoHalves serves the scaling checks,
 * which probe well away from the seam where smoothing could mix colours.
 */
#include "engine/OutputPicture.h"

#include "platform/picture/Graphics.h"
#include "platform/picture/PictureSurface.h"

#include "tests/engine/TargetSizes.h"

#include <gtest/gtest.h>

using namespace engine;
using enginetest::Cropped;
using enginetest::Plain;

namespace {

// A picture whose every pixel has its own colour, so turns and copies can be checked exactly.
PicturePtr Pattern(int w, int h) {
  auto p = NewPicture(w, h);
  // Colours stay distinct only while coordinates are at most 25, as 26 * 10 no longer fits a
  // channel. The largest pattern here, 20 by 16, reaches 190 and 150.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p->RGBSurface().SetPixel(x, y, RGB(x * 10, y * 10, 200));
  return p;
}

PicturePtr TwoHalves(int w, int h, Color left, Color right) {
  auto p = NewPicture(w, h);
  Graphics& g = p->Graphics();
  g.ForeColor = left;
  g.FillRect(0, 0, w / 2, h);
  g.ForeColor = right;
  // The right half takes the remainder, so an odd width leaves no unpainted column: 5 splits into
  // 2 and 3.
  g.FillRect(w / 2, 0, w - w / 2, h);
  return p;
}

Color At(const PicturePtr& p, int x, int y) { return p->RGBSurface().Pixel(x, y); }

const Color kRed(255, 0, 0), kBlue(0, 0, 255), kWhite(255, 255, 255);

}  // namespace

TEST(OutputPicture, WholeSourceScaledToTarget) {
  auto source = TwoHalves(400, 200, kRed, kBlue);
  // The seam moves from x = 200 to x = 32, so the probes at 20 and 44 lie clear of it on both
  // sides.
  auto out = RenderOutputPicture(*source, Plain(64, 48));  // squeezed, no border
  ASSERT_TRUE(out);
  EXPECT_EQ(out->Width(), 64);
  EXPECT_EQ(out->Height(), 48);
  EXPECT_EQ(At(out, 0, 0), kRed);
  EXPECT_EQ(At(out, 20, 47), kRed);
  EXPECT_EQ(At(out, 63, 0), kBlue);
  EXPECT_EQ(At(out, 44, 24), kBlue);
  // Enlarged.
  auto big = RenderOutputPicture(*source, Plain(800, 10));
  EXPECT_EQ(At(big, 100, 5), kRed);
  EXPECT_EQ(At(big, 700, 5), kBlue);
}

TEST(OutputPicture, DegenerateTargetGivesOnePixel) {
  auto source = TwoHalves(40, 20, kRed, kRed);
  // Zero and negative sides are both raised to 1.
  auto out = RenderOutputPicture(*source, Plain(0, -5));
  ASSERT_TRUE(out);
  EXPECT_EQ(out->Width(), 1);
  EXPECT_EQ(out->Height(), 1);
  EXPECT_EQ(At(out, 0, 0), kRed);
  // Too large to hold in memory: no picture, and no crash.
  EXPECT_FALSE(RenderOutputPicture(*source, Plain(65535, 65535)));
}

TEST(OutputPicture, CropWindowCopiedPixelForPixelAtFactorZero) {
  auto source = Pattern(20, 16);
  // Window 8 x 6 centred: origin (6, 5).
  EXPECT_EQ(CropOrigin(20, 16, {8, 6}), QPoint(6, 5));
  // Window and target have the same size, so no scaling takes place and each pixel must equal the
  // source pixel offset by the origin.
  auto out = RenderOutputPicture(*source, Cropped(8, 6, 8, 6));
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(At(out, x, y), At(source, x + 6, y + 5)) << x << "," << y;
}

TEST(OutputPicture, CropOrigins) {
  EXPECT_EQ(CropOrigin(1600, 1200, {1120, 839}), QPoint(240, 180));  // 180.5 drops its half
  EXPECT_EQ(CropOrigin(1200, 1600, {1600, 1600}), QPoint(-200, 0));
  // The difference, -2147483547, still fits in an int; halving it drops the fraction towards zero,
  // not downwards.
  EXPECT_EQ(CropOrigin(100, 100, {2147483647, 1}).x(), -1073741773);
}

TEST(OutputPicture, CropWindowBeyondTheSourceIsWhite) {
  // A square target from a portrait source at factor 100: the window is as wide as the source is
  // high, reaching an eighth of the output beyond the source on either side.
  auto source = TwoHalves(120, 160, kRed, kBlue);
  // The window starts at source x = -20 and is halved in size, so output columns 0 to 9 and 70 to
  // 79 are white and the colour seam lies at 40.
  auto out = RenderOutputPicture(*source, Cropped(80, 80, 160, 160));
  ASSERT_TRUE(out);
  EXPECT_EQ(At(out, 3, 40), kWhite);
  EXPECT_EQ(At(out, 76, 40), kWhite);
  EXPECT_EQ(At(out, 20, 40), kRed);
  EXPECT_EQ(At(out, 60, 40), kBlue);
}

TEST(OutputPicture, TransparentSourceOnWhite) {
  QImage clear(10, 10, QImage::Format_ARGB32);
  // Qt::transparent is black with zero alpha, so merely dropping the alpha would give black here.
  clear.fill(Qt::transparent);
  Picture source(clear);
  auto out = RenderOutputPicture(source, Plain(5, 5));
  EXPECT_EQ(At(out, 2, 2), kWhite);
}

TEST(OutputPicture, QuarterTurnsAreExact) {
  // Unequal sides make a turn with swapped dimensions show up.
  const int w = 5, h = 3;
  auto source = Pattern(w, h);
  struct {
    int code;
    int turnedW, turnedH;
    // Where source pixel (x, y) lands.
    QPoint (*to)(int x, int y);
  } cases[] = {
      {0, w, h, [](int x, int y) { return QPoint(x, y); }},
      {2, h, w, [](int x, int y) { return QPoint(h - 1 - y, x); }},
      {4, w, h, [](int x, int y) { return QPoint(w - 1 - x, h - 1 - y); }},
      {6, h, w, [](int x, int y) { return QPoint(y, w - 1 - x); }},
      // Codes without a turn of their own.
      {1, w, h, [](int x, int y) { return QPoint(x, y); }},
      {3, w, h, [](int x, int y) { return QPoint(x, y); }},
      {8, w, h, [](int x, int y) { return QPoint(x, y); }},
      {-2, w, h, [](int x, int y) { return QPoint(x, y); }},
  };
  // For code 2, source pixel (0, 0) lands at (2, 0), the top right corner of a 3 by 5 picture,
  // which is a clockwise quarter turn. Code 6 sends it to (0, 4), the bottom left.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    auto turned = RotateOutputPicture(source, c.code);
    // The size is asserted first so that the pixel reads below stay inside the turned picture.
    ASSERT_EQ(turned->Width(), c.turnedW);
    ASSERT_EQ(turned->Height(), c.turnedH);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const QPoint p = c.to(x, y);
        ASSERT_EQ(At(turned, p.x(), p.y()), At(source, x, y)) << x << "," << y;
      }
  }
  EXPECT_EQ(RotateOutputPicture(source, 0), source);  // the same picture
}

TEST(OutputPicture, Resolution) {
  auto p = NewPicture(4, 4);
  auto turned = RotateOutputPicture(p, 2);
  ApplyOutputResolution(*turned, 300);
  EXPECT_EQ(turned->HorizontalResolution, 300);
  EXPECT_EQ(turned->VerticalResolution, 300);
  ApplyOutputResolution(*p, 72);
  EXPECT_EQ(p->HorizontalResolution, 72);
  // Values are held within 1 to 65535, so 0 becomes 1 and the int maximum becomes 65535.
  ApplyOutputResolution(*p, 0);
  EXPECT_EQ(p->HorizontalResolution, 1);
  ApplyOutputResolution(*p, 2147483647);
  EXPECT_EQ(p->VerticalResolution, 65535);
}
