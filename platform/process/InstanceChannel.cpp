#include "platform/process/InstanceChannel.h"

#include "platform/files/NativePath.h"
#include "platform/process/LocalSocket.h"
#include "platform/process/MachineId.h"
#include "platform/process/PrivateFolder.h"
#include "platform/process/SocketFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QPointer>
#include <QSocketNotifier>
#include <QSysInfo>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

using instancemessage::Answer;

namespace {

QString folderOf(const QString& socketPath) { return QFileInfo(socketPath).absolutePath(); }
QByteArray fileOf(const QString& socketPath) { return QFile::encodeName(QFileInfo(socketPath).fileName()); }

// Whether the process at the other end of a connected socket is this user.
bool peerIsThisUser(int socket) {
  const std::optional<uid_t> peer = PeerUser(socket);
  return peer && *peer == ::geteuid();
}

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Why a start leaves a socket file alone whose listener it could not reach: the system refused
// this user a file a window of this user may listen at (EACCES, EPERM); or, for any other error,
// this start could not look (it has no descriptor or memory left, the path is a loop of symbolic
// links, signals interrupted every try within the wait), and whether a window listens there is
// not known.
QString unreachable(int error) {
  const QString why = error == EACCES || error == EPERM ? QStringLiteral("the window already open could not be reached")
                                                        : QStringLiteral("a window that may be open could not be reached");
  return QStringLiteral("%1 (%2)").arg(why, systemReason(error));
}

// Whether the caller has closed its end: all it sends is in, so anything more to read is its end.
bool callerHungUp(QLocalSocket& socket) {
  if (socket.state() != QLocalSocket::ConnectedState) return true;
  char byte;
  return ::recv(int(socket.socketDescriptor()), &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

// Sends the answer. The connection ends once it is written, unless the paths were taken: then
// it stays open for the start's word that it heard.
void sendAnswer(QLocalSocket* socket, const Answer& answer) {
  socket->write(instancemessage::FrameAnswer(answer));
  socket->flush();
  if (!answer.taken) socket->disconnectFromServer();
}

// The runtime folder when it is set and absolute: a relative one would name a folder in the
// working directory, and counts as unset.
QString runtimeFolder() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  return QDir::isAbsolutePath(runtime) ? runtime : QString();
}

}  // namespace

void InstanceChannel::IgnoreRelativeRuntimeFolder() {
  if (runtimeFolder().isEmpty()) qunsetenv("XDG_RUNTIME_DIR");
}

QString InstanceChannel::DefaultName() {
  QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (config.isEmpty()) config = QDir::homePath() + "/.config";
  const QByteArray configured = QFileInfo(config).absoluteFilePath().toUtf8();
  const auto socket = [](const QByteArray& of) {
    const QByteArray hash = QCryptographicHash::hash(of, QCryptographicHash::Sha1).toHex().left(12);
    return QStringLiteral("pelbrix-%1").arg(QString::fromLatin1(hash));
  };
  const QString runtime = runtimeFolder();
  if (!runtime.isEmpty() && IsPrivateFolder(runtime)) return runtime + "/" + socket(configured);
  // Not the shared temporary folder, where anyone may make the folder first: the user's own cache.
  // A home shared over NFS may hold the cache folder of several machines, and a socket file made
  // on one refuses every other, which would take it for stale: the machine is in the name, by the
  // id every process on it reads alike (MachineId.h). Its host name, which may change while a
  // window runs or differ in a start's own namespace, stands in only where it has no id.
  QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
  if (!QDir::isAbsolutePath(cache)) cache = QDir::homePath() + "/.cache";
  QByteArray machine = machineid::Read();
  if (machine.isEmpty()) machine = QSysInfo::machineHostName().toUtf8();
  return cache + "/pelbrix/" + socket(configured + '\n' + machine);
}

InstanceChannel::InstanceChannel(QString name) : name_(std::move(name)), launch_(ThisLaunch()) {}

// Listening ends first, and the callers go while this object is there: their sockets, going,
// still count themselves out; the socket file is removed through the folder while that is open.
InstanceChannel::~InstanceChannel() {
  StopListening();
  callers_.reset();
  if (claimed_ >= 0) {  // taken, never listened on
    RemoveOwnFile();
    ::close(claimed_);
  }
  if (folder_ >= 0) ::close(folder_);
}

InstanceChannel::HandOver InstanceChannel::HandToRunningInstance(const QStringList& paths, int connectTimeoutMs) const {
  using Result = HandOver::Result;
  const QString folderPath = folderOf(name_);
  const int folder = OpenPrivateFolder(folderPath);
  if (folder < 0) return {Result::NoListener, {}, {}};
  const int fd = localsocket::Connect(folder, QFile::encodeName(folderPath), fileOf(name_), connectTimeoutMs);
  const int error = errno;
  const bool stale = fd < 0 && error != EAGAIN && socketfile::StaleAfter(folder, fileOf(name_), error);
  ::close(folder);
  if (fd < 0) {
    // A listener whose queue stays full is there all the same: its place is not free to take.
    if (error == EAGAIN) return {Result::NotTaken, QStringLiteral("it takes no more starts at the moment"), {}};
    if (stale) return {Result::NoListener, {}, {}};
    return {Result::LeftAlone, unreachable(error), {}};
  }
  // A socket left by another user (possible only for root's folders) gets nothing.
  if (!peerIsThisUser(fd)) {
    ::close(fd);
    return {Result::NoListener, {}, {}};
  }
  if (const std::optional<QString> beyond = instancemessage::BeyondBounds(paths)) {
    ::close(fd);
    return {Result::NotTaken, *beyond, {}};
  }
  // The answer, which a window that does not take the paths may give before it has read them.
  const int answerMs = bounds_.answerMs + int(paths.size() / kPathsJudgedPerMs);
  const localsocket::Reply reply = localsocket::SendAndReceive(
      fd, instancemessage::Encode(paths, launch_), bounds_.writeMs, answerMs, instancemessage::kMaxReplyBytes,
      [](QByteArrayView bytes) { return instancemessage::FramedAnswer(bytes).has_value(); });
  // Closed as soon as it is known that the paths are not taken, or that they are and this start
  // has said that it heard so: a start that gave up closes it without a word.
  const auto closed = [fd](HandOver handOver) {
    ::close(fd);
    return handOver;
  };
  if (reply.end == localsocket::Reply::End::SendStalled)
    return closed({Result::NoAnswer, QStringLiteral("it read none of the paths for %1 seconds").arg(bounds_.writeMs / 1000), {}});
  if (reply.end == localsocket::Reply::End::Late)
    return closed({Result::NoAnswer, QStringLiteral("it gave no answer within %1 seconds").arg(answerMs / 1000), {}});
  const std::optional<instancemessage::Reply> read = reply.end == localsocket::Reply::End::TooLong
                                                         ? std::nullopt
                                                         : instancemessage::DecodeReply(reply.bytes, paths.size());
  if (!read) return closed({Result::NoAnswer, QStringLiteral("its answer could not be read"), {}});
  const Answer& answer = read->answer;
  if (!answer.taken) return closed({Result::NotTaken, answer.reason, {}});
  // The window still runs, but stopped waiting for this start's word: this start was stopped (or
  // starved) that long.
  const HandOver tooLate{Result::NotTaken,
                         QStringLiteral("it stopped waiting for this start to say that it had heard its answer"), {}};
  if (read->tooLate) return closed(tooLate);
  if (AtHeardWord) AtHeardWord();
  // Heard in time: the window takes the paths once told so (a word that signals interrupt is
  // tried again for as long as the window waits for it). Where it cannot be told, it either
  // stopped waiting for the word (it said so first) or has ended (having named them, when a signal
  // ended it), and this start sees to them itself.
  if (!localsocket::SendWord(fd, instancemessage::kHeard, bounds_.wordMs)) {
    char byte = 0;
    const bool cut = ::recv(fd, &byte, 1, MSG_DONTWAIT) == 1 && byte == instancemessage::kTooLate;
    return closed(cut ? tooLate : HandOver{Result::NoAnswer, QStringLiteral("it ended before it took them"), {}});
  }
  ::close(fd);
  HandOver handOver{Result::Taken, {}, {}};
  for (const instancemessage::Refusal& refusal : answer.refused) handOver.refused.append({paths[refusal.index], refusal.why});
  return handOver;
}

bool InstanceChannel::Listen(Receiver receive) {
  receive_ = std::move(receive);
  ++receiver_;
  if (claimed_ < 0 && !Claim()) return false;
  listening_ = std::exchange(claimed_, -1);
  callers_ = std::make_unique<QObject>();
  listener_ = new QSocketNotifier(listening_, QSocketNotifier::Read, callers_.get());
  QObject::connect(listener_, &QSocketNotifier::activated, callers_.get(), [this] { AcceptCallers(); });
  return true;
}

// Not Qt's server: it removes the socket file by its name on closing, whoever's file that is by
// then.
void InstanceChannel::AcceptCallers() {
  while (listening_ >= 0) {
    if (AtAcceptStep) AtAcceptStep(AcceptStep::Accepting);
    int error = AcceptErrorForTest ? AcceptErrorForTest() : 0;
    const int fd = error != 0 ? -1 : ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
      if (error == 0) error = errno;
      // Interrupted, or a caller gone as it was taken: the event loop looks again, for the socket
      // stays ready while callers wait. Tried again here, a signal at every try (a tracer that
      // injects EINTR) would keep the window from its events, its end signals too, for ever.
      if (error == EINTR || error == ECONNABORTED) return;
      if (error == EMFILE || error == ENFILE || error == ENOBUFS || error == ENOMEM) PauseListening();
      else if (error != EAGAIN && error != EWOULDBLOCK) StopListening();
      return;
    }
    auto* socket = new QLocalSocket(callers_.get());
    if (!socket->setSocketDescriptor(fd, QLocalSocket::ConnectedState)) {
      ::close(fd);
      delete socket;
      continue;
    }
    Serve(socket);
  }
}

