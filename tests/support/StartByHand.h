#pragma once
// A later start spoken by hand on a channel's socket, for the moments a real start passes too
// quickly to hold: it sends a start's bytes, then reads the answer, or hangs up, or says that it
// heard, when the test tells it to. Blocking, on a thread of the test's.
#include "platform/process/InstanceMessage.h"
#include "support/SocketFiles.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

class StartByHand {
public:
  // Connected to the socket at `name`, at any depth, with these paths sent, as a start launched as
  // the test is.
  StartByHand(const QString& name, const QStringList& paths) : fd_(ConnectTo(name)) {
    const QByteArray message = instancemessage::Encode(paths, ThisLaunch());
    connected_ = fd_ >= 0 && ::send(fd_, message.constData(), size_t(message.size()), MSG_NOSIGNAL) == message.size();
  }
  ~StartByHand() { HangUp(); }
  StartByHand(const StartByHand&) = delete;
  StartByHand& operator=(const StartByHand&) = delete;

  bool Connected() const { return connected_; }
  // Blocks until the whole answer has come; nothing when the connection ends first.
  std::optional<instancemessage::Answer> Answer() {
    QByteArray bytes;
    char buffer[4096];
    for (;;) {
      if (const std::optional<QByteArrayView> framed = instancemessage::FramedAnswer(bytes))
        return instancemessage::DecodeAnswer(*framed);
      const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
      if (got <= 0) return std::nullopt;
      bytes.append(buffer, got);
    }
  }
  // Says that it heard the answer taking its paths, and hangs up; whether the word could be sent.
  bool SayHeard() {
    const bool sent = ::send(fd_, &instancemessage::kHeard, 1, MSG_NOSIGNAL) == 1;
    HangUp();
    return sent;
  }
  void HangUp() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

private:
  int fd_;
  bool connected_ = false;
};

}  // namespace testsupport
