/*
 * Plain arithmetic from slider values and picture sizes to preview pixels, computed in doubles and
 * made whole only as the last step.
 */
#include "ui/prefs/editors/WatermarkPreview.h"

#include "platform/text/Int32Math.h"
#include "platform/text/Text.h"

#include <algorithm>

namespace prefedit {
namespace {

constexpr int32_t kThumbnailSide = 90;

// side x 90 / other, rounded, never below one pixel.
int32_t FittedSide(int32_t side, int32_t other) {
  const double fitted = Round(ProductAsDouble(side, kThumbnailSide) / static_cast<double>(other));
  // A 1000 x 3 picture gives 3 x 90 / 1000 = 0.27, which rounds to 0 and is lifted to 1 here.
  return std::max<int32_t>(1, ToInt32(fitted));
}

}  // namespace

LineSpan PositionLineX(int32_t v) {
  const double across = ProductAsDouble(v, 66) / 100.0;
  return {ToInt32(across + 408.0), ToInt32(across + 437.0)};
}

int32_t PositionLineY(int32_t v) {
  // The sum is made in 64 bits, so a v near the int32_t limit cannot overflow.
  const double down = static_cast<double>(static_cast<int64_t>(v) + 113) +
                      ProductAsDouble(4, SubtractSaturating(100, v)) / 100.0;
  return ToInt32(down);
}

QSize ThumbnailSize(int32_t width, int32_t height) {
  // Past this test the longer side is above 90, so FittedSide never divides by zero.
  if (width <= kThumbnailSide && height <= kThumbnailSide) return QSize(width, height);
  if (height <= width) return QSize(kThumbnailSide, FittedSide(height, width));
  return QSize(FittedSide(width, height), kThumbnailSide);
}

}  // namespace prefedit
