#include "platform/files/TemporaryFiles.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <sys/random.h>
#include <unistd.h>

namespace temporaryfiles {

// A place is claimed (Making) before its file is made and shown to the handler only once the name
// is whole (Listed); the handler claims what it removes (Removing), so a writer never reuses a
// place it reads. Places are never freed: the handler walks them without a lock.
enum State : int { Free, Making, Listed, Removing };

struct Place {
  std::atomic<int> state{Making};
  int folder = -1;  // the list's own descriptor of the file's folder
  char name[NAME_MAX + 1] = {};
  Place* next = nullptr;  // set once, before the place is shown
};
static_assert(std::atomic<int>::is_always_lock_free, "read inside a signal handler");

namespace {

std::atomic<Place*> places{nullptr};
// Set by the handler before it walks the places. A thread that claimed a place after the handler
// had walked past it sees this and makes no file, but waits for the end: each side writes before
// it reads, so one of the two always sees the other (a place claimed while the handler walked left
// a file in about one run of 2,000 on a loaded machine).
std::atomic<bool> ending{false};
std::atomic<void (*)(MakeStep)> makeStepHook{nullptr};

void MakeStepReached(MakeStep step) {
  if (void (*hook)(MakeStep) = makeStepHook.load()) hook(step);
}

// A free place, claimed for making a file; a new one when none is free.
Place* Claim() {
  for (Place* place = places.load(); place; place = place->next) {
    int expected = Free;
    if (place->state.compare_exchange_strong(expected, Making)) return place;
  }
  auto* place = new Place;
  place->next = places.load();
  while (!places.compare_exchange_weak(place->next, place)) {
  }
  return place;
}

void GiveBack(Place* place) {
  ::close(place->folder);
  place->folder = -1;
  place->state.store(Free);
}

// The end signals held off on this thread for the life of the object.
class EndSignalsHeld {
public:
  EndSignalsHeld() {
    sigset_t ends;
    sigemptyset(&ends);
    for (const int signal : kEndSignals) sigaddset(&ends, signal);
    pthread_sigmask(SIG_BLOCK, &ends, &former_);
  }
  ~EndSignalsHeld() { pthread_sigmask(SIG_SETMASK, &former_, nullptr); }
  EndSignalsHeld(const EndSignalsHeld&) = delete;
  EndSignalsHeld& operator=(const EndSignalsHeld&) = delete;

private:
  sigset_t former_;
};

// Six letters and digits; the clock and a count where the system gives no random bytes.
void RandomSuffix(char* out) {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::atomic<unsigned> count{0};
  unsigned char bytes[6];
  if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != ssize_t(sizeof bytes)) {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    unsigned long mix = (unsigned long)now.tv_nsec * 2654435761u + count.fetch_add(1) * 40503u + unsigned(::getpid());
    for (unsigned char& byte : bytes) {
      byte = (unsigned char)mix;
      mix = mix * 6364136223846793005ul + 1442695040888963407ul;
    }
  }
  for (int i = 0; i < 6; ++i) out[i] = kLetters[bytes[i] % (sizeof kLetters - 1)];
}

// A place claimed for a file in `folder`, with a descriptor of that folder of its own; null, with
// errno, when none can be had. The end signals must be held off on this thread meanwhile.
Place* ClaimFor(int folder) {
  Place* place = Claim();
  MakeStepReached(MakeStep::Claimed);
  if (ending.load()) {
    // The program ends within moments; a file made now would outlive it, and an error would make
    // the writer report, or throw, while the handler is still at work.
    place->state.store(Free);
    MakeStepReached(MakeStep::Ending);
    for (;;) ::pause();
  }
  place->folder = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
  if (place->folder >= 0) return place;
  const int error = errno;
  place->state.store(Free);
  errno = error;
  return nullptr;
}

}  // namespace

Made Make(int folder, const QByteArray& prefix) {
  Made made;
  if (prefix.size() + 6 > NAME_MAX) {
    made.error = ENAMETOOLONG;
    return made;
  }
  const EndSignalsHeld held;
  Place* place = ClaimFor(folder);
  if (!place) {
    made.error = errno;
    return made;
  }
  std::memcpy(place->name, prefix.constData(), size_t(prefix.size()));
  char* suffix = place->name + prefix.size();
  suffix[6] = '\0';
  for (int attempt = 0; attempt < 100 && made.fd < 0; ++attempt) {
    RandomSuffix(suffix);
    made.fd = ::openat(folder, place->name, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    made.error = made.fd < 0 ? errno : 0;
    if (made.fd < 0 && made.error != EEXIST) break;
  }
  if (made.fd < 0) {
    GiveBack(place);
    return made;
  }
  place->state.store(Listed);
  made.name = QByteArray(place->name);
  made.place = place;
  return made;
}

Place* List(int folder, const QByteArray& name) {
  if (name.size() > NAME_MAX) {
    errno = ENAMETOOLONG;
    return nullptr;
  }
  const EndSignalsHeld held;
  Place* place = ClaimFor(folder);
  if (!place) return nullptr;
  std::memcpy(place->name, name.constData(), size_t(name.size()));
  place->name[name.size()] = '\0';
  place->state.store(Listed);
  return place;
}

int Remove(Place* place) noexcept {
  if (!place) return 0;
  const int removed = ::unlinkat(place->folder, place->name, 0) == 0 ? 0 : errno;
  Forget(place);
  return removed;
}

void Forget(Place* place) noexcept {
  // A place a handler is removing stays its: the program ends with it.
  int expected = Listed;
  if (place && place->state.compare_exchange_strong(expected, Removing)) GiveBack(place);
}

void SetMakeStepHookForTest(void (*hook)(MakeStep)) noexcept { makeStepHook.store(hook); }

void RemoveAllNow() noexcept {
  ending.store(true);
  for (Place* place = places.load(); place; place = place->next) {
    // A file being made on another thread is listed within moments (the thread making it holds
    // these signals off meanwhile); waited for, a second at most.
    for (int waited = 0; place->state.load() == Making && waited < 1000; ++waited) {
      const timespec millisecond{0, 1000000};
      ::nanosleep(&millisecond, nullptr);
    }
    int expected = Listed;
    if (place->state.compare_exchange_strong(expected, Removing)) ::unlinkat(place->folder, place->name, 0);
  }
}

}  // namespace temporaryfiles
