/*
 * Estimates in bytes what one image takes while it is decoded and while it is finished, and keeps
 * the running sums that decide when another drawing may begin. The two stages follow each other,
 * so the larger one stands for the image. The budget has no lock of its own: its callers must
 * serialise their calls.
 */
#include "engine/DrawingMemory.h"

#include "engine/SourceDecode.h"
#include "platform/formats/jpeg/JpegExport.h"

#include <algorithm>

namespace engine {

namespace {

int64_t Pixels(int64_t width, int64_t height) { return width * height; }

int64_t PictureBytes(QSize picture) { return 4 * Pixels(picture.width(), picture.height()); }

DecodeRequest RequestFor(const ImageInfo& info, const TargetSize& size) {
  return {SourceDecodeSize(size, info.width, info.height), size.PictureSize(), kJpegScales};
}

// The JPEG encoder a pixel: 2 bytes a coefficient, 1.5 samples a pixel with the colour subsampled
// (4:2:0), 3 without; and the JPEG at most as large as random noise makes it (0.8 bytes a pixel at
// quality 89, 2.9 at 100).
int64_t EncoderBytesPerPixel(int quality) {
  return JpegQuality(quality) < kFullColourQuality ? 3 + 1 : 6 + 3;
}

}  // namespace

DecodeRoad UsualRoad(const ImageInfo& info) { return FormatMemoryOf(info).usualRoad; }

int64_t DecodingBytes(const ImageInfo& info, const TargetSize& size, DecodeRoad road) {
  return FormatMemoryOf(info).decodeBytes(info, RequestFor(info, size), road) + PictureBytes(size.PictureSize());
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
  // Negative sides count as zero, so two of them cannot multiply into a positive amount of work.
  return FormatMemoryOf(info).workPerPixel * Pixels(std::max(info.width, 0), std::max(info.height, 0));
}

void MemoryBudget::BeginDrawing(int64_t peak) {
  drawing_ += peak;
  Record();
}

void MemoryBudget::EndDrawing(int64_t peak, int64_t result) {
  // The peak goes out before the result comes in, so Record never sees both at once.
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
  // With a limit of 100, 30 drawing, 50 waiting and a need of 40, this gives back 80 + 40 - 100 =
  // 20.
  return {true, Counted() + need - limit_};
}

void MemoryBudget::HoldForTheJob(int64_t bytes) {
  forTheJob_ = bytes;
  Record();
}

void MemoryBudget::DropAllButTaken() {
  // taken_ stays, because outputs still held subtract themselves later through LetGo and would
  // drive it negative.
  drawing_ = 0;
  waiting_ = 0;
  forTheJob_ = 0;
}

}  // namespace engine
