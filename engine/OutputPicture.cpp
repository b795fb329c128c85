#include "engine/OutputPicture.h"

#include "platform/Exceptions.h"
#include "platform/Graphics.h"
#include "platform/Text.h"

#include <QTransform>

namespace engine {

QPoint CropOrigin(int32_t sourceWidth, int32_t sourceHeight, const CropWindow& window) {
  const double dx = static_cast<double>(static_cast<int64_t>(sourceWidth) - window.width);
  const double dy = static_cast<double>(static_cast<int64_t>(sourceHeight) - window.height);
  return QPoint(ToInt32(dx / 2.0), ToInt32(dy / 2.0));
}

PicturePtr RenderOutputPicture(const Picture& source, const TargetSize& size) {
  const QSize target = size.PictureSize();
  PicturePtr output = NewPicture(target.width(), target.height(), 32);
  if (!output) return nullptr;
  Graphics& g = output->Graphics();
  if (size.crop) {
    const QPoint origin = CropOrigin(source.Width(), source.Height(), *size.crop);
    g.DrawPicture(source, 0, 0, output->Width(), output->Height(), origin.x(), origin.y(),
                  size.crop->width, size.crop->height);
  } else {
    g.DrawPicture(source, 0, 0, output->Width(), output->Height(), 0, 0, source.Width(),
                  source.Height());
  }
  return output;
}

int32_t NormalizedRotation(int32_t rotationCode) {
  return rotationCode == 2 || rotationCode == 4 || rotationCode == 6 ? rotationCode : 0;
}

PicturePtr RotateOutputPicture(const PicturePtr& picture, int32_t rotationCode) {
  if (!picture) throw NilObjectException();
  const int32_t turn = NormalizedRotation(rotationCode);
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
