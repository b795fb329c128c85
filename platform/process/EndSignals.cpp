#include "platform/process/EndSignals.h"

#include "platform/files/TemporaryFiles.h"

#include <QSocketNotifier>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The temporary files' list holds them off while it lists a file it makes.
constexpr auto& kSignals = temporaryfiles::kEndSignals;

// What the handler reads: plain atomics, which are safe in a signal handler.
std::atomic<int> writeEnd{-1};
std::atomic<bool> received{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

void OnSignal(int signal) {
  if (received.exchange(true)) {
    temporaryfiles::RemoveAllNow();
    ::_exit(EndSignals::ExitStatus(signal));
  }
  const int savedErrno = errno;
  const unsigned char number = static_cast<unsigned char>(signal);
  // The pipe does not block; when it cannot be written, a second signal still ends the program.
  [[maybe_unused]] const ssize_t written = ::write(writeEnd.load(), &number, 1);
  errno = savedErrno;
}

}  // namespace

struct EndSignals::Watch {
  int pipe[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> notifier;
  std::array<struct sigaction, kSignals.size()> former{};
};

EndSignals::EndSignals(std::function<void(int signal)> receive) {
  auto watch = std::make_unique<Watch>();
  if (::pipe2(watch->pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  received = false;
  writeEnd = watch->pipe[1];
  watch->notifier = std::make_unique<QSocketNotifier>(watch->pipe[0], QSocketNotifier::Read);
  QObject::connect(watch->notifier.get(), &QSocketNotifier::activated,
                   [watch = watch.get(), receive = std::move(receive)] {
                     unsigned char number = 0;
                     if (::read(watch->pipe[0], &number, 1) != 1) return;
                     watch->notifier->setEnabled(false);  // the first only: a second ends at once
                     receive(number);
                   });
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (const int signal : kSignals) sigaddset(&action.sa_mask, signal);
  action.sa_flags = SA_RESTART;
  for (size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &action, &watch->former[i]);
  watch_ = std::move(watch);
}

EndSignals::~EndSignals() {
  if (!watch_) return;
  for (size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &watch_->former[i], nullptr);
  writeEnd = -1;
  watch_->notifier.reset();
  ::close(watch_->pipe[0]);
  ::close(watch_->pipe[1]);
}
