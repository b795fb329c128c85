#include "platform/gui/InstanceChannel.h"

#include "platform/gui/Boundary.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <unistd.h>

QString InstanceChannel::DefaultName() {
  QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (config.isEmpty()) config = QDir::homePath() + "/.config";
  const QByteArray hash =
      QCryptographicHash::hash(QFileInfo(config).absoluteFilePath().toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
  const QString socket = QStringLiteral("pelbrix-%1-%2").arg(getuid()).arg(QString::fromLatin1(hash));
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  return runtime.isEmpty() || !QFileInfo(runtime).isDir() ? socket : runtime + "/" + socket;
}

InstanceChannel::InstanceChannel(QString name) : name_(std::move(name)) {}

InstanceChannel::~InstanceChannel() = default;

bool InstanceChannel::HandToRunningInstance(const QStringList& paths, int timeoutMs) const {
  QLocalSocket socket;
  socket.connectToServer(name_);
  if (!socket.waitForConnected(timeoutMs)) return false;
  QByteArray message;
  QDataStream out(&message, QIODevice::WriteOnly);
  out << paths;
  socket.write(message);
  if (!socket.waitForBytesWritten(timeoutMs)) return false;
  socket.disconnectFromServer();
  if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(timeoutMs);
  return true;
}

bool InstanceChannel::Listen(std::function<void(const QStringList&)> receive) {
  receive_ = std::move(receive);
  server_ = std::make_unique<QLocalServer>();
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(name_)) {
    QLocalServer::removeServer(name_);  // a socket left by a program that crashed
    if (!server_->listen(name_)) return false;
  }
  QObject::connect(server_.get(), &QLocalServer::newConnection, [this] {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      auto buffer = std::make_shared<QByteArray>();
      auto take = [this, socket, buffer] {
        buffer->append(socket->readAll());
        QDataStream in(buffer.get(), QIODevice::ReadOnly);
        QStringList paths;
        in >> paths;
        if (in.status() != QDataStream::Ok) return;  // not complete yet
        buffer->clear();
        if (receive_) DeliverEvent([&] { receive_(paths); });
      };
      QObject::connect(socket, &QLocalSocket::readyRead, socket, take);
      if (socket->bytesAvailable() > 0) take();
    }
  });
  return true;
}

QStringList DocumentArguments(const QStringList& arguments) {
  QStringList paths;
  for (int i = 1; i < arguments.size(); ++i) paths << QFileInfo(arguments[i]).absoluteFilePath();
  return paths;
}