// Short of descriptors or memory, which a caller's connection needs: the callers wait in the
// socket's queue meanwhile, and the socket and its file stay, so that later starts still find this
// window (once the queue is full, they hear that it takes no more starts at the moment). The system
// tells of none coming free: the socket is looked at again after a while. Linux answers EMFILE
// before it looks at the queue, so this comes also with no caller waiting.
void InstanceChannel::PauseListening() {
  if (AtAcceptStep) AtAcceptStep(AcceptStep::Pausing);
  listener_->setEnabled(false);
  QTimer::singleShot(kPauseWhenShortMs, listener_, [this, paused = listener_] {
    if (listener_ != paused) return;  // no longer listening
    listener_->setEnabled(true);
    AcceptCallers();
  });
}

bool InstanceChannel::Claim() {
  if (claimed_ >= 0) return true;
  anotherListens_ = false;
  leftAlone_ = false;
  const QString folderPath = folderOf(name_);
  // The cache folder itself may be missing on a new account; it is the user's alone, too.
  const QString parent = QFileInfo(folderPath).absolutePath();
  if (!QFileInfo::exists(parent)) ::mkdir(QFile::encodeName(parent).constData(), 0700);
  if (const std::optional<QString> refusal = MakePrivateFolder(folderPath)) {
    problem_ = *refusal;
    return false;
  }
  if (folder_ >= 0) ::close(folder_);
  folder_ = OpenPrivateFolder(folderPath);
  if (folder_ < 0) {
    problem_ = QStringLiteral("%1 is not a folder of this user's alone").arg(folderPath);
    return false;
  }
  using Outcome = socketfile::Published::Outcome;
  const socketfile::Published published = socketfile::Publish(folder_, QFile::encodeName(folderPath), fileOf(name_));
  switch (published.outcome) {
    case Outcome::Listening:
      claimed_ = published.socket;
      boundFile_ = published.file;
      return true;
    case Outcome::AnotherListens:
      anotherListens_ = true;
      problem_ = QStringLiteral("another window of Pelbrix takes them");
      return false;
    case Outcome::Unreachable:
    case Outcome::ReplacementUnfinished:
      leftAlone_ = true;
      problem_ = published.outcome == Outcome::Unreachable
                     ? unreachable(published.error)
                     : QStringLiteral("another start is replacing a stale socket file and did not finish");
      return false;
    case Outcome::Failed:
      break;
  }
  problem_ = QStringLiteral("%1: %2").arg(name_, systemReason(published.error));
  return false;
}

