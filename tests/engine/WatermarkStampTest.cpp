#include "engine/WatermarkStamp.h"

#include "platform/picture/Graphics.h"
#include "platform/picture/PictureSurface.h"
#include "support/ChildProcess.h"
#include "support/ImageFixtures.h"
#include "support/PngTiffFixtures.h"
#include "support/TempDir.h"

#include <QFile>
#include <sys/stat.h>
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

TEST(WatermarkStamp, PrepareNamesWhyThePictureCannotBeUsed) {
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
  const QString pipe = QString::fromStdString(dir.file("pipe.png"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

  struct {
    QString path;
    int percent;
    bool missing;
    const char* reason;  // a part of it
  } refused[] = {
      {QString(), 50, true, ""},
      {QString::fromStdString(dir.file("gone.png")), 50, true, ""},
      {QString("The photo for the image watermark does not exist."), 50, true, ""},
      {dir.qpath(), 50, false, "it is a folder"},
      {pipe, 50, false, "named pipe"},  // never waited on
      {"/dev/zero", 50, false, "not a file"},
      {notImage, 50, false, "not a JPEG, PNG, TIFF or PSD image"},
      {png, 100000, false, "too large: 30000 x 20000 pixels"},
  };
  ImageWatermarkSettings image = ImageAt(1, 1, false, 0);
  for (const auto& c : refused) {
    SCOPED_TRACE(c.path.toStdString());
    image.path = c.path;
    image.sizePercent = c.percent;
    const PreparedStamp prepared = PrepareWatermarkStamp(image, {});
    EXPECT_FALSE(prepared.stamp);
    EXPECT_EQ(prepared.missing, c.missing);
    EXPECT_TRUE(prepared.reason.contains(c.reason)) << prepared.reason.toStdString();
  }
  image.path = png;
  image.sizePercent = 50;
  const PreparedStamp prepared = PrepareWatermarkStamp(image, {});
  ASSERT_TRUE(prepared.stamp);
  EXPECT_EQ(prepared.stamp->ImageStampRect(QSize(100, 100)).size(), QSize(15, 10));
  // Switched off: the path is not looked at.
  image.enabled = false;
  image.path.clear();
  const PreparedStamp none = PrepareWatermarkStamp(image, {});
  ASSERT_TRUE(none.stamp);
  EXPECT_FALSE(none.stamp->HasImageStamp());
  EXPECT_FALSE(none.stamp->HasText());
}

TEST(WatermarkStamp, OnlyThePartShownIsMadeAndItIsTheWholeStampsPart) {
  // A transparent ramp larger than the outputs, at 80 %, with opacity: what a small output shows
  // of it is what a large output showing the whole stamp from its corner shows there.
  auto ramp = std::make_shared<Picture>(testsupport::RampImage(500, 400, true));
  ImageWatermarkSettings settings = ImageAt(1, 1, true, 60);
  settings.sizePercent = 80;
  auto large = Filled(400, 320, kWhite);
  WatermarkStamp(settings, ramp, {}).Apply(*large);
  auto expectShown = [&](const WatermarkStamp& stamp, QSize output, const std::string& where) {
    auto out = Filled(output.width(), output.height(), kWhite);
    stamp.Apply(*out);
    const QRect at = stamp.ImageStampRect(output);
    const QImage expected = large->Image().copy(QRect(-at.topLeft(), output));
    EXPECT_EQ(testsupport::LargestChannelDifference(out->Image(), expected), 0) << where;
  };
  struct {
    int x, y;
    QSize output;
  } places[] = {{1, 1, {200, 100}}, {100, 100, {200, 100}}, {50, 50, {120, 300}}, {100, 1, {300, 60}}};
  for (const auto& p : places) {
    settings.x = p.x;
    settings.y = p.y;
    expectShown(WatermarkStamp(settings, ramp, {}), p.output, std::to_string(p.x) + "," + std::to_string(p.y));
  }
  // One stamp for outputs of several sizes: the part made grows to what each shows.
  settings.x = settings.y = 100;
  const WatermarkStamp grown(settings, ramp, {});
  for (QSize output : {QSize(200, 100), QSize(100, 200), QSize(150, 150), QSize(400, 320)})
    expectShown(grown, output, "grown to " + std::to_string(output.width()) + " x " + std::to_string(output.height()));
}

TEST(WatermarkStamp, TheFileAsTheJobFoundItIsStampedWhateverBecomesOfItLater) {
  testsupport::TempDir dir;
  const QString path = QString::fromStdString(dir.file("mark.png"));
  auto write = [&](QRgb colour) {
    QImage mark(400, 200, QImage::Format_RGB32);  // a stamp of 200 x 100 at 50 %
    mark.fill(colour);
    ASSERT_TRUE(mark.save(path));
  };
  write(qRgb(255, 0, 0));
  ImageWatermarkSettings image = ImageAt(1, 1, false, 0);
  image.path = path;
  const PreparedStamp prepared = PrepareWatermarkStamp(image, {});
  ASSERT_TRUE(prepared.stamp);
  EXPECT_GT(prepared.heldBytes, 0);
  write(qRgb(0, 0, 255));
  auto first = Filled(100, 50, kWhite);
  prepared.stamp->Apply(*first);  // a part of the stamp made now, after the change
  ASSERT_TRUE(QFile::remove(path));
  auto second = Filled(300, 300, kWhite);  // the whole stamp shown, made after the removal
  prepared.stamp->Apply(*second);
  ExpectNear(At(*first, 99, 49), RGB(255, 0, 0), "first output");
  ExpectNear(At(*second, 0, 0), RGB(255, 0, 0), "second output's first pixel");
  ExpectNear(At(*second, 199, 99), RGB(255, 0, 0), "second output's last pixel");
  EXPECT_EQ(At(*second, 200, 100), kWhite);
}

// The part of an image stamp an output shows is held once, at its drawn size, and drawn from as it
// is: a transparent watermark as large as the output, made and stamped in a child, takes what the
// budget counts for it beside the output, not the three copies once made on the way (an 8000 x
// 8000 watermark on an 8000 x 6000 output added 610 MB, 2.4 times the stamp's 256 MB). Opaque or
// transparent, at full opacity or not.
TEST(WatermarkStamp, TheImageStampIsHeldOnceAtItsDrawnSize) {
  testsupport::TempDir dir;
  const QString opaque = QString::fromStdString(dir.file("opaque.jpg"));
  const QString transparent = QString::fromStdString(dir.file("transparent.png"));
  testsupport::WriteJpeg(opaque, testsupport::QuadrantImage(3000, 3000));
  testsupport::WritePng(transparent, testsupport::HalfTransparentImage(3000, 3000, 0xff2050a0, 0x6080f020));
  const QSize output(3000, 2250);
  const int64_t outputBytes = 4 * int64_t(output.width()) * output.height();
  for (const QString& path : {opaque, transparent})
    for (bool opacityOn : {false, true}) {
      SCOPED_TRACE(path.toStdString() + (opacityOn ? " at 60 %" : ""));
      ImageWatermarkSettings image = ImageAt(50, 50, opacityOn, 60);
      image.path = path;
      image.sizePercent = 100;
      const PreparedStamp prepared = PrepareWatermarkStamp(image, {});
      ASSERT_TRUE(prepared.stamp);
      const WatermarkStamp& stamp = *prepared.stamp;
      const testsupport::ChildCost cost = testsupport::MeasuredInChild([&] {
        const PicturePtr out = Filled(output.width(), output.height(), kWhite);
        stamp.Apply(*out);
        return std::to_string(stamp.HeldBytes());
      });
      ASSERT_TRUE(cost.finished);
      EXPECT_EQ(cost.answer, std::to_string(outputBytes)) << "held: the part shown";
      const int64_t counted = stamp.ImageStampBytes(output);
      EXPECT_GE(counted, outputBytes);
      // Beside Qt's and the decoders' own, a few megabytes.
      EXPECT_LE(cost.memoryGrowth, testsupport::MemoryBound(outputBytes + counted + (6 << 20)));
    }
}
