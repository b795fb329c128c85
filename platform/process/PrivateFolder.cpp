#include "platform/process/PrivateFolder.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The socket in such a folder is named with the bytes Qt encodes its name in (the folder comes
// from the environment, as Qt decodes it): the folder is checked by those same bytes.
QByteArray QtEncoded(const QString& path) { return QFile::encodeName(path); }

// Opens the folder itself, never a link's target, so that what is checked is what is used.
int openFolder(const QByteArray& path) {
  return ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Who is on the other end of a connected local socket.
std::optional<ucred> peerCredentials(int socketDescriptor) {
  struct ucred credentials {};
  socklen_t length = sizeof credentials;
  if (socketDescriptor < 0 ||
      ::getsockopt(socketDescriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
    return std::nullopt;
  return credentials;
}

}  // namespace

std::optional<QString> MakePrivateFolder(const QString& path) {
  const QByteArray name = QtEncoded(path);
  if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
    return QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
  const int fd = openFolder(name);
  if (fd < 0) {
    const int error = errno;
    return error == ELOOP || error == ENOTDIR ? QStringLiteral("%1 is not a folder").arg(path)
                                              : QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(error)));
  }
  struct stat st {};
  std::optional<QString> refusal;
  if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode))
    refusal = QStringLiteral("%1 is not a folder").arg(path);
  else if (st.st_uid != ::geteuid())
    refusal = QStringLiteral("%1 belongs to another user").arg(path);
  else if ((st.st_mode & 077) != 0 && ::fchmod(fd, st.st_mode & 0700) != 0)
    refusal = QStringLiteral("%1 is open to other users").arg(path);
  ::close(fd);
  return refusal;
}

bool IsPrivateFolder(const QString& path) {
  const int fd = OpenPrivateFolder(path);
  if (fd >= 0) ::close(fd);
  return fd >= 0;
}

int OpenPrivateFolder(const QString& path) {
  const int fd = openFolder(QtEncoded(path));
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0)
    return fd;
  ::close(fd);
  return -1;
}

std::optional<uid_t> PeerUser(int socketDescriptor) {
  const std::optional<ucred> credentials = peerCredentials(socketDescriptor);
  return credentials ? std::optional<uid_t>(credentials->uid) : std::nullopt;
}
