#include "platform/process/EndSignals.h"

#include "platform/files/TemporaryFiles.h"
#include "platform/process/LastWords.h"

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The temporary files' list holds them off while it lists a file it makes.
constexpr auto& kSignals = temporaryfiles::kEndSignals;

// What the handler reads: plain atomics, which are safe in a signal handler. The state: a watch
// is on and has heard nothing yet, or it has heard its first signal (the number), or no watch is on.
constexpr int kWatching = 0, kEndAtOnce = -1;
std::atomic<int> state{kEndAtOnce};
std::atomic<int> writeEnd{-1};
static_assert(std::atomic<int>::is_always_lock_free);

void OnSignal(int signal) {
  // Heard before anything is said: words the program keeps current until it finds no signal
  // heard (Heard) are the ones said.
  int watching = kWatching;
  const bool first = state.compare_exchange_strong(watching, signal);
  // Then, whatever the state, the words: a second signal may end the program before the event
  // loop hears this one.
  lastwords::SayOnce();
  if (!first) {
    temporaryfiles::RemoveAllNow();
    ::_exit(EndSignals::ExitStatus(signal));
  }
  const int savedErrno = errno;
  const unsigned char number = static_cast<unsigned char>(signal);
  // The pipe does not block; when it cannot be written, a second signal still ends the program.
  [[maybe_unused]] const ssize_t written = ::write(writeEnd.load(), &number, 1);
  errno = savedErrno;
}

// Our handler for the three signals; the state says what it does. A signal the program was
// started with ignored (SIGHUP under nohup, SIGINT in a shell's background job) stays ignored:
// nothing of ours ignores one, and the first installation comes before anything else runs.
void InstallHandler() {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (const int signal : kSignals) sigaddset(&action.sa_mask, signal);
  action.sa_flags = SA_RESTART;
  for (const int signal : kSignals) {
    struct sigaction current {};
    if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
    ::sigaction(signal, &action, nullptr);
  }
}

}  // namespace

struct EndSignals::Watch {
  int pipe[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> notifier;
};

EndSignals::EndSignals(std::function<void(int signal)> receive) {
  lastwords::Reset();
  auto watch = std::make_unique<Watch>();
  if (::pipe2(watch->pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  writeEnd = watch->pipe[1];
  watch->notifier = std::make_unique<QSocketNotifier>(watch->pipe[0], QSocketNotifier::Read);
  QObject::connect(watch->notifier.get(), &QSocketNotifier::activated,
                   [watch = watch.get(), receive = std::move(receive)] {
                     unsigned char number = 0;
                     if (::read(watch->pipe[0], &number, 1) != 1) return;
                     watch->notifier->setEnabled(false);  // the first only: a second ends at once
                     receive(number);
                   });
  state = kWatching;
  InstallHandler();
  watch_ = std::move(watch);
}

EndSignals::~EndSignals() { Stop(); }

int EndSignals::Stop() {
  if (!watch_) return 0;
  const int first = state.exchange(kEndAtOnce);
  writeEnd = -1;
  watch_->notifier.reset();
  ::close(watch_->pipe[0]);
  ::close(watch_->pipe[1]);
  watch_.reset();
  return first > 0 ? first : 0;
}

bool EndSignals::Heard() { return state.load() > 0; }

void EndSignals::EndAtOnce() {
  state = kEndAtOnce;
  InstallHandler();
}
