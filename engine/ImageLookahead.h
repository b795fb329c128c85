#pragma once
// The pixel work of a job's images, done on worker threads: while the job shows, asks about and
// writes one image, the next is read, judged by the limit filter, drawn at its target size,
// turned and stamped, each exactly once. The settings that decide this work cannot change while
// a job runs, so the result is the same as doing it image by image. No more than two images are
// in memory at once: the one the job works on and the next.
#include "engine/LimitFilter.h"
#include "engine/OutputFile.h"
#include "engine/TargetSize.h"
#include "engine/WatermarkStamp.h"
#include "platform/ImageReader.h"
#include "platform/Picture.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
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
  // The watermarks of the job, drawn on every output picture; nullptr: none.
  std::shared_ptr<const WatermarkStamp> stamp;
};

// One image as far as it can be made before the job reaches it: its header, the limit filter's
// verdict, the file's size and dates and, for an image that passes, the output picture drawn,
// turned, given its resolution and stamped.
struct PreparedImage {
  bool unreadable = false;  // no file, no picture header, or pixels that cannot be decoded
  QString unreadableReason;  // why, as the reader tells it
  ImageInfo info;
  std::optional<SkipReason> skip;
  TargetSize size;
  PicturePtr output;
  bool tooLarge = false;  // the output picture could not be made in memory
  int64_t fileLength = 0;
  SourceDates dates;
};

class ImageLookahead {
public:
  // The image the job works on and the one prepared meanwhile.
  static constexpr int kImagesAtOnce = 2;

  // Starts preparing the first image.
  ImageLookahead(QStringList paths, PreparationSettings settings);
  // Stops work not yet begun and waits for the work in flight.
  ~ImageLookahead();
  ImageLookahead(const ImageLookahead&) = delete;
  ImageLookahead& operator=(const ImageLookahead&) = delete;

  // The prepared image at index; indexes are taken in increasing order, and taking one tells
  // that the job is done with every image before it. Waits for it, letting the event loop run
  // while it waits on the job thread. Rethrows a failure of its preparation.
  PreparedImage Take(int index);
  // Waits, letting the event loop run, until the image at index is prepared or `interrupt`
  // answers true; tells, like Take, that the job is done with every image before index. Returns
  // at once outside the job thread. Returns whether the image is prepared.
  bool WaitFor(int index, const std::function<bool()>& interrupt);
  // Drops what was prepared beyond the last image taken: its source file has been replaced.
  void Discard();
  // Stops work not yet begun and waits for the work in flight, letting the event loop run.
  void Finish();

private:
  struct Slot {
    int index;
    std::shared_ptr<std::atomic<bool>> cancelled;
    std::future<PreparedImage> result;
  };

  void Advance(int index);
  void FillFrom(int index);
  void DropSlots();
  // Stops the slot's work and waits for it, letting the event loop run; its result is not used.
  static void Forget(Slot& slot);
  static PreparedImage Wait(std::future<PreparedImage>& result);

  QStringList paths_;
  PreparationSettings settings_;
  std::shared_ptr<std::mutex> stamping_;  // one output stamped at a time: fonts are not shared
  std::deque<Slot> slots_;                // in preparation or prepared, in index order
  int held_ = -1;                         // the image the job works on; -1: none
};

}  // namespace engine
