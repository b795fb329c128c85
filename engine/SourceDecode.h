#pragma once
// Reading a source image only as large as its output needs: a JPEG is decoded at the smallest
// scale (1/8, 1/4, 1/2 or full) that still holds every output pixel's worth of detail, so a
// 12-megapixel photo bound for 1024 pixels is never decoded whole.
#include "engine/TargetSize.h"
#include "platform/ImageReader.h"

#include <QSize>

namespace engine {

// The smallest decoded size of a sourceWidth x sourceHeight image that still gives the output of
// `size` full detail: the whole source at the output size, or, in the crop mode, a source whose
// crop window covers the output size.
QSize SourceDecodeSize(const TargetSize& size, int32_t sourceWidth, int32_t sourceHeight);

// The target size for drawing from a source decoded at decodedWidth x decodedHeight instead of
// its full sourceWidth x sourceHeight: the crop window scaled along (at least one pixel a side).
TargetSize TargetSizeForDecodedSource(const TargetSize& size, int32_t sourceWidth,
                                      int32_t sourceHeight, int32_t decodedWidth,
                                      int32_t decodedHeight);

// The source picture for an output of `size`, decoded at the scale SourceDecodeSize allows.
ImageReadResult ReadSourceForOutput(const QString& path, const TargetSize& size,
                                    const ImageInfo& info);

}  // namespace engine
