#include "platform/process/SocketFile.h"

#include "platform/files/NoReplaceRename.h"
#include "platform/process/LocalSocket.h"
#include "platform/process/PrivateFolder.h"

#include <QRandomGenerator>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace socketfile {
namespace {

// A listener that keeps later starts waiting this long is taken to be there.
constexpr int kProbeTimeoutMs = 1000;
// Times a start tries to take the name after replacing a stale file there: each time another may
// have taken it first, and then answers.
constexpr int kAttempts = 3;
// How long a start waits for another to finish replacing a stale file (it probes once, for
// kProbeTimeoutMs at most), and how often it looks.
constexpr auto kLockWait = std::chrono::milliseconds(3 * kProbeTimeoutMs);
constexpr auto kLockLook = std::chrono::milliseconds(10);

std::optional<Identity> identityOf(int folder, const QByteArray& name) {
  struct stat st {};
  if (::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
  return Identity{st.st_dev, st.st_ino};
}

// A hidden name beside `name`, of this process and this call alone.
QByteArray ownName(const QByteArray& name) {
  return '.' + name + '.' + QByteArray::number(::getpid()) + '.' +
         QByteArray::number(QRandomGenerator::global()->generate64(), 36);
}

// Whether a listener of this user answers at `name`: one whose queue stays full is there too.
bool listenerAnswers(int folder, const QByteArray& folderPath, const QByteArray& name) {
  const int fd = localsocket::Connect(folder, folderPath, name, kProbeTimeoutMs);
  if (fd < 0) return errno == EAGAIN;
  const std::optional<uid_t> peer = PeerUser(fd);
  ::close(fd);
  return peer && *peer == ::geteuid();
}

// Every start that removes a file at the name holds the folder's lock meanwhile, and the name is
// only ever taken without replacing: so the file a start looked at is still the one it removes.
// A start stopped while it holds the lock keeps the others out no longer than they wait.
bool lockFolder(int folder) {
  const auto deadline = std::chrono::steady_clock::now() + kLockWait;
  while (::flock(folder, LOCK_EX | LOCK_NB) != 0) {
    if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kLockLook);
  }
  return true;
}

// Removes the file at `name` when no listener of this user answers there; false when the lock
// could not be had.
bool removeStale(int folder, const QByteArray& folderPath, const QByteArray& name) {
  if (!lockFolder(folder)) return false;
  const std::optional<Identity> found = identityOf(folder, name);
  if (found && !listenerAnswers(folder, folderPath, name)) RemoveIfStill(folder, name, *found);
  ::flock(folder, LOCK_UN);
  return true;
}

Published failed(int error) {
  Published published;
  published.error = error;
  return published;
}

Published anotherListens() {
  Published published;
  published.anotherListens = true;
  return published;
}

// Closes the socket and removes its file under its own name.
Published withdrawn(int socket, int folder, const QByteArray& own, const Identity& file, Published outcome) {
  RemoveIfStill(folder, own, file);
  ::close(socket);
  return outcome;
}

}  // namespace

void RemoveIfStill(int folder, const QByteArray& name, const Identity& file) {
  if (identityOf(folder, name) == file) ::unlinkat(folder, name.constData(), 0);
}

Published Publish(int folder, const QByteArray& folderPath, const QByteArray& name) {
  const QByteArray own = ownName(name);
  const int socket = localsocket::Listen(folder, folderPath, own);
  if (socket < 0) return failed(errno);
  const std::optional<Identity> file = identityOf(folder, own);
  if (!file) {
    const int error = errno;
    ::unlinkat(folder, own.constData(), 0);
    ::close(socket);
    return failed(error);
  }
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (AtStep) AtStep(Step::Listening);
    const int error = RenameWithoutReplacing(folder, own, folder, name);
    if (error == 0) return {.socket = socket, .file = *file, .anotherListens = false, .error = 0};
    if (error != EEXIST) return withdrawn(socket, folder, own, *file, failed(error));
    if (listenerAnswers(folder, folderPath, name)) return withdrawn(socket, folder, own, *file, anotherListens());
    if (AtStep) AtStep(Step::FoundStale);
    if (!removeStale(folder, folderPath, name)) break;
  }
  return withdrawn(socket, folder, own, *file, failed(EADDRINUSE));
}

}  // namespace socketfile