// The file goes while the socket is still open: the socket holds its inode, so no file made since
// can have the same.
void InstanceChannel::StopListening() {
  if (listening_ < 0) return;
  // From the watch's own signal too: it goes once that has returned.
  listener_->setEnabled(false);
  listener_->deleteLater();
  listener_ = nullptr;
  RemoveOwnFile();
  ::close(std::exchange(listening_, -1));
}

void InstanceChannel::RemoveOwnFile() {
  if (boundFile_) socketfile::RemoveIfStill(folder_, fileOf(name_), *boundFile_);
  boundFile_.reset();
}

void InstanceChannel::Serve(QLocalSocket* socket) {
  QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
  if (!peerIsThisUser(int(socket->socketDescriptor()))) {
    socket->abort();
    socket->deleteLater();
    return;
  }
  if (connections_ >= kMaxConnections) {
    sendAnswer(socket, Answer::NotTaken(QStringLiteral("it is taking the files of %1 other starts").arg(kMaxConnections)));
    return;
  }
  ++connections_;
  QObject::connect(socket, &QObject::destroyed, [this] { --connections_; });
  // Each connection reads its paths once, as they arrive; breaking a rule or falling silent ends
  // the connection. Once they are all in, nothing more is read: they are judged from the event
  // loop, never inside the socket's signal, for the receiver may turn the event loop, in which
  // the socket may go while its signal still runs; the answer goes back on the connection.
  auto parser = std::make_shared<instancemessage::Parser>();
  auto* idle = new QTimer(socket);
  idle->setSingleShot(true);
  idle->setTimerType(Qt::PreciseTimer);  // a coarse one may cut a caller off 5% before its time
  const int idleMs = bounds_.idleMs;
  auto take = [this, socket, parser, idle, idleMs] {
    if (parser->Current() != instancemessage::Parser::State::Incomplete) return;
    idle->start(idleMs);
    switch (parser->Feed(socket->readAll())) {
      case instancemessage::Parser::State::Incomplete:
        return;
      case instancemessage::Parser::State::Broken:
        socket->abort();
        socket->deleteLater();
        return;
      case instancemessage::Parser::State::Complete:
        idle->stop();
        QMetaObject::invokeMethod(
            callers_.get(),
            [this, socket = QPointer<QLocalSocket>(socket), paths = parser->Paths(), launch = parser->TheLaunch()] {
              // A start that hung up (before or while its paths were judged: a long list takes
              // a while) has given up waiting and sees to its paths itself.
              const auto gone = [&socket] {
                if (socket && !callerHungUp(*socket)) return false;
                if (socket) {
                  socket->abort();
                  socket->deleteLater();
                }
                return true;
              };
              if (gone()) return;
              const Reception reception = receive_ ? receive_(paths, Called(launch))
                                                   : Reception(Answer::NotTaken(QStringLiteral("it could not take them")));
              if (gone()) return;
              if (AtAnswerStep) AtAnswerStep(AnswerStep::Judged);
              const Answer answer = reception.answer();
              if (!socket) {
                if (answer.taken) Then(reception.letGo);
                return;
              }
              sendAnswer(socket, answer);
              if (AtAnswerStep) AtAnswerStep(AnswerStep::Sent);
              if (answer.taken) AwaitHeard(socket, reception);
            },
            Qt::QueuedConnection);
        return;
    }
  };
  QObject::connect(socket, &QLocalSocket::readyRead, socket, take);
  QObject::connect(idle, &QTimer::timeout, socket, [socket, parser, idle] {
    // Bytes the event loop has not read yet count: a busy window cuts off no caller that sends.
    socket->waitForReadyRead(0);
    if (!idle->isActive() && parser->Current() == instancemessage::Parser::State::Incomplete) {
      socket->abort();
      socket->deleteLater();
    }
  });
  idle->start(idleMs);
  if (socket->bytesAvailable() > 0) take();
}

