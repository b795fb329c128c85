#include "engine/DrawingMemory.h"

#include "engine/SourceDecode.h"

#include <algorithm>

namespace engine {

namespace {

int64_t Pixels(int64_t width, int64_t height) { return width * height; }

// The output picture, a turned copy of it, and the JPEG (at most as large as the picture).
int64_t OutputBytes(const TargetSize& size) {
  const QSize out = size.PictureSize();
  return 3 * 4 * Pixels(out.width(), out.height());
}

// What a JPEG's decoder keeps beside its rows: a progressive file's coefficients of the whole
// picture, 2 bytes each, at most three full-size components.
int64_t JpegCoefficientBytes(const ImageInfo& info) {
  return info.progressive ? 6 * Pixels(info.width, info.height) : 0;
}

// Streamed: the decoder's rows of a few blocks' height and the resampler's ring of scaled rows.
// Whole: the decoded picture at its scale, its upright copy, and its conversion to sRGB.
int64_t JpegDecodeBytes(const ImageInfo& info, const TargetSize& size, DecodeRoad road) {
  const int eighths = JpegDecodeEighths(info, size);
  auto side = [eighths](int64_t s) { return (s * eighths + 7) / 8; };
  const int64_t decodedWidth = std::max(side(info.width), side(info.height));
  if (road == DecodeRoad::Streamed)
    return 4 * 64 * decodedWidth + JpegCoefficientBytes(info);
  const int64_t picture = 4 * Pixels(side(info.width), side(info.height));
  return (info.orientation != 1 ? 3 : 2) * picture + JpegCoefficientBytes(info);
}

// Qt's readers give the whole picture (8 bytes a pixel for 16-bit samples), which the picture
// copies to 4 bytes a pixel; with transparency the picture also keeps a mask, and drawing it takes
// a premultiplied copy. Measured: 4.3, 12 and 13 to 16 bytes a pixel for opaque, 16-bit and
// transparent pictures.
int64_t WholePictureBytes(const ImageInfo& info, const TargetSize&, DecodeRoad) {
  const int64_t perPixel = (info.sampleBits > 8 ? 8 : 0) + (info.alpha ? 11 : 0) + 5;
  return perPixel * Pixels(info.width, info.height);
}

// Our PSD reader gives the merged image at 4 bytes a pixel, the picture adopts it, and a
// transparent one has a mask and a premultiplied copy to draw from (measured: 4.3 bytes a pixel
// opaque); the header read does not tell transparency, so it is counted.
int64_t PsdDecodeBytes(const ImageInfo& info, const TargetSize&, DecodeRoad) {
  return 16 * Pixels(info.width, info.height);
}

// One count per format; each reader's author keeps its row here.
struct FormatMemory {
  const char* format;
  DecodeRoad usualRoad;
  int64_t (*decodeBytes)(const ImageInfo&, const TargetSize&, DecodeRoad);
};

constexpr FormatMemory kFormats[] = {
    {"jpeg", DecodeRoad::Streamed, JpegDecodeBytes},
    {"png", DecodeRoad::Whole, WholePictureBytes},
    {"tiff", DecodeRoad::Whole, WholePictureBytes},
    {"psd", DecodeRoad::Whole, PsdDecodeBytes},
};
// Any other format Qt reads.
constexpr FormatMemory kOtherFormat = {"", DecodeRoad::Whole, WholePictureBytes};

const FormatMemory& MemoryOf(const ImageInfo& info) {
  for (const FormatMemory& format : kFormats)
    if (info.format == QLatin1String(format.format)) return format;
  return kOtherFormat;
}

}  // namespace

DecodeRoad UsualRoad(const ImageInfo& info) { return MemoryOf(info).usualRoad; }

int64_t DrawingBytes(const ImageInfo& info, const TargetSize& size, DecodeRoad road) {
  return MemoryOf(info).decodeBytes(info, size, road) + OutputBytes(size);
}

}  // namespace engine
