#pragma once
// The output picture of one image: the source scaled (or its crop window cut out and scaled) to
// the target size, turned, and given its resolution.
#include "engine/TargetSize.h"
#include "platform/formats/ImageReader.h"
#include "platform/picture/Picture.h"

#include <QPoint>
#include <QRectF>
#include <QSize>

namespace engine {

// A new picture of size.PictureSize() holding the whole source scaled to it, or, in the crop mode,
// the centred crop window scaled to it. Where the window reaches beyond the source (or the source
// is transparent) the picture is white. nullptr when a picture that large cannot be made.
PicturePtr RenderOutputPicture(const Picture& source, const TargetSize& size);
// The same from a source read at a scale (below 1: reduced; see ImageReadResult's scale and
// origin) of its full picture of fullSource pixels: the output shows exactly the part of the
// picture it shows from the full one.
PicturePtr RenderOutputPicture(const ImageReadResult& decoded, QSize fullSource,
                               const TargetSize& size);

// The part of the source that the output of `size` shows, in pixels of a picture decoded at
// `scale` of a full picture of fullSource pixels: the crop window at its place, or the whole
// source. Fractions of a pixel are kept, so the geometry is the full picture's.
QRectF SourceRectForOutput(const TargetSize& size, QSize fullSource, double scale);

// The top-left corner of the crop window in the source: the window centred on the source.
QPoint CropOrigin(int32_t sourceWidth, int32_t sourceHeight, const CropWindow& window);

// The turn of a rotation code in eighths of a full turn: 2 a quarter turn clockwise, 4 a half
// turn, 6 a quarter turn counter-clockwise; every other code means no turn (0).
int32_t NormalizedRotation(int32_t rotationCode);

// The picture turned by the rotation code, pixel for pixel; the same picture for no turn.
PicturePtr RotateOutputPicture(const PicturePtr& picture, int32_t rotationCode);

// Gives the picture dpi dots per inch both ways, kept within what a JPEG file can record.
void ApplyOutputResolution(Picture& picture, int32_t dpi);

}  // namespace engine
