#pragma once
// The memory drawing one image takes at its peak, as the memory budget of the images prepared
// ahead counts it. Each format's reader has its own count, on each road its pixels may take to the
// output; the figures are measured (bench_engine prints each count beside the peak it measures).
#include "engine/TargetSize.h"
#include "platform/ImageReader.h"

#include <cstdint>

namespace engine {

// How a source's pixels reach the output picture.
enum class DecodeRoad {
  Streamed,  // rows flow from the decoder into the resampler: no decoded picture is ever whole
  Whole,     // the picture is decoded whole (reduced where the format allows), then drawn
};

// The road the reader of the image's format takes unless the file asks for another (a JPEG in
// CMYK or with a colour profile to convert is read whole).
DecodeRoad UsualRoad(const ImageInfo& info);

// An upper bound of the memory drawing a judged image takes at once on `road`: what the decoder
// holds (rows or the whole picture, with the copies its format needs, and a progressive JPEG's
// coefficients), the output picture and its turned copy, and the JPEG.
int64_t DrawingBytes(const ImageInfo& info, const TargetSize& size, DecodeRoad road);
inline int64_t DrawingBytes(const ImageInfo& info, const TargetSize& size) {
  return DrawingBytes(info, size, UsualRoad(info));
}

// A rough measure of the time drawing the image takes, to begin the longest first: its pixels,
// weighed by what its format's decoder costs a pixel (measured on one core).
int64_t DrawingWork(const ImageInfo& info);

}  // namespace engine
