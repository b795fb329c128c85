#include "engine/ImageLookahead.h"

#include "engine/OutputPicture.h"
#include "engine/SourceDecode.h"
#include "platform/Exceptions.h"
#include "platform/FolderItem.h"
#include "platform/gui/Thread.h"

#include <algorithm>
#include <chrono>

namespace engine {

namespace {

// Prepares one image, reading only its header when the limit filter skips it. Work that is
// cancelled stops between its steps; its result is never used.
PreparedImage Prepare(const QString& path, const PreparationSettings& settings,
                      const std::atomic<bool>& cancelled, std::mutex& stamping) {
  PreparedImage image;
  const FolderItem source = GetFolderItem(path);
  if (source.IsNil() || cancelled) {
    image.unreadable = true;
    image.unreadableReason = QStringLiteral("the file does not exist");
    return image;
  }
  image.info = ReadImageInfo(source.AbsolutePath());
  if (!image.info.ok() || image.info.width < 1 || image.info.height < 1) {
    image.unreadable = true;
    image.unreadableReason = image.info.ok() ? QStringLiteral("the image has no pixels") : image.info.reason;
    return image;
  }
  image.fileLength = source.Length();
  image.dates = SourceDates{source.CreationDate(), source.ModificationDate()};
  const FileDates dates{[&image] { return image.dates.creation; },
                        [&image] { return image.dates.modification; }};
  image.skip = ApplyLimitFilter(settings.limits, image.info.width, image.info.height, dates);
  if (image.skip || cancelled) return image;

  image.size = ComputeTargetSize(settings.size, image.info.width, image.info.height);
  const ImageReadResult read = ReadSourceForOutput(source.AbsolutePath(), image.size, image.info);
  if (!read.ok()) {
    image.unreadable = true;
    image.unreadableReason = read.reason;
    return image;
  }
  if (cancelled) return image;
  PicturePtr picture =
      RenderOutputPicture(*read.picture, read.scale,
                          QSize(image.info.width, image.info.height), image.size);
  if (!picture) {
    image.tooLarge = true;
    return image;
  }
  if (NormalizedRotation(settings.rotation) != 0)
    picture = RotateOutputPicture(picture, settings.rotation);
  ApplyOutputResolution(*picture, settings.resolution);
  if (settings.stamp && !cancelled) {
    std::lock_guard lock(stamping);
    settings.stamp->Apply(*picture);
  }
  image.output = picture;
  return image;
}

}  // namespace

ImageLookahead::ImageLookahead(QStringList paths, PreparationSettings settings)
    : paths_(std::move(paths)),
      settings_(std::move(settings)),
      stamping_(std::make_shared<std::mutex>()) {
  FillFrom(0);
}

ImageLookahead::~ImageLookahead() {
  for (Slot& slot : slots_) *slot.cancelled = true;
  slots_.clear();  // each future waits for its work
}

void ImageLookahead::FillFrom(int index) {
  int next = slots_.empty() ? std::max(index, held_ + 1) : slots_.back().index + 1;
  while (int(slots_.size()) + (held_ >= 0 ? 1 : 0) < kImagesAtOnce && next < paths_.size()) {
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    slots_.push_back({next, cancelled,
                      std::async(std::launch::async,
                                 [path = paths_[next], settings = settings_, cancelled,
                                  stamping = stamping_] {
                                   return Prepare(path, settings, *cancelled, *stamping);
                                 })});
    ++next;
  }
}

void ImageLookahead::Advance(int index) {
  if (held_ < index) held_ = -1;
  while (!slots_.empty() && slots_.front().index < index) {
    Forget(slots_.front());
    slots_.pop_front();
  }
  FillFrom(index);
}

void ImageLookahead::Forget(Slot& slot) {
  *slot.cancelled = true;
  try {
    Wait(slot.result);
  } catch (const std::exception&) {
    // A failure of work that is thrown away does not matter.
  }
}

PreparedImage ImageLookahead::Wait(std::future<PreparedImage>& result) {
  if (Thread::CanYield()) {
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
      Thread::Sleep(1);
  }
  return result.get();
}

bool ImageLookahead::WaitFor(int index, const std::function<bool()>& interrupt) {
  Advance(index);
  if (slots_.empty() || slots_.front().index != index) return false;
  std::future<PreparedImage>& result = slots_.front().result;
  auto ready = [&] {
    return result.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready;
  };
  if (!Thread::CanYield()) return ready();
  while (!ready() && !interrupt()) Thread::Sleep(1);
  return ready();
}

PreparedImage ImageLookahead::Take(int index) {
  Advance(index);
  if (slots_.empty() || slots_.front().index != index) throw OutOfBoundsException();
  Slot slot = std::move(slots_.front());
  slots_.pop_front();
  PreparedImage image = Wait(slot.result);
  // A skipped or unreadable image holds no pixels, and no place.
  held_ = image.output ? index : -1;
  FillFrom(index + 1);
  return image;
}

void ImageLookahead::DropSlots() {
  for (Slot& slot : slots_) *slot.cancelled = true;  // all stop at once
  while (!slots_.empty()) {
    Forget(slots_.front());
    slots_.pop_front();
  }
}

void ImageLookahead::Discard() {
  DropSlots();
  FillFrom(held_ + 1);
}

void ImageLookahead::Finish() { DropSlots(); }

}  // namespace engine
