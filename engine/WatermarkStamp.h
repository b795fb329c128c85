#pragma once
// The image and text watermarks of a job: taken once when the job starts and applied to every
// output picture. The image stamp is made from the watermark picture decoded only as large as the
// stamp needs, and only as far as the outputs show it: a large photo as the watermark of small
// outputs costs little more than its file.
#include "platform/picture/Color.h"
#include "platform/picture/Picture.h"
#include "platform/picture/Shapes.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace engine {

struct ImageWatermarkSettings {
  bool enabled = false;
  QString path;               // absolute path of the watermark picture
  int32_t sizePercent = 100;  // of the watermark picture's sides
  bool opacityOn = false;
  int32_t opacity = 100;      // percent, applied when opacityOn
  int32_t x = 1;              // 1 left .. 50 centred .. 100 right
  int32_t y = 100;            // 1 top .. 50 centred .. 100 bottom
};

struct TextWatermarkSettings {
  bool enabled = false;
  QString text;
  QString font;        // a font that is not installed draws in the default sans font
  int32_t size = 12;   // pixels, whatever the picture's resolution
  QString style;       // "0" plain, "1" bold, "2" italic, "3" bold and italic
  Color color;
  bool opacityOn = false;
  int32_t opacity = 100;
  int32_t x = 1;
  int32_t y = 100;
};

// The watermark picture's pixels: the rectangle `from` (in its pixels) scaled onto `size` pixels
// with its transparency (Format_ARGB32_Premultiplied or, opaque, Format_RGB32); a null image with
// `error` when they cannot be had.
using StampPixels = std::function<QImage(const QRectF& from, QSize size, QString& error)>;

class WatermarkStamp {
public:
  // Stamps nothing.
  WatermarkStamp() = default;
  // The stamps of a job. watermarkPicture is the opened picture of the image watermark; without it
  // (nullptr) there is no image stamp.
  WatermarkStamp(const ImageWatermarkSettings& image, const PicturePtr& watermarkPicture,
                 const TextWatermarkSettings& text);
  // The same from a watermark picture of pictureSize pixels (upright) that `pixels` gives.
  WatermarkStamp(const ImageWatermarkSettings& image, QSize pictureSize, StampPixels pixels,
                 const TextWatermarkSettings& text);

  // Draws the image stamp, then the text over it. Only the part of the image stamp that the output
  // shows is ever made, once, at its drawn size, and drawn from as it is: it is made when an
  // output first shows more of it than is made (a larger output, another side), and kept for the
  // outputs after. One thread at a time; throws RuntimeException when the watermark's pixels
  // cannot be had.
  void Apply(Picture& output) const;

  bool HasImageStamp() const { return static_cast<bool>(pixels_); }
  bool HasText() const { return text_.has_value(); }
  // Where the image stamp goes on an output picture of that size (empty without an image stamp).
  QRect ImageStampRect(QSize output) const;
  // The most memory stamping an output of that size takes beside what the stamp holds before: the
  // part of the image stamp made for it (it is let go of the part held before) and the
  // watermark's decoded rows.
  int64_t ImageStampBytes(QSize output) const;
  // The memory the image stamp holds for the outputs after: the part of it made. As Apply, one
  // thread at a time.
  int64_t HeldBytes() const { return window_.sizeInBytes(); }
  // The text's measured width and the height of "X" in pixels. The width is measured once, when
  // first asked for or drawn: a text of megabytes takes a second.
  QSize TextMeasure() const;
  // The text's drawing point: the horizontal centre of its baseline.
  QPoint TextPoint(QSize output) const;

private:
  // The part `window` (in the stamp's pixels) of the stamp, premultiplied by the picture's
  // transparency times the stamp's opacity (or opaque, Format_RGB32).
  QImage MakeWindow(const QRect& window) const;
  // The most of the stamp an output of that size has made: what it shows, or the same output
  // turned shows, grown to both.
  QSize WindowLimit(QSize output) const;

  StampPixels pixels_;
  QSize pictureSize_;
  QSize stampSize_;
  int32_t alpha_ = 255;
  int32_t imageX_ = 1;
  int32_t imageY_ = 100;
  // The part of the image stamp made so far and its place in the stamp.
  mutable QRect windowRect_;
  mutable QImage window_;
  std::optional<StringShape> text_;
  int32_t textHeight_ = 0;
  int32_t textX_ = 1;
  int32_t textY_ = 100;
};

// The stamps of a job from the settings, with the watermark picture's content taken now: the job
// stamps it as it is when the job starts. `stamp` is unset when the image watermark is on and its
// picture is missing (`missing`: an empty path, or one that names nothing) or cannot be used
// (`reason`: not a file, not an image, too large).
struct PreparedStamp {
  std::optional<WatermarkStamp> stamp;
  bool missing = false;
  QString reason;
  // The memory the job holds for the image watermark whatever it stamps: the content of its file.
  int64_t heldBytes = 0;
};
PreparedStamp PrepareWatermarkStamp(const ImageWatermarkSettings& image,
                                    const TextWatermarkSettings& text);

// The most bytes of a watermark picture's file the job keeps: well beyond a photo's JPEG of
// 100 megapixels (about 40 MB).
inline constexpr int64_t kMaxWatermarkFileBytes = int64_t(128) << 20;

}  // namespace engine
