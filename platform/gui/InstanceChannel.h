#pragma once
// One running instance per user and preferences folder: a later start hands its documents to the
// running instance over a local socket and exits. The socket's name is made from the preferences
// folder (XDG_CONFIG_HOME), so test runs with their own folder never meet, and it lies in a folder
// only the user may enter: the runtime folder (XDG_RUNTIME_DIR) when it is private, else "pelbrix"
// in the user's cache folder (XDG_CACHE_HOME, or ~/.cache), made private; never a shared folder
// such as /tmp, where another user could make it first. A folder that is not the user's own, or a
// listener or caller that is another user, is refused: the program then runs on its own.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;

class InstanceChannel {
public:
  // Incoming connections served at once; more are refused until one ends.
  static constexpr int kMaxConnections = 8;
  // A caller has this long to send its message.
  static constexpr int kMessageTimeoutMs = 10000;

  explicit InstanceChannel(QString name = DefaultName());
  ~InstanceChannel();
  InstanceChannel(const InstanceChannel&) = delete;
  InstanceChannel& operator=(const InstanceChannel&) = delete;

  // The socket's path: in the user's private folder, as above.
  static QString DefaultName();
  const QString& Name() const { return name_; }

  // Hands `paths` (possibly none) to a running instance; true when one took them. False, and
  // nothing is sent, unless the socket's folder is private and the listener is this user.
  bool HandToRunningInstance(const QStringList& paths, int timeoutMs = 2000) const;
  // Listens for later starts; each start's paths reach `receive` from the event loop, once its
  // connection is closed (never inside a socket's signal, so `receive` may turn the event loop).
  // False, with the reason in Problem(), when the folder is not private or the socket could not
  // be opened.
  bool Listen(std::function<void(const QStringList&)> receive);
  const QString& Problem() const { return problem_; }

private:
  void Serve(QLocalSocket* socket);

  QString name_;
  QString problem_;
  std::unique_ptr<QLocalServer> server_;
  std::function<void(const QStringList&)> receive_;
  int connections_ = 0;
};

// The documents on a command line: every argument after the program's name but the first "--",
// made absolute, with the bytes it was given (not Qt's decoded arguments, which replace bytes that
// are not UTF-8). One that begins with "-" is a document too.
QStringList DocumentArguments(int argc, const char* const* argv);
