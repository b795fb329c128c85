#include "engine/SourceDecode.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// ceil(extent x part / whole), kept within 1 .. extent.
int32_t ShareOf(int32_t extent, int32_t part, int32_t whole) {
  if (whole < 1) return extent;
  const double share = std::ceil(static_cast<double>(extent) * part / whole);
  return static_cast<int32_t>(std::clamp(share, 1.0, static_cast<double>(std::max(extent, 1))));
}

int32_t Scaled(int32_t value, int32_t decoded, int32_t full) {
  if (full < 1 || decoded == full) return value;
  const double scaled = std::round(static_cast<double>(value) * decoded / full);
  return static_cast<int32_t>(std::clamp(scaled, 1.0, static_cast<double>(kMaxPictureSide)));
}

}  // namespace

QSize SourceDecodeSize(const TargetSize& size, int32_t sourceWidth, int32_t sourceHeight) {
  const QSize out = size.PictureSize();
  if (!size.crop) {
    return QSize(std::min(out.width(), sourceWidth), std::min(out.height(), sourceHeight));
  }
  // The crop window, in source pixels, must reach out.width x out.height after decoding.
  return QSize(ShareOf(sourceWidth, out.width(), size.crop->width),
               ShareOf(sourceHeight, out.height(), size.crop->height));
}

TargetSize TargetSizeForDecodedSource(const TargetSize& size, int32_t sourceWidth,
                                      int32_t sourceHeight, int32_t decodedWidth,
                                      int32_t decodedHeight) {
  TargetSize scaled = size;
  if (scaled.crop) {
    scaled.crop->width = Scaled(scaled.crop->width, decodedWidth, sourceWidth);
    scaled.crop->height = Scaled(scaled.crop->height, decodedHeight, sourceHeight);
  }
  return scaled;
}

ImageReadResult ReadSourceForOutput(const QString& path, const TargetSize& size,
                                    const ImageInfo& info) {
  const QSize least = SourceDecodeSize(size, info.width, info.height);
  return ReadImageScaled(path, least.width(), least.height());
}

}  // namespace engine
