// The watermark page's thumbnail, drawn from the picture's rows as they are decoded: what the well
// shows is the picture read whole and drawn small onto the grey ground.
#include "platform/picture/Graphics.h"
#include "platform/formats/ImageReader.h"
#include "support/ImageFixtures.h"
#include "support/PngTiffFixtures.h"
#include "support/TempDir.h"
#include "ui/prefs/editors/WatermarkPreview.h"
#include "ui/prefs/editors/WatermarkThumbnail.h"

#include <functional>
#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// The picture read whole (a JPEG at the smallest scale that still gives the thumbnail's size)
// and drawn whole into the thumbnail.
QImage WholeDrawnSmall(const QString& path) {
  const ImageInfo info = ReadImageInfo(path);
  const QSize size = prefedit::ThumbnailSize(info.width, info.height);
  const ImageReadResult read = ReadImageScaled(path, size.width(), size.height());
  if (!read.ok()) return QImage();
  PicturePtr thumbnail = NewPicture(size.width(), size.height(), 32);
  Graphics& g = thumbnail->Graphics();
  g.ForeColor = RGB(232, 232, 232);
  g.FillRect(0, 0, size.width(), size.height());
  const Picture& source = *read.picture;
  g.DrawPicture(source, 0, 0, size.width(), size.height(), 0, 0, source.Width(), source.Height());
  return thumbnail->Image();
}

}  // namespace

TEST(WatermarkThumbnail, TheWellShowsTheWholePictureDrawnSmall) {
  TempDir dir;
  const QImage clear = RampImage(600, 300, true), opaque = RampImage(1600, 1200, false);
  // The JPEGs' sides reduce to whole pixels: where a reduced side ends in a part of a pixel, the
  // whole read drew that pixel whole, a fraction of a pixel wider than the picture is.
  struct File {
    const char* name;
    std::function<void(const QString&)> write;
  } files[] = {
      {"logo.png", [&](const QString& p) { WritePngFile(p, clear, {.colour = PngColour::Rgba}); }},
      {"logo.psd", [&](const QString& p) { WritePsd(p, clear, {.rle = true, .alpha = true}); }},
      {"photo.jpg", [&](const QString& p) { WriteJpeg(p, opaque); }},
      {"cmyk.jpg", [&](const QString& p) { WriteJpeg(p, opaque, {.color = JpegColor::Cmyk}); }},
      {"adobe.jpg", [&](const QString& p) { WriteJpeg(p, InAdobeRgb(opaque), {.iccProfile = AdobeRgbProfile()}); }},
  };
  for (const File& file : files) {
    SCOPED_TRACE(file.name);
    const QString path = dir.qpath() + "/" + file.name;
    file.write(path);
    const prefedit::WatermarkThumbnail thumbnail = prefedit::MakeWatermarkThumbnail(path);
    ASSERT_TRUE(thumbnail.picture) << thumbnail.reason.toStdString();
    EXPECT_EQ(LargestChannelDifference(thumbnail.picture->Image(), WholeDrawnSmall(path)), 0);
  }
}
