#pragma once
// The crop box's "Image detail": its label and the preview of what a crop keeps, drawn on the
// shipped sample picture. Plain functions; the crop handlers call them.
#include "platform/picture/Picture.h"

#include <QRect>
#include <QSize>
#include <QString>

// The side of the preview picture.
inline constexpr int kCropPreviewSide = 64;

// "Closest" for detail 0, else the detail and " %" ("50 %").
QString CropDetailLabel(int detail);

// The square of the sample that a crop to a square output keeps at this detail, centred on the
// sample: the job's own crop window for a 100 x 100 output. For a 320 x 320 sample its side runs
// from 100 at detail 0 to 320 at detail 100.
QRect CropPreviewSquare(QSize sample, int detail);

// A new 64 x 64 picture with that square of the sample drawn scaled into it; blank white when
// there is no sample. Never nil unless memory runs out.
PicturePtr DrawCropPreview(const PicturePtr& sample, int detail);
