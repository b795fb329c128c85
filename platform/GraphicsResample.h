#pragma once
// Scaled drawing of raster images: a separable convolution. Reductions use a Lanczos-3 kernel
// widened by the reduction factor, so every source pixel under a destination pixel counts and fine
// detail does not alias; enlargements use a Catmull-Rom cubic, which stays sharp without ringing.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRectF>

namespace resample {

struct Region {
  QImage pixels;  // null when nothing is visible
  QPoint origin;  // top-left of pixels in destination coordinates
};

// Scales the continuous source rectangle `from` (in source pixels) of src onto the destination
// rectangle `to`. Only destination pixels inside `clip` whose centres map inside src are made;
// no pixel outside src is read. src is Format_RGB32 or Format_ARGB32_Premultiplied; the region
// has the same format.
Region Scale(const QImage& src, const QRectF& from, const QRect& to, const QRect& clip);

// The same drawn straight into a Format_RGB32 target (clipped to it), for an opaque src (without
// an alpha channel). Returns false, doing nothing, when either condition does not hold.
bool ScaleOpaqueInto(const QImage& src, const QRectF& from, const QRect& to, QImage& target);

}  // namespace resample
