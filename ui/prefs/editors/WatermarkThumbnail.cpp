#include "ui/prefs/editors/WatermarkThumbnail.h"

#include "platform/files/FileVersion.h"
#include "platform/formats/DecodeInterrupt.h"
#include "platform/formats/ImageBounds.h"
#include "platform/formats/ImageReader.h"
#include "platform/picture/Graphics.h"
#include "ui/prefs/editors/WatermarkPreview.h"

namespace prefedit {

namespace {

WatermarkThumbnail DrawThumbnail(const QString& path) {
  const ImageInfo info = ReadImageInfo(path);
  if (!info.ok()) return {nullptr, info.reason};
  // Beyond the limit of a picture read whole it is too large here too: drawing the 268 megapixels
  // within it from their rows takes about 5 s.
  if (imagebounds::Bytes(uint64_t(info.width), uint64_t(info.height), 4) > Picture::kMaxBytes)
    return {nullptr, imagebounds::TooLarge(uint64_t(info.width), uint64_t(info.height))};
  const QSize size = ThumbnailSize(info.width, info.height);
  QString error;
  const QImage drawn = ReadImageRegion(path, size.width(), size.height(), QRectF(0, 0, info.width, info.height),
                                       size, error);
  if (drawn.isNull()) return {nullptr, error};
  PicturePtr thumbnail = NewPicture(size.width(), size.height(), 32);
  if (!thumbnail) return {nullptr, QStringLiteral("there is not enough memory for its thumbnail")};
  Graphics& g = thumbnail->Graphics();
  g.ForeColor = RGB(232, 232, 232);
  g.FillRect(0, 0, size.width(), size.height());
  g.DrawPicture(std::make_shared<Picture>(drawn), 0, 0);
  return {thumbnail, QString()};
}

}  // namespace

WatermarkThumbnail MakeWatermarkThumbnail(const QString& path) {
  // A file written over while it is drawn fails as cut short, and one replaced meanwhile is drawn as
  // it was, or drawn into the shape its header had: it is drawn again as it is now, till it holds
  // still or the thumbnail is no longer wanted.
  for (;;) {
    const std::optional<FileVersion> before = FileVersionAt(path);
    WatermarkThumbnail drawn = DrawThumbnail(path);
    if (FileVersionAt(path) == before || decodeinterrupt::Interrupted()) return drawn;
  }
}

PicturePtr ThumbnailBeingDrawn() {
  static const PicturePtr shown = [] {
    constexpr int kSide = 100;
    const QString word = QStringLiteral("Loading…");
    PicturePtr picture = NewPicture(kSide, kSide, 32);
    if (!picture) return picture;
    Graphics& g = picture->Graphics();
    g.ForeColor = RGB(238, 238, 238);
    g.FillRect(0, 0, kSide, kSide);
    g.ForeColor = RGB(120, 120, 120);
    g.TextSize = 12;
    g.Bold = true;
    g.DrawString(word, (kSide - g.StringWidth(word)) / 2, (kSide + g.TextAscent()) / 2);
    return picture;
  }();
  return shown;
}

}  // namespace prefedit
