#include "engine/WatermarkStamp.h"

#include "platform/Graphics.h"
#include "platform/PictureSurface.h"
#include "support/TempDir.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace engine;

namespace {

PicturePtr Filled(int w, int h, Color c) {
  auto p = NewPicture(w, h);
  p->Graphics().ForeColor = c;
  p->Graphics().FillRect(0, 0, w, h);
  return p;
}

Color At(const Picture& p, int x, int y) { return const_cast<Picture&>(p).RGBSurface().Pixel(x, y); }

void ExpectNear(Color actual, Color expected, const std::string& where) {
  EXPECT_NEAR(actual.Red, expected.Red, 1) << where;
  EXPECT_NEAR(actual.Green, expected.Green, 1) << where;
  EXPECT_NEAR(actual.Blue, expected.Blue, 1) << where;
}

// The smallest rectangle holding every pixel that is not white.
QRect InkBox(const Picture& p) {
  QRect box;
  for (int y = 0; y < p.Height(); ++y)
    for (int x = 0; x < p.Width(); ++x)
      if (At(p, x, y) != RGB(255, 255, 255)) box |= QRect(x, y, 1, 1);
  return box;
}

ImageWatermarkSettings ImageAt(int x, int y, bool opacityOn, int opacity) {
  ImageWatermarkSettings s;
  s.enabled = true;
  s.sizePercent = 50;
  s.opacityOn = opacityOn;
  s.opacity = opacity;
  s.x = x;
  s.y = y;
  return s;
}

TextWatermarkSettings Text(const QString& text, const QString& font, int size) {
  TextWatermarkSettings t;
  t.enabled = true;
  t.text = text;
  t.font = font;
  t.size = size;
  t.x = 50;
  t.y = 50;
  return t;
}

const Color kWhite(255, 255, 255);

}  // namespace

TEST(WatermarkStamp, ImageStampPlacedAndBlended) {
  // A 40 x 20 red watermark at 50%: a 20 x 10 stamp on a 200 x 100 output.
  auto red = Filled(40, 20, RGB(255, 0, 0));
  struct {
    int position;
    QPoint topLeft;
  } places[] = {{1, {0, 0}}, {50, {90, 45}}, {100, {180, 90}}};
  struct {
    bool opacityOn;
    int opacity;
    Color ink;
  } blends[] = {{false, 60, RGB(255, 0, 0)}, {true, 60, RGB(255, 102, 102)},  // alpha 153
                {true, 99, RGB(255, 3, 3)}};
  for (const auto& place : places) {
    for (const auto& blend : blends) {
      const std::string where =
          "position " + std::to_string(place.position) + " opacity " + std::to_string(blend.opacity);
      WatermarkStamp stamp(ImageAt(place.position, place.position, blend.opacityOn, blend.opacity),
                           red, {});
      auto out = Filled(200, 100, kWhite);
      stamp.Apply(*out);
      const QPoint tl = place.topLeft;
      EXPECT_EQ(stamp.ImageStampRect(QSize(200, 100)), QRect(tl, QSize(20, 10))) << where;
      EXPECT_EQ(InkBox(*out), QRect(tl, QSize(20, 10))) << where;
      ExpectNear(At(*out, tl.x(), tl.y()), blend.ink, where);
      ExpectNear(At(*out, tl.x() + 19, tl.y() + 9), blend.ink, where);
    }
  }
}

TEST(WatermarkStamp, ImageStampKeepsThePicturesTransparency) {
  QImage half(40, 20, QImage::Format_ARGB32);
  half.fill(qRgba(0, 0, 255, 255));
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) half.setPixel(x, y, qRgba(0, 0, 255, 0));
  auto watermark = std::make_shared<Picture>(half);
  auto settings = ImageAt(1, 1, true, 60);
  settings.sizePercent = 100;
  WatermarkStamp stamp(settings, watermark, {});
  auto out = Filled(100, 50, kWhite);
  stamp.Apply(*out);
  EXPECT_EQ(At(*out, 5, 10), kWhite);                              // transparent half
  ExpectNear(At(*out, 30, 10), RGB(102, 102, 255), "opaque half");  // 60% blue
}

TEST(WatermarkStamp, ImageStampOnTurnedOutput) {
  // The placement uses the output's own sides: a turned picture is higher than wide.
  WatermarkStamp stamp(ImageAt(100, 100, false, 0), Filled(40, 20, RGB(0, 0, 0)), {});
  EXPECT_EQ(stamp.ImageStampRect(QSize(100, 200)).topLeft(), QPoint(80, 190));
}

