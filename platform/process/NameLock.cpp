#include "platform/process/NameLock.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace socketfile {
namespace {

// How often a start waiting for the lock that another holds tries it again.
constexpr auto kLockLook = std::chrono::milliseconds(10);

// 0 once the lock on fd is had; EWOULDBLOCK when another held it until `deadline`; else why it
// cannot be had: EINTR when every try was interrupted. A busy lock is tried again after a while;
// an interrupted try at once, for a signal is no sign of another holder, and only the wait ends
// tries that are all interrupted (a tracer that injects EINTR); one that found the lock held
// before says it held still.
int lockBy(int fd, std::chrono::steady_clock::time_point deadline) {
  bool held = false;
  for (;;) {
    int error = LockErrorForTest ? LockErrorForTest() : 0;
    if (error == 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) error = errno;
    if (error == 0) return 0;
    held = held || error == EWOULDBLOCK;
    const auto now = std::chrono::steady_clock::now();
    if ((error != EWOULDBLOCK && error != EINTR) || now >= deadline) return error == EINTR && held ? EWOULDBLOCK : error;
    if (error == EWOULDBLOCK) std::this_thread::sleep_until(std::min(deadline, now + kLockLook));
  }
}

// Whether `fd` is open on the file that stands under `name` in `folder`.
bool isNamed(int folder, const QByteArray& name, int fd) {
  struct stat named {}, open {};
  return ::fstatat(folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &open) == 0 &&
         named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

}  // namespace

NameLock::NameLock(int folder, const QByteArray& name, std::chrono::milliseconds wait, File file)
    : folder_(folder), file_('.' + name + ".lock") {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  const int made = file == File::MadeWhereMissing ? O_CREAT : 0;
  for (;;) {
    fd_ = ::openat(folder_, file_.constData(), O_RDWR | made | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) {
      error_ = errno;
      return;
    }
    // Readable and writable by its owner whatever the umask, so that a start of this user can
    // still lock a file one under umask 0277 left as it was killed.
    if (made) ::fchmod(fd_, 0600);
    const int error = lockBy(fd_, deadline);
    if (error == 0 && isNamed(folder_, file_, fd_)) {
      state_ = State::Held;
      return;
    }
    // Where it cannot be locked, it stays: another start may hold it all the same.
    ::close(std::exchange(fd_, -1));
    if (error != 0) {
      state_ = error == EWOULDBLOCK ? State::Busy : State::Unavailable;
      error_ = error;
      return;
    }
    // Locked once its holder had removed it: the lock is the file made since, within the wait.
    if (std::chrono::steady_clock::now() >= deadline) {
      state_ = State::Busy;
      error_ = EWOULDBLOCK;
      return;
    }
  }
}

NameLock::~NameLock() {
  if (state_ != State::Held) return;
  if (isNamed(folder_, file_, fd_)) ::unlinkat(folder_, file_.constData(), 0);
  ::close(fd_);
}

}  // namespace socketfile
