#include "platform/process/LastWords.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace lastwords {
namespace {

struct Words {
  explicit Words(const QByteArray& text) : size(size_t(text.size())), bytes(new char[size]) {
    std::memcpy(bytes, text.constData(), size);
  }
  ~Words() { delete[] bytes; }
  Words(const Words&) = delete;
  Words& operator=(const Words&) = delete;
  size_t size;
  char* bytes;
};

// Made on the program's thread, read by a handler on whichever thread the signal comes to: handed
// over whole through one pointer. Words replaced are freed only while no handler has begun to say
// them: one that has ends the program, and may still be reading them.
std::atomic<Words*> current{nullptr};
constexpr int kUnsaid = 0, kSaying = 1, kSaid = 2;
std::atomic<int> said{kUnsaid};
static_assert(std::atomic<Words*>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

void writeAll(const char* bytes, size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(STDERR_FILENO, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes += written;
    size -= size_t(written);
  }
}

}  // namespace

void Set(const QByteArray& text) {
  if (said.load() != kUnsaid) return;
  Words* old = current.exchange(text.isEmpty() ? nullptr : new Words(text));
  if (said.load() == kUnsaid) delete old;
}

void Reset() {
  Words* old = current.exchange(nullptr);
  said = kUnsaid;
  delete old;
}

void SayOnce() noexcept {
  const int savedErrno = errno;
  if (int unsaid = kUnsaid; said.compare_exchange_strong(unsaid, kSaying)) {
    if (const Words* words = current.load()) writeAll(words->bytes, words->size);
    said = kSaid;
  } else {
    for (int waited = 0; said.load() == kSaying && waited < 1000; ++waited) {
      const timespec millisecond{0, 1000000};
      ::nanosleep(&millisecond, nullptr);
    }
  }
  errno = savedErrno;
}

}  // namespace lastwords
