/*
 * Builds hidden socket names that carry their maker's process number, and later reads that number
 * back from a folder's entries to clear away what ended processes left. An entry goes when its
 * name parses, its process is gone, it is a socket and a connection to it is refused.
 */
#include "platform/process/OwnSocketNames.h"

#include "platform/process/LocalSocket.h"
#include "platform/process/SocketFile.h"

#include <QList>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace socketfile {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBase36(char c) { return isDigit(c) || (c >= 'a' && c <= 'z'); }

// The process whose own name beside `name` `entry` is; nothing when it is none.
std::optional<pid_t> ownerOf(const QByteArray& entry, const QByteArray& name) {
  const QByteArray prefix = '.' + name + '.';
  // For the name "app", ".app.41.k3" leaves the parts "41" and "k3", while the lock's ".app.lock"
  // leaves one part and is passed over.
  if (!entry.startsWith(prefix)) return std::nullopt;
  const QList<QByteArray> parts = entry.mid(prefix.size()).split('.');
  if (parts.size() != 2 || parts[0].isEmpty() || parts[0].size() > 10 || parts[1].isEmpty() ||
      !std::all_of(parts[0].begin(), parts[0].end(), isDigit) || !std::all_of(parts[1].begin(), parts[1].end(), isBase36))
    return std::nullopt;
  const qlonglong pid = parts[0].toLongLong();
  // Ten digits fit a qlonglong but may exceed pid_t; and 0 would make kill ask about a whole
  // process group.
  if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) return std::nullopt;
  return pid_t(pid);
}

// Signal 0 delivers nothing and merely tests for the process; EPERM means that it exists under
// another user, so ESRCH alone counts as gone.
bool processGone(pid_t pid) { return pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH; }

// The names in the folder open as `folder`.
QList<QByteArray> namesIn(int folder) {
  QList<QByteArray> names;
  // Opened anew because closedir closes the descriptor it was given, and the caller still needs
  // `folder`.
  const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return names;
  DIR* dir = ::fdopendir(listing);
  if (!dir) {
    ::close(listing);
    return names;
  }
  while (const dirent* entry = ::readdir(dir)) names << QByteArray(entry->d_name);
  ::closedir(dir);
  return names;
}

}  // namespace

QByteArray OwnName(const QByteArray& name) {
  return '.' + name + '.' + QByteArray::number(::getpid()) + '.' +
         QByteArray::number(QRandomGenerator::global()->generate64(), 36);
}

void RemoveLeftOwnNames(int folder, const QByteArray& folderPath, const QByteArray& name) {
  for (const QByteArray& entry : namesIn(folder)) {
    const std::optional<pid_t> owner = ownerOf(entry, name);
    if (!owner || !processGone(*owner)) continue;
    struct stat st {};
    // The identity taken here, before the connection, is what RemoveIfStill compares.
    if (::fstatat(folder, entry.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISSOCK(st.st_mode)) continue;
    // Its process may run where this one cannot see it (in another process namespace): its socket
    // then still listens.
    const int fd = localsocket::Connect(folder, folderPath, entry, kProbeTimeoutMs);
    if (fd >= 0) {
      ::close(fd);
      continue;
    }
    if (errno == ECONNREFUSED) RemoveIfStill(folder, entry, {st.st_dev, st.st_ino});
  }
}

}  // namespace socketfile
