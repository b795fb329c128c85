#pragma once
// The lock a start holds while it removes a stale socket file, so that no two starts remove each
// other's: an exclusive flock on a file of its own beside the socket file (".NAME.lock"), open for
// reading and writing and of mode 0600 whatever the umask, which every file system able to hold
// the socket can lock (NFS carries flock out as a byte-range lock, which a descriptor open for
// reading only cannot take, a folder's included). Its holder removes the file before it lets go,
// and a start that finds the lock on a file no longer under that name (removed meanwhile) locks
// the file made since.
#include <QByteArray>
#include <chrono>
#include <functional>

namespace socketfile {

class NameLock {
public:
  // Held; held by another start all the wait long; or not to be had here (error says why: this
  // file system cannot lock it, or every try within the wait was interrupted, EINTR).
  enum class State { Held, Busy, Unavailable };

  // Whether the lock's file is made where there is none, or only one there is locked (none there:
  // Unavailable, ENOENT).
  enum class File { MadeWhereMissing, OnlyOneThere };

  // Waits up to `wait` for the lock of `name` in the folder open as `folder`.
  NameLock(int folder, const QByteArray& name, std::chrono::milliseconds wait, File file = File::MadeWhereMissing);
  ~NameLock();  // lets go, when held
  NameLock(const NameLock&) = delete;
  NameLock& operator=(const NameLock&) = delete;

  State Current() const { return state_; }
  int Error() const { return error_; }

private:
  int folder_;
  QByteArray file_;
  int fd_ = -1;
  State state_ = State::Unavailable;
  int error_ = 0;
};

// For tests: stands for the lock's file system, or another start that holds it. Asked before each
// try at the lock, it gives the error that one is to fail with (EWOULDBLOCK: another holds it;
// EBADF, ENOLCK: this file system cannot lock it; EINTR: a signal interrupted the try; 0: it is
// tried). Nothing by default.
inline std::function<int()> LockErrorForTest;

}  // namespace socketfile
