/*
 * Works out which rectangle of the source an output shows and draws it, stretched to the target
 * size, into a new 32-bit picture. Both rendering overloads share that geometry and drawing; the
 * one for a decoded picture adds its scale and origin. Turning and setting the resolution are
 * separate steps.
 */
#include "engine/OutputPicture.h"

#include "platform/Exceptions.h"
#include "platform/picture/Graphics.h"
#include "platform/text/Text.h"

#include <QTransform>

namespace engine {

QPoint CropOrigin(int32_t sourceWidth, int32_t sourceHeight, const CropWindow& window) {
  // Subtracting in 64 bits cannot overflow. A window larger than the source gives a negative
  // origin: 100 wide with a window of 140 gives -20.
  const double dx = static_cast<double>(static_cast<int64_t>(sourceWidth) - window.width);
  const double dy = static_cast<double>(static_cast<int64_t>(sourceHeight) - window.height);
  return QPoint(ToInt32(dx / 2.0), ToInt32(dy / 2.0));
}

QRectF SourceRectForOutput(const TargetSize& size, QSize fullSource, double scale) {
  if (!size.crop) return QRectF(0, 0, fullSource.width() * scale, fullSource.height() * scale);
  // The origin is found in full-size pixels, then scaled: a 1000 x 1000 window in 4000 x 3000
  // starts at (1500, 1000), so at scale 0.5 the rectangle is 500 x 500 at (750, 500).
  const QPoint origin = CropOrigin(fullSource.width(), fullSource.height(), *size.crop);
  return QRectF(origin.x() * scale, origin.y() * scale, size.crop->width * scale,
                size.crop->height * scale);
}

namespace {

PicturePtr Render(const Picture& source, const QRectF& from, const TargetSize& size) {
  const QSize target = size.PictureSize();
  PicturePtr output = NewPicture(target.width(), target.height(), 32);
  if (!output) return nullptr;
  output->Graphics().DrawPicture(source, QRect(QPoint(0, 0), target), from);
  return output;
}

}  // namespace

PicturePtr RenderOutputPicture(const ImageReadResult& decoded, QSize fullSource,
                               const TargetSize& size) {
  // A missing source throws, while a nullptr result means the output could not be made.
  if (!decoded.picture) throw NilObjectException();
  return Render(*decoded.picture,
                SourceRectForOutput(size, fullSource, decoded.scale).translated(decoded.origin),
                size);
}

PicturePtr RenderOutputPicture(const Picture& source, const TargetSize& size) {
  return Render(source, SourceRectForOutput(size, QSize(source.Width(), source.Height()), 1.0),
                size);
}

int32_t NormalizedRotation(int32_t rotationCode) {
  return rotationCode == 2 || rotationCode == 4 || rotationCode == 6 ? rotationCode : 0;
}

PicturePtr RotateOutputPicture(const PicturePtr& picture, int32_t rotationCode) {
  if (!picture) throw NilObjectException();
  const int32_t turn = NormalizedRotation(rotationCode);
  // This is the caller's own picture, not a copy: a later change to its resolution shows through
  // both pointers.
  if (turn == 0) return picture;
  // Whole quarter turns move every pixel to its exact new place; no resampling.
  const QImage turned = picture->ToImage().transformed(QTransform().rotate(turn * 45.0));
  auto result = std::make_shared<Picture>(turned);
  result->HorizontalResolution = picture->HorizontalResolution;
  result->VerticalResolution = picture->VerticalResolution;
  return result;
}

void ApplyOutputResolution(Picture& picture, int32_t dpi) {
  const int32_t recordable = std::clamp(dpi, 1, 65535);
  picture.HorizontalResolution = recordable;
  picture.VerticalResolution = recordable;
}

}  // namespace engine
