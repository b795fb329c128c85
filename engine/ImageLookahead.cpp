#include "engine/ImageLookahead.h"

#include "engine/OutputPicture.h"
#include "engine/SourceDecode.h"
#include "platform/FolderItem.h"
#include "platform/gui/Thread.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

namespace engine {

namespace {

constexpr int64_t kBytesPerPixel = 4;

int64_t Area(QSize size) { return int64_t(size.width()) * size.height(); }

// Memory for decoding and drawing: the decoded source (at most twice the least decoded size each
// way, never beyond the whole picture) and the output picture, twice while it is turned.
int64_t WorkingBytes(const ImageInfo& info, const TargetSize& size) {
  const int64_t whole = int64_t(info.width) * info.height;
  const int64_t decoded = std::min(whole, 4 * Area(SourceDecodeSize(size, info.width, info.height)));
  return (decoded + 2 * Area(size.PictureSize())) * kBytesPerPixel;
}

// Prepares one image, reading only its header when the limit filter skips it. `hold` is called with the working memory before the pixels are decoded and
// `release` with what is freed once the output is drawn (the output itself stays held).
PreparedImage Prepare(const QString& path, const PreparationSettings& settings,
                      const std::function<void(int64_t)>& hold,
                      const std::function<void(int64_t)>& release) {
  PreparedImage image;
  const FolderItem source = GetFolderItem(path);
  if (source.IsNil()) {
    image.unreadable = true;
    return image;
  }
  image.info = ReadImageInfo(source.AbsolutePath());
  if (!image.info.ok() || image.info.width < 1 || image.info.height < 1) {
    image.unreadable = true;
    return image;
  }
  const FileDates dates{[&source] { return source.CreationDate(); },
                        [&source] { return source.ModificationDate(); }};
  image.skip = ApplyLimitFilter(settings.limits, image.info.width, image.info.height, dates);
  if (image.skip) return image;

  image.size = ComputeTargetSize(settings.size, image.info.width, image.info.height);
  const int64_t working = WorkingBytes(image.info, image.size);
  const int64_t output = Area(image.size.PictureSize()) * kBytesPerPixel;
  hold(working);
  struct Releaser {  // gives back the working memory however the drawing ends
    const std::function<void(int64_t)>& release;
    int64_t bytes;
    ~Releaser() { release(bytes); }
  } releaser{release, working};

  const ImageReadResult read = ReadSourceForOutput(source.AbsolutePath(), image.size, image.info);
  if (!read.ok()) {
    image.unreadable = true;
    return image;
  }
  const TargetSize drawn = TargetSizeForDecodedSource(image.size, image.info.width,
                                                      image.info.height, read.picture->Width(),
                                                      read.picture->Height());
  PicturePtr picture = RenderOutputPicture(*read.picture, drawn);
  if (!picture) {
    image.tooLarge = true;
    return image;
  }
  if (NormalizedRotation(settings.rotation) != 0)
    picture = RotateOutputPicture(picture, settings.rotation);
  ApplyOutputResolution(*picture, settings.resolution);
  image.output = picture;
  image.heldBytes = output;
  releaser.bytes = working - output;
  return image;
}

}  // namespace

int ImageLookahead::DefaultDepth() {
  return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 4);
}

void ImageLookahead::Budget::Acquire(int index, int64_t bytes) {
  std::unique_lock lock(mutex);
  freed.wait(lock, [&] { return index <= head || used == 0 || used + bytes <= limit; });
  used += bytes;
}

void ImageLookahead::Budget::Release(int64_t bytes) {
  {
    std::lock_guard lock(mutex);
    used -= bytes;
  }
  freed.notify_all();
}

void ImageLookahead::Budget::Advance(int next) {
  {
    std::lock_guard lock(mutex);
    head = std::max(head, next);
  }
  freed.notify_all();
}

ImageLookahead::ImageLookahead(QStringList paths, PreparationSettings settings, int depth,
                               int64_t budgetBytes)
    : paths_(std::move(paths)),
      settings_(std::move(settings)),
      depth_(std::max(depth, 1)),
      budget_(std::make_shared<Budget>()) {
  budget_->limit = budgetBytes;
}

ImageLookahead::~ImageLookahead() {
  // Nothing waits for the budget any more: let every worker finish, then wait for them.
  budget_->Advance(int(paths_.size()));
  slots_.clear();
}

void ImageLookahead::FillFrom(int index) {
  int next = slots_.empty() ? index : slots_.back().index + 1;
  while (int(slots_.size()) < depth_ && next < paths_.size()) {
    const QString path = paths_[next];
    const PreparationSettings settings = settings_;
    const std::shared_ptr<Budget> budget = budget_;
    const int at = next;
    slots_.push_back({at, std::async(std::launch::async, [path, settings, budget, at] {
                        return Prepare(
                            path, settings, [&](int64_t bytes) { budget->Acquire(at, bytes); },
                            [&](int64_t bytes) { budget->Release(bytes); });
                      })});
    ++next;
  }
}

PreparedImage ImageLookahead::Wait(std::future<PreparedImage>& result) {
  if (Thread::CanYield()) {
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
      Thread::Sleep(1);
  }
  return result.get();
}

PreparedImage ImageLookahead::Take(int index) {
  while (!slots_.empty() && slots_.front().index < index) {
    PreparedImage skipped = Wait(slots_.front().result);
    budget_->Release(skipped.heldBytes);
    slots_.pop_front();
  }
  budget_->Advance(index);
  FillFrom(index);
  Slot slot = std::move(slots_.front());
  slots_.pop_front();
  PreparedImage image = Wait(slot.result);
  budget_->Release(image.heldBytes);
  image.heldBytes = 0;
  FillFrom(index + 1);
  return image;
}

void ImageLookahead::Discard() {
  budget_->Advance(slots_.empty() ? budget_->head : slots_.front().index);
  while (!slots_.empty()) {
    try {
      PreparedImage dropped = Wait(slots_.front().result);
      budget_->Release(dropped.heldBytes);
    } catch (...) {
      // A failure of work that is thrown away does not matter.
    }
    slots_.pop_front();
  }
}

}  // namespace engine
