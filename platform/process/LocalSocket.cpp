#include "platform/process/LocalSocket.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace localsocket {
namespace {

using Clock = std::chrono::steady_clock;

// The listen queue of a socket; connections wait there until the program accepts them.
constexpr int kBacklog = 50;

// How long an interrupted try (EINTR) waits before the next: a signal may come at every try (a
// tracer that injects EINTR), which would else spin until the wait ends.
constexpr auto kAfterInterrupt = std::chrono::milliseconds(10);

// What is left of a wait until `deadline`, none once it has passed.
std::chrono::microseconds leftUntil(Clock::time_point deadline) {
  return std::max(std::chrono::ceil<std::chrono::microseconds>(deadline - Clock::now()), std::chrono::microseconds(0));
}

// Waits a while after an interrupted try, never past `deadline`.
void pauseAfterInterrupt(Clock::time_point deadline) {
  std::this_thread::sleep_until(std::min(deadline, Clock::now() + kAfterInterrupt));
}

// How long a blocking send or connect on fd waits at most; none: as long as it takes.
void setSendTimeout(int fd, std::chrono::microseconds timeout) {
  const timeval value{time_t(timeout.count() / 1000000), suseconds_t(timeout.count() % 1000000)};
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &value, sizeof value);
}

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
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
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
  // Linux never restarts a connect that a signal interrupts while a send timeout is set: each try
  // is given what is left of the one wait, and the last that was interrupted ends it with EINTR.
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // A listener whose queue is full keeps a blocking connect waiting, for the send timeout at
    // most; none set would be no bound at all.
    setSendTimeout(fd, std::max(leftUntil(deadline), std::chrono::microseconds(1)));
    int error = ConnectErrorForTest ? ConnectErrorForTest() : 0;
    if (error == 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0) error = errno;
    if (error == 0) break;
    if (error != EINTR || Clock::now() >= deadline) {
      errno = error;
      return failed(fd);
    }
    pauseAfterInterrupt(deadline);
  }
  setSendTimeout(fd, {});
  return fd;
}

bool NoOneListens(int error) { return error == ECONNREFUSED || error == ENOENT; }

Reply SendAndReceive(int fd, QByteArrayView bytes, int stallMs, int replyMs, qsizetype replyLimit,
                     const std::function<bool(QByteArrayView)>& whole) {
  Reply reply;
  qsizetype sent = 0;
  // One wait for the stall, which only bytes that move restart: a signal at every poll (a tracer
  // that injects EINTR) would else keep the start waiting for ever.
  const auto stallFromNow = [stallMs] { return Clock::now() + std::chrono::milliseconds(stallMs); };
  Clock::time_point stallDeadline = stallFromNow();
  std::optional<Clock::time_point> replyDeadline;
  for (;;) {
    const bool sending = sent < bytes.size();
    if (!sending && !replyDeadline) replyDeadline = Clock::now() + std::chrono::milliseconds(replyMs);
    const Clock::time_point deadline = replyDeadline.value_or(stallDeadline);
    const auto waitMs = std::chrono::ceil<std::chrono::milliseconds>(leftUntil(deadline));
    pollfd ready{fd, short(POLLIN | (sending ? POLLOUT : 0)), 0};
    int error = PollErrorForTest ? PollErrorForTest() : 0;
    const int events = error != 0 ? -1 : ::poll(&ready, 1, int(waitMs.count()));
    if (events < 0 && error == 0) error = errno;
    if (error == EINTR && Clock::now() < deadline) {
      pauseAfterInterrupt(deadline);
      continue;
    }
    if (events <= 0) return {replyDeadline ? Reply::End::Late : Reply::End::SendStalled, {}};
    if (ready.revents & (POLLIN | POLLHUP | POLLERR)) {
      char buffer[4096];
      const ssize_t got = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
      if (got > 0) {
        stallDeadline = stallFromNow();
        reply.bytes.append(buffer, got);
        if (reply.bytes.size() > replyLimit) return {Reply::End::TooLong, {}};
        if (whole && sent == bytes.size() && whole(reply.bytes)) return {Reply::End::Whole, reply.bytes};
        continue;
      }
      if (got == 0 || (errno != EINTR && errno != EAGAIN)) return reply;  // the other end has closed
    }
    if (sending && (ready.revents & POLLOUT)) {
      const ssize_t put = ::send(fd, bytes.data() + sent, size_t(bytes.size() - sent), MSG_DONTWAIT | MSG_NOSIGNAL);
      if (put > 0) {
        sent += put;
        stallDeadline = stallFromNow();
      } else if (errno != EINTR && errno != EAGAIN) {
        sent = bytes.size();  // closed: what it sent is still to read
      }
    }
  }
}

}  // namespace localsocket
