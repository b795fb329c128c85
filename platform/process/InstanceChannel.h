#pragma once
// One running instance per user and preferences folder: a later start hands its documents to the
// running instance over a local socket and ends once that instance has answered that it took
// them. The socket's name is made from the preferences folder (XDG_CONFIG_HOME), so test runs
// with their own folder never meet, and it lies in a folder only the user may enter: the runtime
// folder (XDG_RUNTIME_DIR) when it is private, else "pelbrix" in the user's cache folder
// (XDG_CACHE_HOME, or ~/.cache), made private; never a shared folder such as /tmp, where another
// user could make it first. A folder that is not the user's own, or a listener or caller that is
// another user, is refused: the program then runs on its own.
#include "platform/process/InstanceMessage.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;

class InstanceChannel {
public:
  // Callers served at once; one more is answered that its paths are not taken.
  static constexpr int kMaxConnections = 8;
  // A caller that sends nothing for this long is cut off, so that idle connections keep no one
  // out for long.
  static constexpr int kIdleTimeoutMs = 2000;
  // A caller gives up when the running instance reads nothing of its paths for this long.
  static constexpr int kWriteTimeoutMs = 10000;

  explicit InstanceChannel(QString name = DefaultName());
  ~InstanceChannel();
  InstanceChannel(const InstanceChannel&) = delete;
  InstanceChannel& operator=(const InstanceChannel&) = delete;

  // The socket's path: in the user's private folder, as above.
  static QString DefaultName();
  const QString& Name() const { return name_; }

  // What became of a hand-over: taken by the running instance; no instance listening (nothing
  // was sent, then); or not taken, with the reason (the instance refused the paths, or did not
  // answer), when this start must see to its documents itself.
  struct HandOver {
    enum class Result { Taken, NoListener, NotTaken };
    Result result = Result::NoListener;
    QString reason;
  };
  // Hands `paths` (possibly none) to a running instance and waits for its answer, as long as the
  // instance keeps the connection: it answers once it has taken the paths in. Nothing is sent
  // unless the socket's folder is private and the listener is this user.
  HandOver HandToRunningInstance(const QStringList& paths, int connectTimeoutMs = 2000) const;

  // Judges the paths of one later start, from the event loop: taken, or why not.
  using Receiver = std::function<instancemessage::Answer(const QStringList&)>;
  // Listens for later starts; each start's paths reach `receive` from the event loop, never
  // inside a socket's signal, so `receive` may turn the event loop; its answer goes back to the
  // start. `receive` must not throw: the program runs it inside its event boundary. False, with
  // the reason in Problem(), when the folder is not private or the socket could not be opened;
  // false with AnotherListens() when another instance listens there.
  bool Listen(Receiver receive);
  const QString& Problem() const { return problem_; }
  bool AnotherListens() const { return anotherListens_; }
  // Later starts find no one listening from now on; the paths of those already connected still
  // reach the receiver, which answers them.
  void StopListening();

private:
  void Serve(QLocalSocket* socket);
  bool ListenerAnswers(int folder, const QByteArray& folderPath, const QByteArray& file) const;

  QString name_;
  QString problem_;
  bool anotherListens_ = false;
  int folder_ = -1;  // the socket's folder, held open while the server may name it through it
  std::unique_ptr<QLocalServer> server_;
  Receiver receive_;
  int connections_ = 0;
};

// The documents on a command line: every argument after the program's name but the first "--",
// made absolute, with the bytes it was given (not Qt's decoded arguments, which replace bytes that
// are not UTF-8). One that begins with "-" is a document too.
QStringList DocumentArguments(int argc, const char* const* argv);
