#include "engine/WatermarkStamp.h"

#include "engine/TargetSize.h"
#include "engine/WatermarkPlacement.h"
#include "platform/Exceptions.h"
#include "platform/FolderItem.h"
#include "platform/Graphics.h"
#include "platform/GraphicsResample.h"
#include "platform/ImageReader.h"
#include "platform/Text.h"

namespace engine {
namespace {

// The watermark picture scaled to the stamp size with its own transparency, every pixel's opacity
// then multiplied by alpha / 255. nullptr when a stamp that large cannot be made.
PicturePtr BuildImageStamp(const Picture& watermark, int32_t sizePercent, int32_t alpha) {
  const QSize size = ImageStampSize(QSize(watermark.Width(), watermark.Height()), sizePercent);
  if (int64_t(size.width()) * size.height() * 4 > Picture::kMaxBytes) return nullptr;
  const QImage source = watermark.ToImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QRect target(QPoint(0, 0), size);
  QImage stamp(size, QImage::Format_ARGB32_Premultiplied);
  if (stamp.isNull()) return nullptr;
  stamp.fill(Qt::transparent);
  const resample::Region scaled = resample::Scale(source, QRectF(source.rect()), target, target);
  if (!scaled.pixels.isNull()) {
    const QImage pixels = scaled.pixels.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < pixels.height(); ++y) {
      const QRgb* in = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
      QRgb* out = reinterpret_cast<QRgb*>(stamp.scanLine(y + scaled.origin.y()));
      for (int x = 0; x < pixels.width(); ++x) {
        // Premultiplied: every channel scales with the opacity.
        auto times = [alpha](int channel) { return (channel * alpha + 127) / 255; };
        const QRgb p = in[x];
        out[x + scaled.origin.x()] =
            qRgba(times(qRed(p)), times(qGreen(p)), times(qBlue(p)), times(qAlpha(p)));
      }
    }
  }
  try {
    return std::make_shared<Picture>(stamp);
  } catch (const RuntimeException&) {
    return nullptr;  // no memory for it
  }
}

int32_t TextPixelSize(int32_t size) { return std::min(size, kMaxPictureSide); }

}  // namespace

WatermarkStamp::WatermarkStamp(const ImageWatermarkSettings& image,
                               const PicturePtr& watermarkPicture,
                               const TextWatermarkSettings& text) {
  if (image.enabled && watermarkPicture) {
    imageStamp_ = BuildImageStamp(*watermarkPicture, image.sizePercent,
                                  ImageStampAlpha(image.opacityOn, image.opacity));
    imageX_ = image.x;
    imageY_ = image.y;
  }
  if (text.enabled) {
    const TextStyle style = TextStyleOf(text.style);
    StringShape shape;
    shape.Text = text.text;
    shape.TextFont = text.font;
    shape.TextSize = TextPixelSize(text.size);
    shape.Bold = style.bold;
    shape.Italic = style.italic;
    shape.FillColor = text.color;
    if (text.opacityOn) shape.Fill = text.opacity;
    // Measured once, in the same font the shape draws with.
    Picture measuring(1, 1, 1);
    Graphics& g = measuring.Graphics();
    g.TextFont = shape.TextFont;
    g.TextSize = shape.TextSize;
    g.Bold = shape.Bold;
    g.Italic = shape.Italic;
    textMeasure_ = QSize(ToInt32(g.StringWidth(shape.Text)), g.StringHeight("X", 1));
    text_ = shape;
    textX_ = text.x;
    textY_ = text.y;
  }
}

QRect WatermarkStamp::ImageStampRect(QSize output) const {
  if (!imageStamp_) return QRect();
  const int32_t w = imageStamp_->Width();
  const int32_t h = imageStamp_->Height();
  return QRect(ImageStampOffset(output.width(), w, imageX_),
               ImageStampOffset(output.height(), h, imageY_), w, h);
}

QPoint WatermarkStamp::TextPoint(QSize output) const {
  return TextStampPoint(output, textMeasure_.width(), textMeasure_.height(), textX_, textY_);
}

void WatermarkStamp::Apply(Picture& output) const {
  const QSize size(output.Width(), output.Height());
  if (imageStamp_) {
    const QRect at = ImageStampRect(size);
    output.Graphics().DrawPicture(imageStamp_, at.x(), at.y());
  }
  if (text_) {
    const QPoint at = TextPoint(size);
    output.Graphics().DrawObject(*text_, at.x(), at.y());
  }
}

std::optional<WatermarkStamp> PrepareWatermarkStamp(const ImageWatermarkSettings& image,
                                                    const TextWatermarkSettings& text) {
  PicturePtr picture;
  if (image.enabled) {
    const FolderItem item = GetFolderItem(image.path);
    if (item.IsNil() || !item.Exists() || item.Directory()) return std::nullopt;
    picture = OpenAsPicture(item.AbsolutePath());
    if (!picture) return std::nullopt;
  }
  WatermarkStamp stamp(image, picture, text);
  if (image.enabled && !stamp.HasImageStamp()) return std::nullopt;
  return stamp;
}

}  // namespace engine
