#include "platform/process/LocalSocket.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace localsocket {
namespace {

// The listen queue of a socket; connections wait there until the program accepts them.
constexpr int kBacklog = 50;

std::optional<sockaddr_un> addressOf(int folder, const QByteArray& folderPath, const QByteArray& name) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  QByteArray path = folderPath + '/' + name;
  if (size_t(path.size()) >= sizeof address.sun_path)
    path = "/proc/self/fd/" + QByteArray::number(folder) + '/' + name;
  if (size_t(path.size()) >= sizeof address.sun_path) {
    errno = ENAMETOOLONG;
    return std::nullopt;
  }
  std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
  return address;
}

// Closes fd keeping the errno of the failure before.
int failed(int fd) {
  const int error = errno;
  ::close(fd);
  errno = error;
  return -1;
}

}  // namespace

int Listen(int folder, const QByteArray& folderPath, const QByteArray& name) {
  const std::optional<sockaddr_un> address = addressOf(folder, folderPath, name);
  if (!address) return -1;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) return failed(fd);
  if (::listen(fd, kBacklog) != 0) {
    const int error = errno;
    ::unlinkat(folder, name.constData(), 0);
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

int Connect(int folder, const QByteArray& folderPath, const QByteArray& name, int timeoutMs) {
  const std::optional<sockaddr_un> address = addressOf(folder, folderPath, name);
  if (!address) return -1;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // A listener whose queue is full keeps a blocking connect waiting, for the send timeout at most.
  timeval timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  int result;
  do {
    result = ::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address);
  } while (result != 0 && errno == EINTR);
  if (result != 0) return failed(fd);
  timeout = {};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  return fd;
}

std::optional<QByteArray> SendAndReceive(int fd, QByteArrayView bytes, int stallMs, qsizetype replyLimit) {
  QByteArray reply;
  qsizetype sent = 0;
  for (;;) {
    const bool sending = sent < bytes.size();
    pollfd ready{fd, short(POLLIN | (sending ? POLLOUT : 0)), 0};
    const int events = ::poll(&ready, 1, sending ? stallMs : -1);
    if (events < 0 && errno == EINTR) continue;
    if (events <= 0) return std::nullopt;
    if (ready.revents & (POLLIN | POLLHUP | POLLERR)) {
      char buffer[4096];
      const ssize_t got = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
      if (got > 0) {
        reply.append(buffer, got);
        if (reply.size() > replyLimit) return std::nullopt;
        continue;
      }
      if (got == 0 || (errno != EINTR && errno != EAGAIN)) return reply;  // the other end has closed
    }
    if (sending && (ready.revents & POLLOUT)) {
      const ssize_t put = ::send(fd, bytes.data() + sent, size_t(bytes.size() - sent), MSG_DONTWAIT | MSG_NOSIGNAL);
      if (put > 0) sent += put;
      else if (errno != EINTR && errno != EAGAIN) sent = bytes.size();  // closed: what it sent is still to read
    }
  }
}

}  // namespace localsocket
