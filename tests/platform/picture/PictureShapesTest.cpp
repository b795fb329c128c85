// Text and shapes: measuring, drawing, turning and opacity.
#include "platform/Exceptions.h"
#include "platform/picture/Graphics.h"
#include "platform/picture/Picture.h"
#include "platform/picture/Shapes.h"
#include "support/ImageFixtures.h"

#include <QTransform>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

using testsupport::Near;

namespace {

// Bounding box of the pixels darker than the white ground, and the darkest level found.
struct Ink {
  QRect box;
  int darkest = 255;
};

Ink inkOf(const QImage& image) {
  Ink ink;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const int level = qGray(image.pixel(x, y));
      if (level < 200) ink.box |= QRect(x, y, 1, 1);
      ink.darkest = std::min(ink.darkest, level);
    }
  return ink;
}

}  // namespace

TEST(PictureText, MeasuresInPixelsOfTheChosenStyle) {
  PicturePtr p = NewPicture(1, 1, 1);
  Graphics& g = p->Graphics();
  g.TextFont = "DejaVu Sans";
  g.TextSize = 20;
  const double plain = g.StringWidth("Watermark 2024");
  EXPECT_GT(plain, 100);
  g.Bold = true;
  EXPECT_GT(g.StringWidth("Watermark 2024"), plain);
  g.Bold = false;
  g.TextSize = 40;
  EXPECT_NEAR(g.StringWidth("Watermark 2024"), 2 * plain, 4);
  // The picture's resolution does not change the size of text.
  p->HorizontalResolution = p->VerticalResolution = 300;
  EXPECT_NEAR(p->Graphics().StringWidth("Watermark 2024"), 2 * plain, 4);
}

TEST(PictureText, StringHeightCountsWrappedLines) {
  PicturePtr p = NewPicture(1, 1, 1);
  Graphics& g = p->Graphics();
  g.TextSize = 24;
  const int line = g.TextHeight();
  EXPECT_GE(line, 24);
  EXPECT_LE(line, 36);
  EXPECT_EQ(g.StringHeight("X", 1), line);  // one word never breaks
  EXPECT_EQ(g.StringHeight("one two three", 1), 3 * line);
  EXPECT_EQ(g.StringHeight("one two three", 0), line);
  EXPECT_EQ(g.StringHeight("", 0), line);
}

TEST(PictureText, UnknownFontFallsBackToTheDefaultSans) {
  PicturePtr p = NewPicture(1, 1, 1);
  Graphics& g = p->Graphics();
  g.TextSize = 30;
  g.TextFont = DefaultSansFamily();
  const double fallback = g.StringWidth("Fallback text");
  for (const char* name : {"No Such Font 4711", "", "System", "Lucida Grande"}) {
    g.TextFont = name;
    EXPECT_DOUBLE_EQ(g.StringWidth("Fallback text"), fallback) << name;
  }
}

TEST(PictureText, DrawStringStandsOnItsBaseline) {
  PicturePtr p = NewPicture(200, 100);
  Graphics& g = p->Graphics();
  g.TextSize = 40;
  g.ForeColor = RGB(0, 0, 0);
  g.DrawString("HH", 20, 70);
  const Ink ink = inkOf(p->Image());
  ASSERT_FALSE(ink.box.isEmpty());
  EXPECT_NEAR(ink.box.bottom(), 69, 1);
  EXPECT_NEAR(ink.box.left(), 23, 3);
  EXPECT_NEAR(ink.box.height(), g.TextAscent() * 0.75, 6);  // cap height
}

