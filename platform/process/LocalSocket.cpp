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
#include <unistd.h>

namespace localsocket {
namespace {

using Clock = std::chrono::steady_clock;

// The listen queue of a socket; connections wait there until the program accepts them.
constexpr int kBacklog = 50;

// What is left of a wait until `deadline`, none once it has passed.
std::chrono::microseconds leftUntil(Clock::time_point deadline) {
  return std::max(std::chrono::ceil<std::chrono::microseconds>(deadline - Clock::now()), std::chrono::microseconds(0));
}

// A call on a connection, or the error a test has the system fail it with (-1 and errno then).
template <class Call>
auto called(Exchange step, Call call) -> decltype(call()) {
  if (const int error = ExchangeErrorForTest ? ExchangeErrorForTest(step) : 0) {
    errno = error;
    return -1;
  }
  return call();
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
  // Linux never restarts a connect that a signal interrupts while a send timeout is set: it is
  // tried again at once, for a signal is no stall, with what is left of the one wait, which alone
  // ends tries that are all interrupted (the last then ends it with EINTR).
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
  }
  setSendTimeout(fd, {});
  return fd;
}

bool NoOneListens(int error) { return error == ECONNREFUSED || error == ENOENT; }

Reply SendAndReceive(int fd, QByteArrayView bytes, int stallMs, int replyMs, qsizetype replyLimit,
                     const std::function<bool(QByteArrayView)>& whole) {
  Reply reply;
  qsizetype sent = 0;
  // One wait for the stall, which only bytes that move restart, then one for the reply; each turn
  // looks at the one that runs first, whatever its calls gave. A poll that finds the socket ready
  // never times out, so a send or recv interrupted (EINTR), or finding nothing to move (EAGAIN),
  // at every try would else keep the start for ever; an interrupted call is tried again at once.
  const auto stallFromNow = [stallMs] { return Clock::now() + std::chrono::milliseconds(stallMs); };
  Clock::time_point stallDeadline = stallFromNow();
  std::optional<Clock::time_point> replyDeadline;
  for (;;) {
    const bool sending = sent < bytes.size();
    if (!sending && !replyDeadline) replyDeadline = Clock::now() + std::chrono::milliseconds(replyMs);
    const std::chrono::microseconds left = leftUntil(replyDeadline.value_or(stallDeadline));
    if (left.count() == 0) return {replyDeadline ? Reply::End::Late : Reply::End::SendStalled, {}};
    pollfd ready{fd, short(POLLIN | (sending ? POLLOUT : 0)), 0};
    const int waitMs = int(std::chrono::ceil<std::chrono::milliseconds>(left).count());
    const int events = called(Exchange::Poll, [&] { return ::poll(&ready, 1, waitMs); });
    if (events < 0 && errno != EINTR) return reply;  // it cannot be watched (no memory): no reply comes
    if (events <= 0) continue;  // interrupted, or out of time: the next turn looks
    if (ready.revents & (POLLIN | POLLHUP | POLLERR)) {
      char buffer[4096];
      const ssize_t got = called(Exchange::Receive, [&] { return ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT); });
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
      const ssize_t put = called(Exchange::Send, [&] {
        return ::send(fd, bytes.data() + sent, size_t(bytes.size() - sent), MSG_DONTWAIT | MSG_NOSIGNAL);
      });
      if (put > 0) {
        sent += put;
        stallDeadline = stallFromNow();
      } else if (errno != EINTR && errno != EAGAIN) {
        sent = bytes.size();  // closed: what it sent is still to read
      }
    }
  }
}

bool SendWord(int fd, char word, int timeoutMs) {
  // Nothing is left to send before it, so it never waits for room: only a signal interrupts it,
  // and the try is made again at once, for as long as the other end waits for the word.
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (called(Exchange::Send, [&] { return ::send(fd, &word, 1, MSG_NOSIGNAL); }) == 1) return true;
    if (errno != EINTR || Clock::now() >= deadline) return false;
  }
}

Waiting ReceiveWord(int fd, char& word, int timeoutMs) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const ssize_t got = called(Exchange::Receive, [&] { return ::recv(fd, &word, 1, MSG_DONTWAIT); });
    if (got == 1) return Waiting::Word;
    // Closed, or reset by an end that left bytes unread: either is read only once all it sent is.
    if (got == 0 || errno == EAGAIN || errno == EWOULDBLOCK || errno == ECONNRESET) return Waiting::Nothing;
    if (errno != EINTR || Clock::now() >= deadline) return Waiting::NotKnown;
  }
}

}  // namespace localsocket
