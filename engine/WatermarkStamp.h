#pragma once
// The image and text watermarks of a job: built once when the job starts (the image stamp scaled
// and made transparent only then) and applied to every output picture.
#include "platform/Color.h"
#include "platform/Picture.h"
#include "platform/Shapes.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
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

class WatermarkStamp {
public:
  // Stamps nothing.
  WatermarkStamp() = default;
  // The stamps of a job. watermarkPicture is the opened picture of the image watermark; without it
  // (nullptr) there is no image stamp.
  WatermarkStamp(const ImageWatermarkSettings& image, const PicturePtr& watermarkPicture,
                 const TextWatermarkSettings& text);

  // Draws the image stamp, then the text over it.
  void Apply(Picture& output) const;

  bool HasImageStamp() const { return imageStamp_ != nullptr; }
  bool HasText() const { return text_.has_value(); }
  // Where the image stamp goes on an output picture of that size (empty without an image stamp).
  QRect ImageStampRect(QSize output) const;
  // The text's measured width and line height in pixels.
  QSize TextMeasure() const { return textMeasure_; }
  // The text's drawing point: the horizontal centre of its baseline.
  QPoint TextPoint(QSize output) const;

private:
  PicturePtr imageStamp_;
  int32_t imageX_ = 1;
  int32_t imageY_ = 100;
  std::optional<StringShape> text_;
  QSize textMeasure_;
  int32_t textX_ = 1;
  int32_t textY_ = 100;
};

// The stamps of a job from the settings, opening the watermark picture when the image watermark is
// on. nullopt when the image watermark is on and its picture is missing or cannot be read: the
// job then reports the missing watermark picture and does not start.
std::optional<WatermarkStamp> PrepareWatermarkStamp(const ImageWatermarkSettings& image,
                                                    const TextWatermarkSettings& text);

}  // namespace engine
