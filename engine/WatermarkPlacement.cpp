/*
 * Turns watermark percentages and positions into pixels: stamp size, opacity, offset and text
 * drawing point. The functions hold no state and do not clip, so a stamp or text may lie partly
 * outside the picture. Sizes and opacity are clamped to usable ranges; positions are taken as
 * given.
 */
#include "engine/WatermarkPlacement.h"

#include "engine/TargetSize.h"
#include "platform/text/Int32Math.h"
#include "platform/text/Text.h"

namespace engine {
namespace {

int32_t StampSide(int32_t pictureSide, int32_t percent) {
  return std::clamp(ToInt32(ProductAsDouble(pictureSide, percent) / 100.0), 1, kMaxPictureSide);
}

// The room left beside a stamp, exact for every pair of 32-bit sides; the products with a position
// are formed in doubles, which hold them exactly for every picture that can be made.
double FreeSpace(int32_t extent, int32_t stampExtent) {
  return static_cast<double>(static_cast<int64_t>(extent) - stampExtent);
}

}  // namespace

QSize ImageStampSize(QSize watermarkPicture, int32_t percent) {
  return QSize(StampSide(watermarkPicture.width(), percent),
               StampSide(watermarkPicture.height(), percent));
}

int32_t ImageStampAlpha(bool opacityOn, int32_t opacityPercent) {
  if (!opacityOn) return 255;
  return std::clamp(ToInt32((opacityPercent / 100.0) * 255.0), 0, 255);
}

int32_t ImageStampOffset(int32_t extent, int32_t stampExtent, int32_t position) {
  if (position == 50) return ToInt32(extent / 2.0 - stampExtent / 2.0);
  // Below 50 the scale starts at 1, so one is taken off to make position 1 flush. With extent 1000
  // and stamp 200, 800 pixels are free: position 25 gives 192, 75 gives 600.
  const double share = position < 50 ? static_cast<double>(position) - 1 : position;
  return ToInt32(FreeSpace(extent, stampExtent) * share / 100.0);
}

QPoint TextStampPoint(QSize picture, int32_t textWidth, int32_t textHeight, int32_t positionX,
                      int32_t positionY) {
  const int32_t w = picture.width();
  const int32_t h = picture.height();
  const int32_t x = positionX == 50 ? ToInt32(w / 2.0)
                                    : ToInt32(textWidth / 2.0 +
                                              FreeSpace(w, textWidth) * positionX / 100.0);
  const int32_t y = positionY == 50 ? ToInt32(h / 2.0 + textHeight / 4.0)
                                    : ToInt32(ProductAsDouble(3, textHeight) / 4.0 +
                                              FreeSpace(h, textHeight) * positionY / 100.0);
  return QPoint(x, y);
}

TextStyle TextStyleOf(const QString& style) {
  const double s = Val(style);
  if (s == 1) return {true, false};
  if (s == 2) return {false, true};
  if (s == 3) return {true, true};
  return {};
}

}  // namespace engine
