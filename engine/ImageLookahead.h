#pragma once
// The pixel work of a job's images, done ahead on worker threads: while the job shows, asks about
// and writes one image, the next few are read, judged by the limit filter and drawn at their
// target size, each exactly once. The settings that decide this work cannot change while a job
// runs, so the result is the same as doing it image by image.
#include "engine/LimitFilter.h"
#include "engine/TargetSize.h"
#include "platform/ImageReader.h"
#include "platform/Picture.h"

#include <QString>
#include <QStringList>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <optional>

namespace engine {

// The settings that decide an image's preparation, taken when the job starts.
struct PreparationSettings {
  LimitSettings limits;
  SizeSettings size;
  int32_t rotation = 0;
  int32_t resolution = 72;
};

// One image as far as it can be made before the job reaches it: its header, the limit filter's
// verdict and, for an image that passes, the output picture drawn, turned and given its
// resolution (the watermarks come later, on the job thread).
struct PreparedImage {
  bool unreadable = false;  // no file, no picture header, or pixels that cannot be decoded
  ImageInfo info;
  std::optional<SkipReason> skip;
  TargetSize size;
  PicturePtr output;
  bool tooLarge = false;  // the output picture could not be made in memory
  int64_t heldBytes = 0;  // pixel memory counted against the lookahead's budget while queued
};

class ImageLookahead {
public:
  static constexpr int64_t kDefaultBudgetBytes = int64_t(768) << 20;
  // Images worked on at once: one per core, at most four.
  static int DefaultDepth();

  ImageLookahead(QStringList paths, PreparationSettings settings, int depth = DefaultDepth(),
                 int64_t budgetBytes = kDefaultBudgetBytes);
  // Waits for the work still in flight.
  ~ImageLookahead();
  ImageLookahead(const ImageLookahead&) = delete;
  ImageLookahead& operator=(const ImageLookahead&) = delete;

  // The prepared image at index; indexes are taken in increasing order. Waits for it, letting the
  // event loop run while it waits on the job thread. Rethrows a failure of its preparation.
  PreparedImage Take(int index);
  // Drops what was prepared beyond the last image taken: its source file has been replaced.
  void Discard();

private:
  // Pixel memory of the images in preparation and in the queue. An image waits until its memory
  // fits, except the one the job takes next, which never waits, so the job always goes on.
  struct Budget {
    std::mutex mutex;
    std::condition_variable freed;
    int64_t limit = 0;
    int64_t used = 0;
    int head = 0;  // the index the job takes next
    void Acquire(int index, int64_t bytes);
    void Release(int64_t bytes);
    void Advance(int head);
  };
  struct Slot {
    int index;
    std::future<PreparedImage> result;
  };

  void FillFrom(int index);
  static PreparedImage Wait(std::future<PreparedImage>& result);

  QStringList paths_;
  PreparationSettings settings_;
  int depth_;
  std::shared_ptr<Budget> budget_;
  std::deque<Slot> slots_;
};

}  // namespace engine
