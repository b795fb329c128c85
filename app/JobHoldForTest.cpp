#include "app/JobHoldForTest.h"

#include "engine/ResizeJob.h"
#include "platform/gui/Thread.h"

#include <QByteArray>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace jobholdfortest {
namespace {

// Waits, the event loop running, until the FIFO at `path` is written into or closed by a writer.
void AwaitWriter(const QByteArray& path) {
  // Nothing but a FIFO is opened, and that without waiting for a writer: one that comes later
  // wakes the notifier.
  struct stat named {};
  if (::lstat(path.constData(), &named) != 0 || !S_ISFIFO(named.st_mode)) return;
  const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW);
  if (fd < 0) return;
  const auto closed = qScopeGuard([fd] { ::close(fd); });
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISFIFO(st.st_mode)) return;
  bool written = false;
  QSocketNotifier notifier(fd, QSocketNotifier::Read);
  QObject::connect(&notifier, &QSocketNotifier::activated, [&written, &notifier, wake = Thread::Waker()] {
    written = true;
    notifier.setEnabled(false);
    wake();
  });
  Thread::Await([&written] { return written; });
}

}  // namespace

void HoldWhereAsked() {
  const QByteArray fifo = qgetenv("PELBRIX_TEST_HOLD_JOB");
  if (fifo.isEmpty()) return;
  engine::AtImageDone = [fifo, held = false]() mutable {
    if (std::exchange(held, true)) return;
    AwaitWriter(fifo);
  };
}

}  // namespace jobholdfortest
