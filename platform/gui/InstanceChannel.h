#pragma once
// One running instance per user and preferences folder: a later start hands its documents to the
// running instance over a local socket and exits. The socket's name is made from the user id and
// the preferences folder (XDG_CONFIG_HOME), so test runs with their own folder never meet.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QLocalServer;

class InstanceChannel {
public:
  explicit InstanceChannel(QString name = DefaultName());
  ~InstanceChannel();
  InstanceChannel(const InstanceChannel&) = delete;
  InstanceChannel& operator=(const InstanceChannel&) = delete;

  static QString DefaultName();
  const QString& Name() const { return name_; }

  // Hands `paths` (possibly none) to a running instance; true when one took them.
  bool HandToRunningInstance(const QStringList& paths, int timeoutMs = 2000) const;
  // Listens for later starts; each start's paths reach `receive` on the event loop. False when
  // the socket could not be opened.
  bool Listen(std::function<void(const QStringList&)> receive);

private:
  QString name_;
  std::unique_ptr<QLocalServer> server_;
  std::function<void(const QStringList&)> receive_;
};

// The documents on a command line: every argument after the program's name, made absolute.
QStringList DocumentArguments(const QStringList& arguments);
