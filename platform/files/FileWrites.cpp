#include "platform/files/FileWrites.h"

#include "platform/files/NativePath.h"

#include <algorithm>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

FileWrites::FileWrites(const QString& path) {
  fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) return;
  // A cut to length is heard as a write; a removal or a rename over the file as a change of its
  // attributes (its link count).
  if (::inotify_add_watch(fd_, nativepath::ToNative(path).constData(), IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB) < 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

FileWrites::~FileWrites() {
  if (fd_ >= 0) ::close(fd_);
}

void FileWrites::hear() {
  alignas(struct inotify_event) char events[4096];
  for (;;) {
    const ssize_t n = ::read(fd_, events, sizeof events);
    if (n <= 0) return;  // nothing more queued
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const struct inotify_event*>(events + at);
      heard_ = true;
      if (event->mask & IN_MODIFY) writing_ = true;
      // Closed after writing; or the watch ended (the file gone), or events were lost: nothing
      // more can be told of it.
      if (event->mask & (IN_CLOSE_WRITE | IN_IGNORED | IN_Q_OVERFLOW)) writing_ = false;
      at += ssize_t(sizeof(struct inotify_event) + event->len);
    }
  }
}

bool FileWrites::AwaitDone(std::chrono::milliseconds bound, const std::function<bool()>& givenUp) {
  if (fd_ < 0) return false;
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end = Clock::now() + bound;
  for (hear(); !heard_ || writing_; hear()) {
    if (givenUp && givenUp()) return false;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now());
    if (left.count() <= 0) return false;
    struct pollfd queued = {fd_, POLLIN, 0};
    ::poll(&queued, 1, int(std::min(left, kGivenUpEvery).count()));
  }
  return true;
}

