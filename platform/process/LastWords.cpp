#include "platform/process/LastWords.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <unistd.h>
#include <utility>
#include <vector>

namespace lastwords {

// Made whole on the program's thread before a handler can reach it, and read by a handler on
// whichever thread the signal comes to: the pieces are a list linked through atomic pointers, one
// of which is set to link a piece in or out. A piece is freed only while no handler has begun to
// say the words: one that has ends the program, and may still be reading it.
struct Piece {
  explicit Piece(const QByteArray& text) : size(size_t(text.size())), bytes(new char[size]) {
    std::memcpy(bytes, text.constData(), size);
  }
  ~Piece() { delete[] bytes; }
  Piece(const Piece&) = delete;
  Piece& operator=(const Piece&) = delete;
  size_t size;
  char* bytes;
  std::atomic<Piece*> next{nullptr};
  Piece* previous = nullptr;  // the program's thread's alone
};

namespace {

std::atomic<Piece*> heading{nullptr};
std::atomic<Piece*> first{nullptr};
Piece* last = nullptr;
// Pieces taken out while a handler may have been reading them: freed by Reset.
std::vector<Piece*> retired;
constexpr int kUnsaid = 0, kSaying = 1, kSaid = 2;
std::atomic<int> said{kUnsaid};
static_assert(std::atomic<Piece*>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

void writeAll(const char* bytes, size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(STDERR_FILENO, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes += written;
    size -= size_t(written);
  }
}

// Frees a piece no handler can reach any more, unless one may have reached it before.
void free(Piece* piece) {
  if (said.load() == kUnsaid)
    delete piece;
  else
    retired.push_back(piece);
}

}  // namespace

void SetHeading(const QByteArray& text) {
  if (said.load() != kUnsaid) return;
  if (Piece* old = heading.exchange(new Piece(text))) free(old);
}

Piece* Add(const QByteArray& text) {
  // A piece of nothing would have the heading said over nothing.
  if (text.isEmpty() || said.load() != kUnsaid) return nullptr;
  auto* piece = new Piece(text);
  piece->previous = last;
  (last ? last->next : first).store(piece);
  last = piece;
  return piece;
}

void Remove(Piece* piece) {
  if (!piece || said.load() != kUnsaid) return;
  Piece* next = piece->next.load();
  (piece->previous ? piece->previous->next : first).store(next);
  (next ? next->previous : last) = piece->previous;
  free(piece);
}

void Reset() {
  for (Piece* piece = first.exchange(nullptr); piece;) delete std::exchange(piece, piece->next.load());
  last = nullptr;
  delete heading.exchange(nullptr);
  for (Piece* piece : retired) delete piece;
  retired.clear();
  said = kUnsaid;
}

void SayOnce() noexcept {
  const int savedErrno = errno;
  if (int unsaid = kUnsaid; said.compare_exchange_strong(unsaid, kSaying)) {
    if (const Piece* piece = first.load()) {
      if (const Piece* head = heading.load()) writeAll(head->bytes, head->size);
      for (; piece; piece = piece->next.load()) writeAll(piece->bytes, piece->size);
    }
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
