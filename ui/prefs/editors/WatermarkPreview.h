#pragma once
// The previews of the "Watermark" page as numbers: where the position line stands in its 100 x 100
// placard (left 406, top 115, window coordinates) for a slider value, and how large the thumbnail
// of the watermark picture is.
#include <QSize>
#include <cstdint>

namespace prefedit {

// The line's ends across for the X value v (1..100): 408 + v x 66 / 100 and 29 pixels further,
// whole pixels toward zero. 100 gives 474 to 503, 50 gives 441 to 470.
struct LineSpan {
  int32_t x1;
  int32_t x2;
};
LineSpan PositionLineX(int32_t v);

// The line's height for the Y value v (1..100): v + 113 + 4 x (100 - v) / 100, a whole pixel
// toward zero. 100 gives 213, 50 gives 165, 1 gives 117.
int32_t PositionLineY(int32_t v);

// The thumbnail of a width x height picture: a picture wider or higher than 90 pixels fitted into
// 90 x 90 with its ratio kept (the short side rounded, halves away from zero, at least 1 pixel; a
// square counts as wide); a smaller one keeps its size.
QSize ThumbnailSize(int32_t width, int32_t height);

}  // namespace prefedit
