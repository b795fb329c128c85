#pragma once
// Where and how large the watermarks go on an output picture. Positions run from 1 (flush with the
// left or top edge) through 50 (centred) to 100 (flush with the right or bottom edge).
#include <QPoint>
#include <QSize>
#include <QString>
#include <cstdint>

namespace engine {

// The image stamp's size: percent of the watermark picture's sides, each side at least 1 pixel
// and at most the largest picture side.
QSize ImageStampSize(QSize watermarkPicture, int32_t percent);

// The stamp's opacity 0..255: 255 with the opacity switch off, else percent of 255 (60 gives 153).
int32_t ImageStampAlpha(bool opacityOn, int32_t opacityPercent);

// The offset of the stamp's left (top) edge in a picture side of `extent` pixels. The stamp sits
// at a share of the free space extent - stampExtent: (position - 1) / 100 below 50, one half at
// 50, position / 100 above. A stamp larger than the picture gets a negative offset.
int32_t ImageStampOffset(int32_t extent, int32_t stampExtent, int32_t position);

// The drawing point of the text watermark: x is the horizontal centre of the text, y its
// baseline, for a text textWidth pixels wide and a line textHeight pixels high. The text is not
// kept inside the picture.
QPoint TextStampPoint(QSize picture, int32_t textWidth, int32_t textHeight, int32_t positionX,
                      int32_t positionY);

struct TextStyle {
  bool bold = false;
  bool italic = false;
};
// "0" plain, "1" bold, "2" italic, "3" bold and italic; any other value plain.
TextStyle TextStyleOf(const QString& style);

}  // namespace engine
