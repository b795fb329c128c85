/*
 * Picks a format's memory facts by name and estimates the bytes a decode by rows needs.
 */
#include "platform/formats/FormatMemory.h"

#include <iterator>

// Each format's own facts, in its folder.
extern const FormatMemory kJpegMemory, kPngMemory, kTiffMemory, kPsdMemory;

namespace {

constexpr const FormatMemory* kFormats[] = {&kJpegMemory, &kPngMemory, &kTiffMemory, &kPsdMemory};

}  // namespace

const FormatMemory& FormatMemoryOf(const ImageInfo& info) {
  for (const FormatMemory* format : kFormats)
    if (info.format == QLatin1String(format->format)) return *format;
  // An unknown format gets the facts of the last entry, kPsdMemory.
  return *kFormats[std::size(kFormats) - 1];
}

int64_t RowsDecodeBytes(const ImageInfo& info, const DecodeRequest& request, DecodeRoad road) {
  if (road == DecodeRoad::Streamed) return ResampledReadBytes(info, request.output);
  // 1000 x 1000 pixels add 12,000,000 bytes with alpha, 4,000,000 without.
  return info.readerBytes + (info.alpha ? 12 : 4) * int64_t(info.width) * info.height;
}
