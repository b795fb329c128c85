// The text watermark as drawn: an ordinary text is the line Qt draws whole at the stamp's point,
// byte for byte; a text longer than Qt can lay out still stands where its width puts it.
#include "engine/TargetSize.h"
#include "engine/WatermarkPlacement.h"
#include "engine/WatermarkStamp.h"
#include "platform/picture/Graphics.h"
#include "platform/text/Text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

using namespace engine;

namespace {

PicturePtr Ground(QSize size) {
  PicturePtr picture = NewPicture(size.width(), size.height());
  picture->Image().fill(qRgb(250, 250, 240));
  return picture;
}

// The text drawn whole by Qt at the point the placement gives for its measure.
QImage WholeLine(const TextWatermarkSettings& t, QSize output) {
  const TextStyle style = TextStyleOf(t.style);
  const QFont font = ResolveFont(t.font, std::min(t.size, kMaxPictureSide), style.bold, style.italic);
  const QFontMetricsF metrics(font);
  const double width = metrics.horizontalAdvance(t.text);
  const QPoint at = TextStampPoint(output, ToInt32(width), int(std::lround(metrics.height())), t.x, t.y);
  PicturePtr picture = Ground(output);
  QPainter painter(&picture->Image());
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setOpacity(t.opacityOn ? t.opacity / 100.0 : 1.0);
  painter.setFont(font);
  painter.setPen(t.color.ToQColor());
  painter.translate(at);
  painter.drawText(QPointF(-width / 2.0, 0), t.text);
  painter.end();
  return picture->Image();
}

QRect InkBox(const QImage& image) {
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != qRgb(250, 250, 240)) box |= QRect(x, y, 1, 1);
  return box;
}

}  // namespace

TEST(WatermarkTextStamp, AnOrdinaryTextIsTheLineQtDrawsWholeByteForByte) {
  const char* texts[] = {"Hello", "© 2024 Pelbrix — All rights reserved", "Line one\nLine two\r\nthree", "",
                         "AVAWAY fi ffl Tj", "שלום עולם", "مرحبا بالعالم", "abc אבג 123 def", "水印テスト 🙂 e\u0301"};
  struct {
    const char* font;
    int size;
    const char* style;
    bool opacityOn;
    int opacity;
  } looks[] = {{"", 12, "0", false, 100},
               {"DejaVu Serif", 24, "1", true, 60},
               {"No Such Font", 100, "3", true, 1},
               {"Liberation Mono", 6, "5", false, 100}};
  const QPoint places[] = {{1, 100}, {50, 50}, {100, 1}, {37, 63}};
  // A turned output is higher than wide; a small one is narrower than the text.
  const QSize outputs[] = {{640, 480}, {480, 640}, {90, 40}};
  for (const char* text : texts) {
    for (const auto& look : looks) {
      for (QPoint place : places) {
        TextWatermarkSettings t;
        t.enabled = true;
        t.text = QString::fromUtf8(text);
        t.font = look.font;
        t.size = look.size;
        t.style = look.style;
        t.opacityOn = look.opacityOn;
        t.opacity = look.opacity;
        t.color = Color(200, 30, 90);
        t.x = place.x();
        t.y = place.y();
        const WatermarkStamp stamp({}, nullptr, t);
        for (QSize output : outputs) {
          PicturePtr picture = Ground(output);
          stamp.Apply(*picture);
          ASSERT_EQ(picture->Image(), WholeLine(t, output))
              << text << " in " << look.size << " px at " << place.x() << "," << place.y() << " on "
              << output.width() << " x " << output.height();
        }
      }
    }
  }
}

TEST(WatermarkTextStamp, ATextWiderThanQtReachesStandsWhereItsWidthPutsIt) {
  // About 2^26 pixels of text; Qt's own measure of it wraps around below zero.
  const QString unit = "Watermark ";
  TextWatermarkSettings t;
  t.enabled = true;
  t.size = 100;
  t.x = 100;
  t.y = 50;
  const QFont font = ResolveFont("", t.size, false, false);
  const double unitWidth = QFontMetricsF(font).horizontalAdvance(unit + unit) / 2;
  t.text = unit.repeated(qsizetype((1 << 26) / unitWidth));
  const WatermarkStamp stamp({}, nullptr, t);
  EXPECT_NEAR(stamp.TextMeasure().width(), t.text.size() / unit.size() * unitWidth, 2e-6 * (1 << 26));
  // Its right end on the output's right edge (the last space blank), its ink across the output.
  PicturePtr picture = Ground(QSize(640, 200));
  stamp.Apply(*picture);
  const QRect ink = InkBox(picture->Image());
  EXPECT_EQ(ink.left(), 0);
  EXPECT_LE(ink.right(), 639 - QFontMetricsF(font).horizontalAdvance(' ') + 8);
  EXPECT_GE(ink.right(), 639 - QFontMetricsF(font).horizontalAdvance(' ') - 8);
  EXPECT_NEAR(ink.center().y(), 100 - QFontMetricsF(font).capHeight() / 2 + stamp.TextMeasure().height() / 4, 3);
}