TEST(WatermarkStamp, TextIsSizedInPixelsWhateverTheResolution) {
  WatermarkStamp stamp({}, nullptr, Text("Hello", "", 40));
  QRect boxes[2];
  int i = 0;
  for (int dpi : {72, 300}) {
    auto out = Filled(400, 200, kWhite);
    out->HorizontalResolution = dpi;
    out->VerticalResolution = dpi;
    out->Image().setDotsPerMeterX(qRound(dpi / 0.0254));
    out->Image().setDotsPerMeterY(qRound(dpi / 0.0254));
    stamp.Apply(*out);
    boxes[i++] = InkBox(*out);
  }
  EXPECT_FALSE(boxes[0].isEmpty());
  EXPECT_EQ(boxes[0], boxes[1]);
  // Capital letters of a 40-pixel font are about 30 pixels high.
  EXPECT_GT(boxes[0].height(), 20);
  EXPECT_LT(boxes[0].height(), 45);
  // Centred on the picture: x = 200, baseline a quarter line below the middle.
  EXPECT_NEAR(boxes[0].center().x(), 200, 3);
  EXPECT_EQ(stamp.TextPoint(QSize(400, 200)),
            QPoint(200, 100 + stamp.TextMeasure().height() / 4));
}

TEST(WatermarkStamp, MissingFontFallsBackToDefaultSans) {
  auto draw = [](const QString& font) {
    WatermarkStamp stamp({}, nullptr, Text("Pelbrix 123", font, 30));
    auto out = Filled(400, 100, kWhite);
    stamp.Apply(*out);
    return out->Image().copy();
  };
  const QImage fallback = draw("No Such Font Anywhere");
  EXPECT_EQ(fallback, draw(""));
  EXPECT_FALSE(InkBox(Picture(fallback)).isEmpty());
}

TEST(WatermarkStamp, TextOpacityAndColour) {
  auto darkest = [](int opacity, bool on) {
    auto t = Text("M", "", 100);
    t.style = "1";
    t.color = RGB(0, 0, 0);
    t.opacityOn = on;
    t.opacity = opacity;
    WatermarkStamp stamp({}, nullptr, t);
    auto out = Filled(200, 200, kWhite);
    stamp.Apply(*out);
    int lowest = 255;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) lowest = std::min<int>(lowest, At(*out, x, y).Red);
    return lowest;
  };
  EXPECT_NEAR(darkest(60, true), 102, 2);
  EXPECT_EQ(darkest(60, false), 0);
}

TEST(WatermarkStamp, TextOverImageStamp) {
  auto t = Text("I", "", 60);
  t.color = RGB(0, 255, 0);
  WatermarkStamp stamp(ImageAt(50, 50, false, 0), Filled(400, 200, RGB(255, 0, 0)), t);
  auto out = Filled(200, 100, kWhite);
  stamp.Apply(*out);
  int green = 0;
  for (int x = 0; x < 200; ++x) green += At(*out, x, 45) == RGB(0, 255, 0);
  EXPECT_GT(green, 0);
}

TEST(WatermarkStamp, PrepareChecksThePictureFile) {
  testsupport::TempDir dir;
  const QString png = QString::fromStdString(dir.file("mark.png"));
  QImage mark(30, 20, QImage::Format_RGB32);
  mark.fill(Qt::red);
  ASSERT_TRUE(mark.save(png));
  const QString notImage = QString::fromStdString(dir.file("notes.png"));
  QFile f(notImage);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a picture");
  f.close();

  ImageWatermarkSettings image = ImageAt(1, 1, false, 0);
  for (const QString& missing :
       {QString(), QString::fromStdString(dir.file("gone.png")), dir.qpath(), notImage,
        QString("The photo for the image watermark does not exist.")}) {
    image.path = missing;
    EXPECT_FALSE(PrepareWatermarkStamp(image, {})) << missing.toStdString();
  }
  image.path = png;
  auto stamp = PrepareWatermarkStamp(image, {});
  ASSERT_TRUE(stamp);
  EXPECT_EQ(stamp->ImageStampRect(QSize(100, 100)).size(), QSize(15, 10));
  // Switched off: the path is not looked at.
  image.enabled = false;
  image.path.clear();
  auto none = PrepareWatermarkStamp(image, {});
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->HasImageStamp());
  EXPECT_FALSE(none->HasText());
}
