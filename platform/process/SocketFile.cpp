#include "platform/process/SocketFile.h"

#include "platform/files/NoReplaceRename.h"
#include "platform/files/TemporaryFiles.h"
#include "platform/process/LocalSocket.h"
#include "platform/process/NameLock.h"
#include "platform/process/OwnSocketNames.h"
#include "platform/process/PrivateFolder.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace socketfile {
namespace {

// Times a start tries to take the name after removing a stale file there: each time another may
// have taken it first, and then answers.
constexpr int kAttempts = 3;
// How long a start waits for another to finish removing a stale file (which looks once, for
// kProbeTimeoutMs at most).
constexpr auto kLockWait = std::chrono::milliseconds(3 * kProbeTimeoutMs);

std::optional<Identity> identityOf(int folder, const QByteArray& name) {
  struct stat st {};
  if (::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return std::nullopt;
  return Identity{st.st_dev, st.st_ino};
}

Published outcome(Published::Outcome outcome, int error = 0) {
  Published published;
  published.outcome = outcome;
  published.error = error;
  return published;
}

// What a look at `name` finds: a listener of this user answers there (one whose queue stays full
// is there too: AnotherListens), the file is stale (nothing), or whether one listens is not known
// (Unreachable, with the connection's error).
std::optional<Published> lookAt(int folder, const QByteArray& folderPath, const QByteArray& name) {
  const int fd = localsocket::Connect(folder, folderPath, name, kProbeTimeoutMs);
  if (fd < 0) {
    const int error = errno;
    if (error == EAGAIN) return outcome(Published::Outcome::AnotherListens);
    if (StaleAfter(folder, name, error)) return std::nullopt;
    return outcome(Published::Outcome::Unreachable, error);
  }
  const std::optional<uid_t> peer = PeerUser(fd);
  ::close(fd);
  if (peer && *peer == ::geteuid()) return outcome(Published::Outcome::AnotherListens);
  return std::nullopt;
}

// Removes the stale file at `name` once a second look, under the lock, still finds it stale;
// nothing when the name may be tried again, else what keeps this start from it. Every start that
// removes a stale file holds the lock meanwhile where the folder can be locked, and the name is
// only ever taken without replacing: so the file a start looked at is still the one it removes.
// Where the folder cannot be locked the second look alone guards the file. A window's own end
// removes its file without the lock: it removes only its own, known by identity while its socket,
// still open and listening, holds the inode, so that no file made since is taken for it and every
// start that looks at it meanwhile finds it answering and leaves it.
std::optional<Published> removeStale(int folder, const QByteArray& folderPath, const QByteArray& name) {
  const NameLock lock(folder, name, kLockWait);
  if (lock.Current() == NameLock::State::Busy) {
    // Its holder is stopped or starved, and may listen by now: a start goes to it then, else opens
    // a window of its own, and never waits twice.
    if (AtStep) AtStep(Step::LockWaitRanOut);
    const std::optional<Published> found = lookAt(folder, folderPath, name);
    return found ? found : outcome(Published::Outcome::ReplacementUnfinished);
  }
  const std::optional<Identity> found = identityOf(folder, name);
  if (!found) return std::nullopt;
  if (std::optional<Published> kept = lookAt(folder, folderPath, name)) return kept;
  RemoveIfStill(folder, name, *found);
  return std::nullopt;
}

// Closes the socket and removes its file under its own name.
Published withdrawn(int socket, int folder, const QByteArray& own, const Identity& file,
                    temporaryfiles::Place* listed, Published why) {
  RemoveIfStill(folder, own, file);
  temporaryfiles::Forget(listed);
  ::close(socket);
  return why;
}

}  // namespace

bool StaleAfter(int folder, const QByteArray& name, int error) {
  if (localsocket::NoOneListens(error)) return true;
  struct stat st {};
  if (::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
  // By its mode, also for root, who may connect all the same: a window makes its own file
  // writable by its owner whatever the umask (Publish), so one that is not is no window's.
  return st.st_uid != ::geteuid() || (st.st_mode & S_IWUSR) == 0;
}

void RemoveIfStill(int folder, const QByteArray& name, const Identity& file) {
  if (identityOf(folder, name) == file) ::unlinkat(folder, name.constData(), 0);
}

Published Publish(int folder, const QByteArray& folderPath, const QByteArray& name) {
  const QByteArray own = OwnName(name);
  // Listed before it is made: a signal that ends this start from then on removes it.
  temporaryfiles::Place* const listed = temporaryfiles::List(folder, own);
  const int socket = localsocket::Listen(folder, folderPath, own);
  if (socket < 0) {
    const int error = errno;
    temporaryfiles::Forget(listed);
    return outcome(Published::Outcome::Failed, error);
  }
  // Its owner alone may connect, whatever the umask: one started under umask 0277 would else
  // publish a file no start of this user can connect to.
  const std::optional<Identity> file =
      ::fchmodat(folder, own.constData(), 0600, 0) == 0 ? identityOf(folder, own) : std::nullopt;
  if (!file) {
    const int error = errno;
    ::unlinkat(folder, own.constData(), 0);
    temporaryfiles::Forget(listed);
    ::close(socket);
    return outcome(Published::Outcome::Failed, error);
  }
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (AtStep) AtStep(Step::Renaming);
    const int error = RenameWithoutReplacing(folder, own, folder, name);
    if (error == 0) {
      temporaryfiles::Forget(listed);
      RemoveLeftOwnNames(folder, folderPath, name);
      // A lock's file left by a start ended as it held it: had now, it goes as a holder's does.
      // None is made where there is none (a folder that cannot be locked would keep it).
      { const NameLock left(folder, name, std::chrono::milliseconds(0), NameLock::File::OnlyOneThere); }
      return {.outcome = Published::Outcome::Listening, .socket = socket, .file = *file, .error = 0};
    }
    if (error != EEXIST) return withdrawn(socket, folder, own, *file, listed, outcome(Published::Outcome::Failed, error));
    if (std::optional<Published> kept = lookAt(folder, folderPath, name))
      return withdrawn(socket, folder, own, *file, listed, *kept);
    if (AtStep) AtStep(Step::FoundStale);
    if (std::optional<Published> kept = removeStale(folder, folderPath, name))
      return withdrawn(socket, folder, own, *file, listed, *kept);
  }
  return withdrawn(socket, folder, own, *file, listed, outcome(Published::Outcome::Failed, EADDRINUSE));
}

}  // namespace socketfile
