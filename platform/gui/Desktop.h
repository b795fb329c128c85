#pragma once
// Requests to the desktop shell behind one interface: open a folder or file with the desktop's
// default opener, show a web or mail address, and tell the desktop that a file was written.
// Tests install a RecordingDesktop (DesktopRecorder.h).
#include <QString>

class Desktop {
public:
  virtual ~Desktop() = default;
  // Each returns whether the request was handed over.
  virtual bool OpenItem(const QString& absolutePath) = 0;  // folder or file
  virtual bool ShowURL(const QString& url) = 0;
  // The desktop's view of a written file; Linux file managers watch their folders, so nothing to send.
  virtual bool UpdateItem(const QString& absolutePath) = 0;

  // The desktop in use: the Qt one unless a stand-in is installed.
  static Desktop& Current();
  // Installs `desktop` (nullptr: the Qt one) and returns the one it replaces.
  static Desktop* Install(Desktop* desktop);
};

// The framework's name for handing an address to the system.
inline bool ShowURL(const QString& url) { return Desktop::Current().ShowURL(url); }

class QtDesktop : public Desktop {
public:
  bool OpenItem(const QString& absolutePath) override;
  bool ShowURL(const QString& url) override;
  bool UpdateItem(const QString& absolutePath) override;
};
