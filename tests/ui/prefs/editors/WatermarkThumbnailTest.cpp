// The watermark page's thumbnail, drawn from the picture's rows as they are decoded: what the well
// shows is the picture read whole and drawn small onto the grey ground.
#include "platform/formats/DecodeInterrupt.h"
#include "platform/formats/ImageReader.h"
#include "platform/picture/Graphics.h"
#include "support/HostileImages.h"
#include "support/ImageFixtures.h"
#include "support/PngTiffFixtures.h"
#include "support/TempDir.h"
#include "ui/prefs/editors/WatermarkPreview.h"
#include "ui/prefs/editors/WatermarkThumbnail.h"

#include <QFile>
#include <cstdio>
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

// A file that changes while its thumbnail is drawn is drawn again as it is now. Written over in
// place, the drawing failed as cut short ("No Image loaded", for good); replaced, it showed the
// file that was replaced. The change comes while the rows are read, at the reader's third question
// whether to stop (decodeinterrupt): the seam that lets the test change the file there.
TEST(WatermarkThumbnail, AFileChangedWhileItIsDrawnIsDrawnAgainAsItIsNow) {
  TempDir dir;
  const QString path = dir.qpath() + "/mark.png";
  const QString picture = dir.qpath() + "/small.png", notPicture = dir.qpath() + "/notes.png";
  WritePng(picture, QuadrantImage(40, 30));
  WriteBytes(notPicture, "not a picture");
  const auto writtenOver = [&](const QString& with) {
    return [&, with] {
      QFile from(with);
      ASSERT_TRUE(from.open(QIODevice::ReadOnly));
      WriteBytes(path, from.readAll());  // the same file, cut short and written anew
    };
  };
  const struct {
    const char* label;
    std::function<void()> change;
    QString drawnAs;  // a file holding what the path holds at the end
  } cases[] = {
      {"written over by a picture", writtenOver(picture), picture},
      {"written over by what is no picture", writtenOver(notPicture), notPicture},
      {"replaced by a picture",
       [&] {
         ASSERT_TRUE(QFile::copy(picture, path + ".new"));
         ASSERT_EQ(std::rename(QFile::encodeName(path + ".new"), QFile::encodeName(path)), 0);
       },
       picture},
      {"removed", [&] { ASSERT_TRUE(QFile::remove(path)); }, dir.qpath() + "/gone.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    WriteBytes(path, FlatPng(2000, 2000, 2, 8, QByteArray("\x28\x50\x78", 3)));
    int asks = 0;
    prefedit::WatermarkThumbnail drawn;
    {
      decodeinterrupt::Scope seam([&] {
        if (++asks == 3) c.change();
        return false;
      });
      drawn = prefedit::MakeWatermarkThumbnail(path);
    }
    EXPECT_GT(asks, 3);
    const prefedit::WatermarkThumbnail expected = prefedit::MakeWatermarkThumbnail(c.drawnAs);
    EXPECT_EQ(bool(drawn.picture), bool(expected.picture));
    if (drawn.picture && expected.picture) {
      EXPECT_TRUE(drawn.picture->Image() == expected.picture->Image())
          << drawn.picture->Width() << " x " << drawn.picture->Height();
    }
    EXPECT_EQ(drawn.reason.toStdString(), expected.reason.toStdString());
  }
}
