#include "engine/WatermarkStamp.h"

#include "engine/SourceDecode.h"
#include "engine/TargetSize.h"
#include "engine/WatermarkPlacement.h"
#include "platform/Exceptions.h"
#include "platform/files/FileSnapshot.h"
#include "platform/files/FolderItem.h"
#include "platform/formats/ImageBounds.h"
#include "platform/formats/ImageReader.h"
#include "platform/picture/Graphics.h"
#include "platform/picture/GraphicsResample.h"
#include "platform/text/Text.h"

#include <algorithm>

namespace engine {
namespace {

// The pixels of a picture in memory, scaled as the stamp needs them.
StampPixels PixelsOf(const PicturePtr& picture) {
  return [picture](const QRectF& from, QSize size, QString& error) {
    const QImage source = picture->ToImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage out = resample::ScaleWhole(source, from, size);
    if (out.isNull()) error = QStringLiteral("not enough memory");
    return out;
  };
}

int32_t TextPixelSize(int32_t size) { return std::min(size, kMaxPictureSide); }

}  // namespace

WatermarkStamp::WatermarkStamp(const ImageWatermarkSettings& image,
                               const PicturePtr& watermarkPicture,
                               const TextWatermarkSettings& text)
    : WatermarkStamp(image,
                     watermarkPicture ? QSize(watermarkPicture->Width(), watermarkPicture->Height()) : QSize(),
                     watermarkPicture ? PixelsOf(watermarkPicture) : StampPixels(), text) {}

WatermarkStamp::WatermarkStamp(const ImageWatermarkSettings& image, QSize pictureSize,
                               StampPixels pixels, const TextWatermarkSettings& text) {
  if (image.enabled && pixels) {
    pixels_ = std::move(pixels);
    pictureSize_ = pictureSize;
    stampSize_ = ImageStampSize(pictureSize, image.sizePercent);
    alpha_ = ImageStampAlpha(image.opacityOn, image.opacity);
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
    // The height of "X" in the font the shape draws with; the text's width is the shape's own,
    // measured when it is first drawn (on a worker, not while the job starts).
    Picture measuring(1, 1, 1);
    Graphics& g = measuring.Graphics();
    g.TextFont = shape.TextFont;
    g.TextSize = shape.TextSize;
    g.Bold = shape.Bold;
    g.Italic = shape.Italic;
    textHeight_ = g.StringHeight("X", 1);
    text_ = shape;
    textX_ = text.x;
    textY_ = text.y;
  }
}

QRect WatermarkStamp::ImageStampRect(QSize output) const {
  if (!pixels_) return QRect();
  const int32_t w = stampSize_.width();
  const int32_t h = stampSize_.height();
  return QRect(ImageStampOffset(output.width(), w, imageX_),
               ImageStampOffset(output.height(), h, imageY_), w, h);
}

QSize WatermarkStamp::WindowLimit(QSize output) const {
  const int32_t longest = std::max(output.width(), output.height());
  return QSize(std::min(stampSize_.width(), longest), std::min(stampSize_.height(), longest));
}

int64_t WatermarkStamp::ImageStampBytes(QSize output) const {
  if (!pixels_) return 0;
  const QSize made = WindowLimit(output);
  // The part made, 4 bytes a pixel; the decoder's rows of a few blocks.
  constexpr int64_t kRows = 64;
  return 4 * int64_t(made.width()) * made.height() + 4 * kRows * pictureSize_.width();
}

QImage WatermarkStamp::MakeWindow(const QRect& window) const {
  const double across = double(pictureSize_.width()) / stampSize_.width();
  const double down = double(pictureSize_.height()) / stampSize_.height();
  const QRectF from(window.x() * across, window.y() * down, window.width() * across, window.height() * down);
  QString error;
  QImage pixels = pixels_(from, window.size(), error);
  if (pixels.isNull())
    throw RuntimeException("the image watermark cannot be read: " + error.toStdString());
  const bool opaque = pixels.format() == QImage::Format_RGB32;
  if (opaque && alpha_ == 255) return pixels;
  // In place: an opaque pixel is its own premultiplied value.
  if (opaque) pixels.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
  else pixels.convertTo(QImage::Format_ARGB32_Premultiplied);
  if (alpha_ != 255) {
    // Premultiplied: every channel scales with the opacity.
    auto times = [this](int channel) { return (channel * alpha_ + 127) / 255; };
    for (int y = 0; y < pixels.height(); ++y) {
      QRgb* p = reinterpret_cast<QRgb*>(pixels.scanLine(y));
      for (int x = 0; x < pixels.width(); ++x)
        p[x] = qRgba(times(qRed(p[x])), times(qGreen(p[x])), times(qBlue(p[x])), times(qAlpha(p[x])));
    }
  }
  return pixels;
}

QSize WatermarkStamp::TextMeasure() const {
  return text_ ? QSize(ToInt32(text_->Width()), textHeight_) : QSize();
}

QPoint WatermarkStamp::TextPoint(QSize output) const {
  const QSize measure = TextMeasure();
  return TextStampPoint(output, measure.width(), measure.height(), textX_, textY_);
}

void WatermarkStamp::Apply(Picture& output) const {
  const QSize size(output.Width(), output.Height());
  if (pixels_) {
    const QRect at = ImageStampRect(size);
    const QRect shown = (at & QRect(QPoint(0, 0), size)).translated(-at.topLeft());
    if (!shown.isEmpty()) {
      // Made once for outputs alike; grown to hold both parts when one shows another part, as far
      // as its count allows (ImageStampBytes), else made anew for this output. The part held
      // before is let go of first.
      if (!windowRect_.contains(shown)) {
        const QRect grown = windowRect_.isEmpty() ? shown : windowRect_ | shown;
        const QSize limit = WindowLimit(size);
        const bool fits = int64_t(grown.width()) * grown.height() <= int64_t(limit.width()) * limit.height();
        const QRect made = fits ? grown : shown;
        window_ = QImage();
        windowRect_ = QRect();
        window_ = MakeWindow(made);
        windowRect_ = made;
      }
      output.Graphics().DrawImage(window_, at.topLeft() + windowRect_.topLeft());
    }
  }
  if (text_) {
    const QPoint at = TextPoint(size);
    output.Graphics().DrawObject(*text_, at.x(), at.y());
  }
}

PreparedStamp PrepareWatermarkStamp(const ImageWatermarkSettings& image,
                                    const TextWatermarkSettings& text) {
  PreparedStamp prepared;
  if (!image.enabled) {
    prepared.stamp.emplace(image, nullptr, text);
    return prepared;
  }
  const FolderItem item = GetFolderItem(image.path);
  if (image.path.isEmpty() || item.IsNil() || !item.Exists()) {
    prepared.missing = true;
    return prepared;
  }
  // The content as it is now; the stamp is made from it however the file changes during the job.
  std::shared_ptr<const FileSnapshot> snapshot =
      FileSnapshot::Take(item.AbsolutePath(), kMaxWatermarkFileBytes, prepared.reason);
  if (!snapshot) return prepared;
  const ImageInfo info = ReadImageInfo(snapshot->Path());
  if (!info.ok()) {
    prepared.reason = info.reason;
    return prepared;
  }
  const QSize picture(info.width, info.height);
  const QSize stamp = ImageStampSize(picture, image.sizePercent);
  if (imagebounds::Bytes(uint64_t(std::max(stamp.width(), 0)), uint64_t(std::max(stamp.height(), 0)), 4) > Picture::kMaxBytes) {
    prepared.reason = QStringLiteral("at %1 % it would be too large: %2 x %3 pixels")
                          .arg(image.sizePercent)
                          .arg(stamp.width())
                          .arg(stamp.height());
    return prepared;
  }
  // Decoded as far as the stamp's sides need, with the margin the sources are decoded with.
  const QSize least = WholePictureDecodeSize(picture, stamp);
  StampPixels pixels = [snapshot, least](const QRectF& from, QSize size, QString& error) {
    return ReadImageRegion(snapshot->Path(), least.width(), least.height(), from, size, error);
  };
  prepared.heldBytes = snapshot->Bytes();
  prepared.stamp.emplace(image, picture, std::move(pixels), text);
  return prepared;
}

}  // namespace engine
