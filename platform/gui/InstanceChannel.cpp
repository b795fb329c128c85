#include "platform/gui/InstanceChannel.h"

#include "platform/NativePath.h"
#include "platform/PrivateFolder.h"
#include "platform/gui/Boundary.h"
#include "platform/gui/InstanceMessage.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString folderOf(const QString& socketPath) { return QFileInfo(socketPath).absolutePath(); }

// Whether the process at the other end of a connected socket is this user.
bool peerIsThisUser(const QLocalSocket& socket) {
  const std::optional<uid_t> peer = PeerUser(int(socket.socketDescriptor()));
  return peer && *peer == ::geteuid();
}

}  // namespace

QString InstanceChannel::DefaultName() {
  QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (config.isEmpty()) config = QDir::homePath() + "/.config";
  const QByteArray hash =
      QCryptographicHash::hash(QFileInfo(config).absoluteFilePath().toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
  const QString socket = QStringLiteral("pelbrix-%1").arg(QString::fromLatin1(hash));
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && IsPrivateFolder(runtime)) return runtime + "/" + socket;
  // Not the shared temporary folder, where anyone may make the folder first: the user's own cache.
  QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
  if (!QDir::isAbsolutePath(cache)) cache = QDir::homePath() + "/.cache";
  return cache + "/pelbrix/" + socket;
}

InstanceChannel::InstanceChannel(QString name) : name_(std::move(name)) {}

// The server goes first: its sockets, going with it, still count themselves out.
InstanceChannel::~InstanceChannel() { server_.reset(); }

bool InstanceChannel::HandToRunningInstance(const QStringList& paths, int timeoutMs) const {
  if (!IsPrivateFolder(folderOf(name_))) return false;
  QLocalSocket socket;
  socket.connectToServer(name_);
  if (!socket.waitForConnected(timeoutMs)) return false;
  // A socket left by another user (possible only for root's folders) gets nothing.
  if (!peerIsThisUser(socket)) {
    socket.abort();
    return false;
  }
  socket.write(instancemessage::Encode(paths));
  if (!socket.waitForBytesWritten(timeoutMs)) return false;
  socket.disconnectFromServer();
  if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(timeoutMs);
  return true;
}

bool InstanceChannel::Listen(std::function<void(const QStringList&)> receive) {
  receive_ = std::move(receive);
  const QString folder = folderOf(name_);
  // The cache folder itself may be missing on a new account; it is the user's alone, too.
  const QString parent = QFileInfo(folder).absolutePath();
  if (!QFileInfo::exists(parent)) ::mkdir(QFile::encodeName(parent).constData(), 0700);
  if (const std::optional<QString> refusal = MakePrivateFolder(folder)) {
    problem_ = *refusal;
    return false;
  }
  server_ = std::make_unique<QLocalServer>();
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(name_)) {
    QLocalServer::removeServer(name_);  // a socket left by a program that crashed
    if (!server_->listen(name_)) {
      problem_ = server_->errorString();
      return false;
    }
  }
  QObject::connect(server_.get(), &QLocalServer::newConnection, [this] {
    while (QLocalSocket* socket = server_->nextPendingConnection()) Serve(socket);
  });
  return true;
}

void InstanceChannel::Serve(QLocalSocket* socket) {
  QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
  if (connections_ >= kMaxConnections || !peerIsThisUser(*socket)) {
    socket->abort();
    socket->deleteLater();
    return;
  }
  ++connections_;
  QObject::connect(socket, &QObject::destroyed, [this] { --connections_; });
  // Each connection reads its one message once, as it arrives; breaking a rule or taking too
  // long ends the connection. A whole message ends it too: the paths are taken and handed on
  // from the event loop, never inside the socket's signal, for their receiver may turn the event
  // loop, in which the socket would go while its signal still runs.
  auto parser = std::make_shared<instancemessage::Parser>();
  auto take = [this, socket, parser] {
    switch (parser->Feed(socket->readAll())) {
      case instancemessage::Parser::State::Incomplete:
        return;
      case instancemessage::Parser::State::Broken:
        socket->abort();
        socket->deleteLater();
        return;
      case instancemessage::Parser::State::Complete:
        socket->abort();  // the one message is in: nothing more is read
        socket->deleteLater();
        QMetaObject::invokeMethod(
            server_.get(), [this, paths = parser->Paths()] {
              if (receive_) DeliverEvent([&] { receive_(paths); });
            },
            Qt::QueuedConnection);
        return;
    }
  };
  QObject::connect(socket, &QLocalSocket::readyRead, socket, take);
  QTimer::singleShot(kMessageTimeoutMs, socket, [socket] {
    socket->abort();
    socket->deleteLater();
  });
  if (socket->bytesAvailable() > 0) take();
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
