// What the JPEG reader holds while it decodes (the baseline of the work a pixel takes: a
// 24-megapixel JPEG decodes at 6 ms a megapixel on one core).
#include "platform/formats/FormatMemory.h"
#include "platform/formats/jpeg/ImageReaderJpeg.h"

#include <algorithm>

namespace {

// A progressive file's coefficients of the whole picture, 2 bytes each, at most three full-size
// components.
int64_t CoefficientBytes(const ImageInfo& info) {
  return info.progressive ? 6 * int64_t(info.width) * info.height : 0;
}

// Streamed: the decoder's rows of a few blocks' height and the resampler's ring of scaled rows,
// and the drawing turned upright into a second picture where the file is stored turned.
// Whole: the decoded picture at its scale, its upright copy, and its conversion to sRGB.
int64_t DecodeBytes(const ImageInfo& info, const DecodeRequest& request, DecodeRoad road) {
  const int eighths = jpegread::ScaleInEighths(
      info.width, info.height, request.least.width(), request.least.height(),
      request.scales == JpegScales::Eighths ? jpegread::Steps::Eighths : jpegread::Steps::PowersOfTwo);
  auto side = [eighths](int64_t s) { return (s * eighths + 7) / 8; };
  if (road == DecodeRoad::Streamed) {
    const int64_t decodedWidth = std::max(side(info.width), side(info.height));
    const int64_t upright = info.orientation != 1 ? 4 * int64_t(request.output.width()) * request.output.height() : 0;
    return 4 * 64 * decodedWidth + upright + CoefficientBytes(info);
  }
  const int64_t picture = 4 * side(info.width) * side(info.height);
  return (info.orientation != 1 ? 3 : 2) * picture + CoefficientBytes(info);
}

}  // namespace

extern const FormatMemory kJpegMemory{"jpeg", DecodeRoad::Streamed, DecodeBytes, 1};
