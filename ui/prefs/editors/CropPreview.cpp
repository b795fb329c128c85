/*
 * Turns a detail value into the crop box's label and preview: DrawCropPreview takes its source
 * square from CropPreviewSquare, which leaves the size to the engine's crop calculation and only
 * centres the result.
 */
#include "ui/prefs/editors/CropPreview.h"

#include "engine/TargetSize.h"
#include "platform/picture/Graphics.h"
#include "platform/text/Text.h"

QString CropDetailLabel(int detail) {
  return detail == 0 ? QStringLiteral("Closest") : Str(detail) + QStringLiteral(" %");
}

QRect CropPreviewSquare(QSize sample, int detail) {
  const engine::CropWindow window = engine::ComputeCropWindow(QSize(100, 100), sample.width(), sample.height(), detail);
  // The requested output is square, so the width serves for both sides; a side of 100 in a 320 x
  // 320 sample starts at (110, 110).
  const int side = window.width;
  return QRect(ToInt32((sample.width() - side) / 2.0), ToInt32((sample.height() - side) / 2.0), side, side);
}

PicturePtr DrawCropPreview(const PicturePtr& sample, int detail) {
  PicturePtr preview = NewPicture(kCropPreviewSide, kCropPreviewSide, 32);
  if (!preview || !sample) return preview;
  const QRect square = CropPreviewSquare(QSize(sample->Width(), sample->Height()), detail);
  preview->Graphics().DrawPicture(sample, 0, 0, kCropPreviewSide, kCropPreviewSide, square.left(), square.top(),
                                  square.width(), square.height());
  return preview;
}