InstanceChannel::Caller InstanceChannel::Called(const Launch& launch) const {
  return {.launch = launch, .launchedBefore = launch < launch_};
}

// The start's word, or its end without one, decides; what follows runs from the event loop, never
// inside the socket's signal (taking the paths in may turn the event loop). A start that is silent
// beyond its time is told so (kTooLate) and cut off for good: once the connection reads nothing
// more, a word it sends meanwhile fails, so that a word is either read here or known to the start
// as unheard, and the start knows that this program still runs.
void InstanceChannel::AwaitHeard(QLocalSocket* socket, const Reception& reception) {
  auto settled = std::make_shared<bool>(false);
  auto heard = [this, socket, settled, then = reception.then, letGo = reception.letGo](bool cut) {
    if (*settled) return;
    const int fd = int(socket->socketDescriptor());
    if (cut) {
      if (AtAnswerStep) AtAnswerStep(AnswerStep::CuttingOff);
      // Said first, beside the socket's buffer: a word that fails from here on finds it there.
      ::send(fd, &instancemessage::kTooLate, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
      ::shutdown(fd, SHUT_RD);
    }
    char byte = 0;
    bool said = socket->bytesAvailable() > 0 && socket->read(&byte, 1) == 1;
    // A word that came before the cut is in the socket still, the start ended believing its paths
    // taken; one that cannot be read (signals at every try) may be: they are taken, done twice at
    // worst (by the start too, once it hears of the cut) but never dropped.
    if (!said && cut) {
      const localsocket::Waiting waiting = localsocket::ReceiveWord(fd, byte, bounds_.wordMs);
      if (waiting == localsocket::Waiting::NotKnown) byte = instancemessage::kHeard;
      said = waiting != localsocket::Waiting::Nothing;
    }
    if (!said && !cut && socket->state() == QLocalSocket::ConnectedState) return;
    *settled = true;
    socket->disconnectFromServer();
    Then(said && byte == instancemessage::kHeard ? then : letGo);
  };
  auto* silence = new QTimer(socket);
  silence->setSingleShot(true);
  QObject::connect(silence, &QTimer::timeout, socket, [heard] { heard(true); });
  QObject::connect(socket, &QLocalSocket::readyRead, socket, [heard] { heard(false); });
  QObject::connect(socket, &QLocalSocket::disconnected, socket, [heard] { heard(false); });
  silence->start(bounds_.wordMs);
  heard(false);
}

void InstanceChannel::Then(const std::function<void()>& next) {
  if (!next) return;
  QMetaObject::invokeMethod(
      callers_.get(),
      [this, next, receiver = receiver_] {
        if (receiver == receiver_) next();
      },
      Qt::QueuedConnection);
}

void InstanceChannel::EndReceiving() {
  receive_ = nullptr;
  ++receiver_;
}

QStringList DocumentArguments(int argc, const char* const* argv) {
  QStringList paths;
  bool endOfOptions = false;
  for (int i = 1; i < argc; ++i) {
    // The program takes no options; the first "--", which by custom ends them, is passed over.
    if (!endOfOptions && std::strcmp(argv[i], "--") == 0) {
      endOfOptions = true;
      continue;
    }
    paths << nativepath::AbsoluteArgument(argv[i]);
  }
  return paths;
}
