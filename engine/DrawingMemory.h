#pragma once
// The memory drawing one image takes at its peak, as the memory budget of the images prepared
// ahead counts it, and the budget itself. Each format's reader has its own count, on each road its
// pixels may take to the output, kept with the reader (platform/formats/FormatMemory.h); the
// figures are measured (bench_engine --memory prints each count beside the peak it measures, for
// reduced and for enlarged outputs).
#include "engine/TargetSize.h"
#include "platform/formats/FormatMemory.h"
#include "platform/formats/ImageReader.h"

#include <QSize>
#include <cstdint>

namespace engine {

using ::DecodeRoad;

// The road the reader of the image's format takes unless the file asks for another (one the
// streamed decode does not take is read whole).
DecodeRoad UsualRoad(const ImageInfo& info);

// How the output picture is finished once it is drawn: turned a quarter (or half) or not, and the
// JPEG quality it is encoded at (from 90 on its colour is not subsampled).
struct OutputFinish {
  bool turned = false;
  int quality = 80;
};

// While the image is drawn: what the decoder holds on `road` (rows or the whole picture, with the
// copies its format needs, and a progressive JPEG's coefficients) and the output picture.
int64_t DecodingBytes(const ImageInfo& info, const TargetSize& size, DecodeRoad road);

// While the output picture of `picture` pixels is finished: the picture with its turned copy, or
// with the JPEG encoder's coefficients of the whole picture (it optimises its Huffman tables in a
// second pass) and the JPEG. Once drawn the decoder holds nothing.
int64_t FinishingBytes(QSize picture, const OutputFinish& finish);

// An upper bound of the memory drawing a judged image takes at once: the larger of the two stages.
int64_t DrawingBytes(const ImageInfo& info, const TargetSize& size, DecodeRoad road,
                     const OutputFinish& finish = {});
inline int64_t DrawingBytes(const ImageInfo& info, const TargetSize& size,
                            const OutputFinish& finish = {}) {
  return DrawingBytes(info, size, UsualRoad(info), finish);
}

// A rough measure of the time drawing the image takes, to begin the longest first: its pixels,
// weighed by what its format's decoder costs a pixel (measured on one core).
int64_t DrawingWork(const ImageInfo& info);

// The memory budget of the images a job prepares ahead. Each image is counted from the moment its
// drawing begins (its peak, DrawingBytes) until the job lets go of its output: once drawn, its
// output picture and JPEG are counted as they are while they wait for the job and while the job
// holds them. What the job holds for all its images (the part of the image watermark made) is
// counted beside them. A drawing begins only where it fits beside what is counted, or when no
// image is counted: an image larger than the budget is drawn alone.
class MemoryBudget {
public:
  explicit MemoryBudget(int64_t limit) : limit_(limit) {}

  // Whether a drawing may begin that needs `room` (its own peak, and what it must leave for the
  // image the job waits for).
  bool Admits(int64_t room) const { return Images() == 0 || Counted() + room <= limit_; }

  // What the image the job waits for, needing `need`, may do. Results waiting for the job never
  // keep it waiting, for the job takes none of them before it: where they leave no room, enough
  // of them are given back (to be drawn again later) once what is counted beside them (drawings
  // in flight, the output the job holds) leaves room, and all of them where it is larger than the
  // budget and nothing else is counted. Where it waits, it waits for drawings to end or the job to
  // let go, never for itself. (An image counted again, read whole after its judgement or judged
  // afresh, needs more than was left for it.)
  struct AwaitedAdmission {
    bool begins = false;
    int64_t giveBack = 0;  // bytes of waiting results to give back first, at least
  };
  AwaitedAdmission AdmitsAwaited(int64_t need) const;

  // Whether the results waiting for the job hold more than their share of the budget, an eighth:
  // enough ahead to keep the workers busy while the job waits for a long image, without holding
  // the whole budget in results of small images (a 2,000-image job peaked 390 MB higher).
  bool WaitingFull() const { return waiting_ > limit_ / 8; }

  void BeginDrawing(int64_t peak);
  // The drawing that was counted `peak` ended; its result of `result` bytes (0: none kept) waits
  // for the job.
  void EndDrawing(int64_t peak, int64_t result);
  // A result waiting for the job is dropped unseen, or given back to be drawn again.
  void DropWaiting(int64_t result) { waiting_ -= result; }
  // The job takes a waiting result, and counts it until it lets go of it.
  void Take(int64_t result);
  void LetGo(int64_t result) { taken_ -= result; }
  // What the job holds for all its images now (it grows or shrinks as they need).
  void HoldForTheJob(int64_t bytes);
  // Every drawing and waiting result is gone (the job ended), and what it held for all of them;
  // what the job still holds of an image's is counted until it lets go.
  void DropAllButTaken();

  int64_t Counted() const { return Images() + forTheJob_; }
  int64_t Peak() const { return peak_; }

private:
  int64_t Images() const { return drawing_ + waiting_ + taken_; }
  void Record() { peak_ = std::max(peak_, Counted()); }

  int64_t limit_;
  int64_t drawing_ = 0;
  int64_t waiting_ = 0;
  int64_t taken_ = 0;
  int64_t forTheJob_ = 0;
  int64_t peak_ = 0;
};

}  // namespace engine