TEST(PictureShapes, StringShapeIsCentredOnItsBaselineAndTurnsClockwise) {
  StringShape text;
  text.Text = "HHHH";
  text.TextSize = 40;
  text.FillColor = RGB(0, 0, 0);

  PicturePtr straight = NewPicture(400, 400);
  straight->Graphics().DrawObject(text, 200, 200);
  const Ink flat = inkOf(straight->Image());
  EXPECT_NEAR(flat.box.center().x(), 200, 3);
  EXPECT_NEAR(flat.box.bottom(), 199, 1);
  EXPECT_GT(flat.box.width(), 2 * flat.box.height());
  EXPECT_LT(flat.darkest, 20);

  // A quarter turn clockwise: what stood above the baseline now lies to its right.
  text.Rotation = std::numbers::pi / 2;
  PicturePtr turned = NewPicture(400, 400);
  turned->Graphics().DrawObject(text, 200, 200);
  const Ink up = inkOf(turned->Image());
  EXPECT_GT(up.box.height(), 2 * up.box.width());
  EXPECT_NEAR(up.box.center().y(), 200, 3);
  EXPECT_GE(up.box.left(), 199);
  EXPECT_NEAR(up.box.width(), flat.box.height(), 2);
}

TEST(PictureShapes, FillIsOpacityInPercent) {
  StringShape text;
  text.Text = "HHHH";
  text.TextSize = 60;
  text.FillColor = RGB(0, 0, 0);
  text.Fill = 40;
  PicturePtr p = NewPicture(400, 200);
  p->Graphics().DrawObject(text, 200, 150);
  EXPECT_NEAR(inkOf(p->Image()).darkest, 153, 3);  // 40 % black over white

  PixmapShape picture(NewPicture(10, 10));
  picture.Image->Graphics().ForeColor = RGB(0, 0, 0);
  picture.Image->Graphics().FillRect(0, 0, 10, 10);
  picture.Fill = 50;
  PicturePtr q = NewPicture(20, 20);
  q->Graphics().DrawObject(picture, 10, 10);
  EXPECT_TRUE(Near(q->Image().pixel(10, 10), qRgb(128, 128, 128), 1));
}

TEST(PictureShapes, QuarterTurnsOfAPictureAreExact) {
  // The output picture turned onto its canvas as the job does it: the angle is the turn value
  // times a factor a little below pi/4, and the drawing point is the canvas centre less one
  // pixel on each axis the turn reverses.
  const QImage source = testsupport::QuadrantImage(640, 480);
  struct Case {
    int turn, canvasW, canvasH, x, y, degrees;
  };
  for (const Case c : {Case{2, 480, 640, 239, 320, 90}, Case{4, 640, 480, 319, 239, 180},
                       Case{6, 480, 640, 240, 319, 270}}) {
    SCOPED_TRACE(c.turn);
    PixmapShape shape(std::make_shared<Picture>(source));
    shape.Rotation = c.turn * 0.7853978825673086;
    PicturePtr canvas = NewPicture(c.canvasW, c.canvasH);
    canvas->Graphics().DrawObject(shape, c.x, c.y);
    EXPECT_EQ(canvas->Image(), source.transformed(QTransform().rotate(c.degrees)));
  }
}

TEST(PictureShapes, OtherAnglesTurnClockwiseAboutTheCentre) {
  PixmapShape bar(NewPicture(100, 10));
  bar.Image->Graphics().ForeColor = RGB(255, 0, 0);
  bar.Image->Graphics().FillRect(0, 0, 100, 10);
  bar.Rotation = std::numbers::pi / 6;  // 30 degrees
  PicturePtr p = NewPicture(200, 200);
  p->Graphics().DrawObject(bar, 100, 100);
  const QImage& img = p->Image();
  EXPECT_TRUE(Near(img.pixel(100, 100), qRgb(255, 0, 0), 2));
  // 40 pixels right of the centre along the bar ends up 20 pixels lower.
  EXPECT_TRUE(Near(img.pixel(135, 120), qRgb(255, 0, 0), 2));
  EXPECT_EQ(img.pixel(135, 80), qRgb(255, 255, 255));
  EXPECT_EQ(img.pixel(65, 80), img.pixel(135, 120));  // symmetric about the centre
  EXPECT_THROW(p->Graphics().DrawObject(PixmapShape(nullptr), 0, 0), NilObjectException);
}
