#include "engine/DrawingMemory.h"

#include "engine/SourceDecode.h"
#include "platform/formats/jpeg/JpegExport.h"

#include <algorithm>
#include <iterator>

namespace engine {

namespace {

int64_t Pixels(int64_t width, int64_t height) { return width * height; }

int64_t PictureBytes(QSize picture) { return 4 * Pixels(picture.width(), picture.height()); }

// What a JPEG's decoder keeps beside its rows: a progressive file's coefficients of the whole
// picture, 2 bytes each, at most three full-size components.
int64_t JpegCoefficientBytes(const ImageInfo& info) {
  return info.progressive ? 6 * Pixels(info.width, info.height) : 0;
}

// Streamed: the decoder's rows of a few blocks' height and the resampler's ring of scaled rows,
// and the drawing turned upright into a second picture where the file is stored turned.
// Whole: the decoded picture at its scale, its upright copy, and its conversion to sRGB.
int64_t JpegDecodeBytes(const ImageInfo& info, const TargetSize& size, DecodeRoad road) {
  const int eighths = JpegDecodeEighths(info, size);
  auto side = [eighths](int64_t s) { return (s * eighths + 7) / 8; };
  const int64_t decodedWidth = std::max(side(info.width), side(info.height));
  if (road == DecodeRoad::Streamed) {
    const int64_t upright = info.orientation != 1 ? PictureBytes(size.PictureSize()) : 0;
    return 4 * 64 * decodedWidth + upright + JpegCoefficientBytes(info);
  }
  const int64_t picture = 4 * Pixels(side(info.width), side(info.height));
  return (info.orientation != 1 ? 3 : 2) * picture + JpegCoefficientBytes(info);
}

// PNG, TIFF and PSD readers hand out rows. Streamed: the reader's own buffers (a strip, a row of
// tiles, or an interlaced PNG's whole picture) and the resampler's rows and copies. Whole: the
// picture at 4 bytes a pixel, its mask where the rows carry alpha, and its premultiplied copy when
// it is drawn (measured against these counts in DrawingMemoryTest).
int64_t RowsDecodeBytes(const ImageInfo& info, const TargetSize& size, DecodeRoad road) {
  if (road == DecodeRoad::Streamed) return ResampledReadBytes(info, size.PictureSize());
  return info.readerBytes + (info.alpha ? 12 : 4) * Pixels(info.width, info.height);
}

// One count per format; each reader's author keeps its row here. The work a pixel takes is
// relative to a baseline JPEG's, as measured on one core (a 24-megapixel JPEG 6 ms a megapixel,
// PNG 36 to 48, TIFF 6 uncompressed to 26 deflated, taking the middle).
struct FormatMemory {
  const char* format;
  DecodeRoad usualRoad;
  int64_t (*decodeBytes)(const ImageInfo&, const TargetSize&, DecodeRoad);
  int workPerPixel;
};

constexpr FormatMemory kFormats[] = {
    {"jpeg", DecodeRoad::Streamed, JpegDecodeBytes, 1},
    {"png", DecodeRoad::Streamed, RowsDecodeBytes, 6},
    {"tiff", DecodeRoad::Streamed, RowsDecodeBytes, 3},
    {"psd", DecodeRoad::Streamed, RowsDecodeBytes, 2},
};

// Only these formats are ever judged readable; a header of another is never drawn.
const FormatMemory& MemoryOf(const ImageInfo& info) {
  for (const FormatMemory& format : kFormats)
    if (info.format == QLatin1String(format.format)) return format;
  return kFormats[std::size(kFormats) - 1];
}

// The JPEG encoder a pixel: 2 bytes a coefficient, 1.5 samples a pixel with the colour subsampled
// (4:2:0), 3 without; and the JPEG at most as large as random noise makes it (0.8 bytes a pixel at
// quality 89, 2.9 at 100).
int64_t EncoderBytesPerPixel(int quality) {
  return JpegQuality(quality) < kFullColourQuality ? 3 + 1 : 6 + 3;
}

}  // namespace

DecodeRoad UsualRoad(const ImageInfo& info) { return MemoryOf(info).usualRoad; }

int64_t DecodingBytes(const ImageInfo& info, const TargetSize& size, DecodeRoad road) {
  return MemoryOf(info).decodeBytes(info, size, road) + PictureBytes(size.PictureSize());
}

int64_t FinishingBytes(QSize picture, const OutputFinish& finish) {
  const int64_t pixels = Pixels(picture.width(), picture.height());
  const int64_t turnedCopy = finish.turned ? 4 * pixels : 0;
  return 4 * pixels + std::max(turnedCopy, EncoderBytesPerPixel(finish.quality) * pixels);
}

int64_t DrawingBytes(const ImageInfo& info, const TargetSize& size, DecodeRoad road,
                     const OutputFinish& finish) {
  return std::max(DecodingBytes(info, size, road), FinishingBytes(size.PictureSize(), finish));
}

int64_t DrawingWork(const ImageInfo& info) {
  return MemoryOf(info).workPerPixel * Pixels(std::max(info.width, 0), std::max(info.height, 0));
}

void MemoryBudget::BeginDrawing(int64_t peak) {
  drawing_ += peak;
  Record();
}

void MemoryBudget::EndDrawing(int64_t peak, int64_t result) {
  drawing_ -= peak;
  waiting_ += result;
  Record();
}

void MemoryBudget::Take(int64_t result) {
  waiting_ -= result;
  taken_ += result;
}

MemoryBudget::AwaitedAdmission MemoryBudget::AdmitsAwaited(int64_t need) const {
  if (Admits(need)) return {true, 0};
  const int64_t beside = drawing_ + taken_;
  if (beside == 0 && need > limit_ - forTheJob_) return {true, waiting_};  // drawn alone
  if (beside + forTheJob_ + need > limit_) return {false, 0};
  return {true, Counted() + need - limit_};
}

void MemoryBudget::HoldForTheJob(int64_t bytes) {
  forTheJob_ = bytes;
  Record();
}

void MemoryBudget::DropAllButTaken() {
  drawing_ = 0;
  waiting_ = 0;
  forTheJob_ = 0;
}

}  // namespace engine
