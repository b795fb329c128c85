#pragma once
// What a format's reader holds while it decodes one image, and the work a pixel takes, as measured
// for each reader (bench_engine --memory prints each count beside the peak it measures). Each
// format's folder keeps its own facts (jpeg/JpegMemory.cpp, png/PngMemory.cpp, ...); the table in
// FormatMemory.cpp registers them, a row a format. The job's memory budget counts with them.
#include "platform/formats/ImageReader.h"

#include <QSize>
#include <cstdint>

// How a source's pixels reach the output picture.
enum class DecodeRoad {
  Streamed,  // rows flow from the decoder into the resampler: no decoded picture is ever whole
  Whole,     // the picture is decoded whole (reduced where the format allows), then drawn
};

// What a drawing asks of the reader: a decoded picture of at least `least` pixels, upright (a
// format that reduces as it decodes goes no smaller, by `scales`), its rows drawn into an output
// picture of `output` pixels.
struct DecodeRequest {
  QSize least;
  QSize output;
  JpegScales scales = JpegScales::PowersOfTwo;
};

struct FormatMemory {
  const char* format;  // as ImageInfo::format names it
  // The road its reader takes unless the file asks for another (one the streamed decode does not
  // take is read whole).
  DecodeRoad usualRoad;
  // What the reader holds on `road`: rows or the whole picture, with the copies the format needs;
  // the output picture not counted.
  int64_t (*decodeBytes)(const ImageInfo& info, const DecodeRequest& request, DecodeRoad road);
  // The work a pixel takes, relative to a baseline JPEG's (6 ms a megapixel on one core).
  int workPerPixel;
};

// The facts of the image's format. Only the formats of the table are ever judged readable.
const FormatMemory& FormatMemoryOf(const ImageInfo& info);

// The count of the readers that hand out rows (PNG, TIFF, PSD). Streamed: the reader's own buffers
// (a strip, a row of tiles, or an interlaced PNG's whole picture) and the resampler's rows and
// copies. Whole: the picture at 4 bytes a pixel, its mask where the rows carry alpha, and its
// premultiplied copy when it is drawn.
int64_t RowsDecodeBytes(const ImageInfo& info, const DecodeRequest& request, DecodeRoad road);
