// A part of a picture drawn straight from the file's rows (the watermark's stamp, the preferences
// window's thumbnail) is the part of the whole picture read and then scaled: for the files whose
// rows need converting (CMYK and colour-profiled JPEGs) and for Photoshop files, whose rows are
// handed out like a PNG's.
#include "platform/formats/ImageReader.h"
#include "platform/picture/GraphicsResample.h"
#include "support/ColourFixtures.h"
#include "support/ImageFixtures.h"
#include "support/PngTiffFixtures.h"
#include "support/TempDir.h"

#include <QTransform>
#include <functional>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// What drawing `from` of the picture read whole (a JPEG at the smallest scale that gives
// minimum) onto `output` transparent pixels gives.
QImage WholeThenScaled(const QString& path, QSize minimum, const QRectF& from, QSize output) {
  const ImageReadResult read = ReadImageScaled(path, minimum.width(), minimum.height());
  if (!read.ok()) return QImage();
  QImage source = read.picture->ToImage();
  source.convertTo(source.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  const QRectF scaled(from.x() * read.scale + read.origin.x(), from.y() * read.scale + read.origin.y(),
                      from.width() * read.scale, from.height() * read.scale);
  const QRect whole(QPoint(0, 0), output);
  return resample::Scale(source, scaled, whole, whole).pixels;
}

}  // namespace

TEST(ImageRegion, APartDrawnFromTheRowsIsThePartOfTheWholePicture) {
  TempDir dir;
  const QImage opaque = RampImage(1200, 900, false), clear = RampImage(1200, 900, true);
  struct File {
    const char* name;
    std::function<void(const QString&)> write;
    int tolerance;  // a turned file: a mirrored weight may take a rounding remainder elsewhere
  } files[] = {
      {"cmyk.jpg", [&](const QString& p) { WriteJpeg(p, opaque, {.color = JpegColor::Cmyk}); }, 0},
      {"adobe.jpg", [&](const QString& p) {
         WriteJpeg(p, InAdobeRgb(opaque), {.iccProfile = AdobeRgbProfile()});
       }, 0},
      {"turned-cmyk.jpg", [&](const QString& p) {  // stored on its side, upright as the others
         WriteJpeg(p, opaque.transformed(QTransform().rotate(-90)), {.orientation = 6, .color = JpegColor::Cmyk});
       }, 2},
      {"rgb-rle.psd", [&](const QString& p) { WritePsd(p, opaque, {.rle = true}); }, 0},
      {"cmyk-alpha-16.psd", [&](const QString& p) {
         WritePsd(p, clear, {.depth = 16, .mode = PsdMode::Cmyk, .alpha = true});
       }, 0},
      {"grey.psb", [&](const QString& p) { WritePsd(p, opaque, {.mode = PsdMode::Gray, .rle = true, .version = 2}); }, 0},
      {"adobe-alpha.psd", [&](const QString& p) {
         WritePsd(p, InAdobeRgb(clear), {.rle = true, .alpha = true, .iccProfile = AdobeRgbProfile()});
       }, 0},
      {"printer-cmyk.jpg", [&](const QString& p) {
         WriteJpeg(p, opaque, {.color = JpegColor::Cmyk, .iccProfile = PrinterCmykProfile()});
       }, 0},
      {"printer-cmyk-alpha.psd", [&](const QString& p) {
         WritePsd(p, clear, {.mode = PsdMode::Cmyk, .alpha = true, .iccProfile = PrinterCmykProfile()});
       }, 0},
      {"grey-profile.jpg", [&](const QString& p) {
         WriteJpeg(p, opaque, {.color = JpegColor::Gray, .iccProfile = GreyProfile(1.0)});
       }, 0},
  };
  // A thumbnail of the whole picture, and a stamp's part at its own size and reduced.
  struct Part {
    QRectF from;
    QSize output;
  } parts[] = {{{0, 0, 1200, 900}, {90, 68}}, {{0, 0, 640, 480}, {640, 480}}, {{300, 250, 800, 600}, {400, 300}}};
  for (const File& file : files) {
    const QString path = dir.qpath() + "/" + file.name;
    file.write(path);
    const ImageInfo info = ReadImageInfo(path);
    ASSERT_TRUE(info.ok()) << info.error.toStdString();
    for (const Part& part : parts) {
      SCOPED_TRACE(std::string(file.name) + " onto " + std::to_string(part.output.width()));
      QString error;
      const QImage drawn = ReadImageRegion(path, part.output.width(), part.output.height(), part.from,
                                           part.output, error);
      ASSERT_FALSE(drawn.isNull()) << error.toStdString();
      const QImage expected = WholeThenScaled(path, part.output, part.from, part.output);
      EXPECT_EQ(drawn.hasAlphaChannel(), info.alpha);
      const int difference = LargestChannelDifference(drawn, expected);
      EXPECT_GE(difference, 0);
      EXPECT_LE(difference, file.tolerance);
    }
  }
}
