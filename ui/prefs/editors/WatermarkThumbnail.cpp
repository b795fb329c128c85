#include "ui/prefs/editors/WatermarkThumbnail.h"

#include "platform/Graphics.h"
#include "platform/ImageReader.h"
#include "ui/prefs/editors/WatermarkPreview.h"

namespace prefedit {

WatermarkThumbnail MakeWatermarkThumbnail(const QString& path) {
  const ImageInfo info = ReadImageInfo(path);
  if (!info.ok()) return {nullptr, info.reason};
  const QSize size = ThumbnailSize(info.width, info.height);
  const ImageReadResult read = ReadImageScaled(path, size.width(), size.height());
  if (!read.ok()) return {nullptr, read.reason};
  PicturePtr thumbnail = NewPicture(size.width(), size.height(), 32);
  if (!thumbnail) return {nullptr, QStringLiteral("there is not enough memory for its thumbnail")};
  Graphics& g = thumbnail->Graphics();
  g.ForeColor = RGB(232, 232, 232);
  g.FillRect(0, 0, size.width(), size.height());
  const Picture& source = *read.picture;
  g.DrawPicture(source, 0, 0, size.width(), size.height(), 0, 0, source.Width(), source.Height());
  return {thumbnail, QString()};
}

}  // namespace prefedit
