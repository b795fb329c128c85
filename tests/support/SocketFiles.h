#pragma once
// The socket files of the instance channel, as a test looks at them and lays them out as other
// programs leave them: one that a program that crashed left (bound, never listened on again), and
// the lock a start holds while it replaces such a file (platform/process/NameLock.h), held by the
// test. A test connects to a socket as the program does, so at any depth.
#include "platform/process/LocalSocket.h"
#include "platform/process/PrivateFolder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QString>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

// Far longer than the waits of a start (the lock's 3 s, connecting's 2 s, the exchange's few
// seconds), each of which tries an interrupted call again at once, thousands of times a second.
inline constexpr std::chrono::seconds kBeyondTheWaits{30};

// A test's stand-in for the system that fails every try with `error`, from the moment it is made
// until kBeyondTheWaits have passed; tries after that fail with EBADF, which ends any wait, so that
// a wait that never ends shows as one tried on beyond them.
class EveryTry {
public:
  explicit EveryTry(int error) : error_(error), until_(std::chrono::steady_clock::now() + kBeyondTheWaits) {}
  // What the next try meets.
  int Next() {
    if (std::chrono::steady_clock::now() < until_) return error_;
    triedBeyond_ = true;
    return EBADF;
  }
  testing::AssertionResult NotTriedBeyondTheWaits() const {
    if (!triedBeyond_) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "a wait was tried on " << kBeyondTheWaits.count() << " s after it began";
  }

private:
  int error_;
  std::chrono::steady_clock::time_point until_;
  std::atomic<bool> triedBeyond_ = false;
};

// Tries in a burst that signals interrupt: each tried again at once, they spend nothing of the
// waits of a start or a window, which pausing 10 ms after each would run out many times over.
inline constexpr int kBurstOfInterrupts = 2000;

// A test's stand-in for the system whose tries signals interrupt in a burst, then never: the
// first kBurstOfInterrupts fail with EINTR.
class InterruptedBurst {
public:
  // What the next try meets.
  int Next() { return tries_ < kBurstOfInterrupts ? (++tries_, EINTR) : 0; }
  // Whether the whole burst came.
  bool Over() const { return tries_ == kBurstOfInterrupts; }

private:
  int tries_ = 0;
};

// Every name in `folder`, hidden ones too.
inline QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The inode of the socket file at `name`; 0 when there is none.
inline ino_t SocketInode(const QString& name) {
  struct stat st {};
  return ::lstat(QFile::encodeName(name).constData(), &st) == 0 && S_ISSOCK(st.st_mode) ? st.st_ino : ino_t(0);
}

// A connection to the listener at `name`, made as the program makes it: a socket's address holds
// 107 bytes of a path at most, and a deeper socket is reached through its folder's descriptor.
// -1 with errno where there is none.
inline int ConnectTo(const QString& name, int timeoutMs = 2000) {
  const QFileInfo socket(name);
  const QByteArray folderPath = QFile::encodeName(socket.absolutePath());
  const int folder = ::open(folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return -1;
  const int fd = localsocket::Connect(folder, folderPath, QFile::encodeName(socket.fileName()), timeoutMs);
  const int error = errno;
  ::close(folder);
  errno = error;
  return fd;
}

// The same connection, as `caller`'s.
inline bool ConnectTo(QLocalSocket& caller, const QString& name) {
  const int fd = ConnectTo(name);
  if (fd < 0) return false;
  if (caller.setSocketDescriptor(fd, QLocalSocket::ConnectedState)) return true;
  ::close(fd);
  return false;
}

// A socket file at `name` in the private `folder` that no one listens on.
inline void LeaveStaleSocket(const QString& folder, const QByteArray& name) {
  const int fd = OpenPrivateFolder(folder);
  ASSERT_GE(fd, 0);
  const int stale = localsocket::Listen(fd, QFile::encodeName(folder), name);
  EXPECT_GE(stale, 0) << std::strerror(errno);
  if (stale >= 0) ::close(stale);
  ::close(fd);
}

// The lock of the socket file `name` in `folder`, held as another start holds it until it goes,
// which then removes the lock's file as such a start does.
class HeldLock {
public:
  HeldLock(const QString& folder, const QString& name) : file_(QFile::encodeName(folder + "/." + name + ".lock")) {
    fd_ = ::open(file_.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0) << std::strerror(errno);
  }
  ~HeldLock() {
    ::unlink(file_.constData());
    ::close(fd_);
  }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;

private:
  QByteArray file_;
  int fd_;
};

}  // namespace testsupport
