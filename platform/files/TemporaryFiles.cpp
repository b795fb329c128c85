#include "platform/files/TemporaryFiles.h"

#include <atomic>
#include <climits>
#include <cstring>
#include <unistd.h>

namespace temporaryfiles {
namespace {

// A place is claimed before its path is copied in, and shown to the handler only once the path
// is whole; the handler claims what it removes, so a writer never reuses a place it reads.
enum State : int { Free, Filling, Listed, Removing };

struct Place {
  std::atomic<int> state{Free};
  char path[PATH_MAX];
};
static_assert(std::atomic<int>::is_always_lock_free, "read inside a signal handler");

Place places[kPlaces];

}  // namespace

int Add(const QByteArray& path) noexcept {
  if (path.size() >= PATH_MAX) return -1;
  for (int i = 0; i < kPlaces; ++i) {
    int expected = Free;
    if (!places[i].state.compare_exchange_strong(expected, Filling)) continue;
    std::memcpy(places[i].path, path.constData(), size_t(path.size()) + 1);
    places[i].state.store(Listed);
    return i;
  }
  return -1;
}

void Remove(int place) noexcept {
  if (place < 0 || place >= kPlaces) return;
  // A place a handler is removing stays its: the program ends with it.
  int expected = Listed;
  places[place].state.compare_exchange_strong(expected, Free);
}

void RemoveAllNow() noexcept {
  for (Place& place : places) {
    int expected = Listed;
    if (place.state.compare_exchange_strong(expected, Removing)) ::unlink(place.path);
  }
}

}  // namespace temporaryfiles
