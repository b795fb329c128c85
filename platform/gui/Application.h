#pragma once
// The application object: runs the event loop and delivers the application's events. The program
// derives its own class and overrides the Event_ methods it handles.
//
// Run: the application's Open event, then the default window is made (OpenDefaultWindow, which
// opens the main window through its accessor), then the documents named on the command line
// arrive as one open-documents event, then the event loop runs until Quit. Documents handed over by
// a second start of the program are judged at once (JudgeHandedDocuments) and kept
// (Event_OpenHandedDocuments), without showing anything: the start hears which were taken and
// which not, and why (none, once the application is quitting); once it has said that it heard,
// they are taken in, after the documents named on the command line (a start that gave up instead
// has them let go).
#include "platform/process/InstanceChannel.h"
#include "platform/process/InstanceMessage.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class MenuBar;

class Application {
public:
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The one application object, or nullptr before it exists.
  static Application* Instance();

  // Runs the program; returns the exit code. `documents`: the files and folders to open at start.
  // `channel`, when given, is listening for later starts of the program.
  int Run(const QStringList& documents, InstanceChannel* channel = nullptr);

  // Ends the application at the next turn of the event loop (at once when the loop is not running
  // yet, right after the start-up steps): closes every open window (their close steps run), ends
  // the job thread and leaves the loop. A second call while quitting only raises the exit code to
  // the one it asks for, when that is higher: of two reasons to end, the graver gives the code.
  void Quit(int exitCode = 0);
  bool IsQuitting() const { return quitting_; }
  // The highest exit code a Quit asked for.
  int ExitCode() const { return exitCode_; }

  // Quit when the last window has closed.
  bool AutoQuit = false;
  // The long version text ("1.0.0 ..."), shown by the About window.
  QString LongVersion;

  // The application's menu bar, which its windows show.
  void SetMenuBar(MenuBar* menuBar) { menuBar_ = menuBar; }
  MenuBar* ApplicationMenuBar() const { return menuBar_; }

  // Handles the pending events; `milliseconds` < 0: only those already waiting.
  void DoEvents(int milliseconds = -1);

  // Delivers an open-documents event through the event boundary (used by the instance channel).
  void DeliverOpenDocuments(const QStringList& paths);
  // Called when a window has closed (for AutoQuit).
  void WindowClosed();

  // Where tests act: the default window is open and later starts are heard, the documents named
  // on the command line not yet taken in. Nothing by default.
  static inline std::function<void()> AtStartDocumentsWaiting;

  // The main screen's size, for centring windows.
  static int ScreenWidth();
  static int ScreenHeight();

protected:
  virtual void Event_Open() {}
  // Makes the default window (the program's main window); runs after Event_Open.
  virtual void OpenDefaultWindow() {}
  virtual void Event_OpenDocuments(const QStringList& paths) {}
  // The documents of a later start that cannot be taken in, by their index in `paths` (in order),
  // with why; the others are taken. Shows nothing and does not turn the event loop: the start
  // waits.
  virtual QList<instancemessage::Refusal> JudgeHandedDocuments(const QStringList& paths) { return {}; }
  // What becomes of the documents of a later start that are kept: taken in once the start has
  // said that it heard that they were taken, or let go when it ended without a word.
  struct KeptDocuments {
    std::function<void()> takeIn;
    std::function<void()> letGo;
  };
  // The documents of a later start, judged (those refused, by their index, with why), right
  // before the start hears that they were taken: what the program keeps of them from now on, for
  // the start may end believing them taken. Shows nothing and does not turn the event loop.
  // Returns their taking in, which runs after the documents named on the command line: by default
  // an open-documents event of those, unless they have had theirs (TakeStartDocuments), then one
  // of these; and their letting go.
  virtual KeptDocuments Event_OpenHandedDocuments(const QStringList& paths, const QList<instancemessage::Refusal>& refused,
                                                  const InstanceChannel::Caller& caller);
  // The documents named on the command line when their open-documents event has not come yet
  // (it will not come then), else none.
  QStringList TakeStartDocuments();
  // The channel for later starts could not be made (`problem` says why): each later start runs on
  // its own. Comes once, after the default window has opened.
  virtual void Event_LaterStartsAlone(const QString& problem) {}
  // The last step before the loop ends.
  virtual void Event_Close() {}

private:
  void FinishQuit();
  // The paths of a later start: judged and answered unless quitting, then delivered.
  InstanceChannel::Reception TakeLaterStart(const QStringList& paths, const InstanceChannel::Caller& caller);

  // Receives the calls the application posts to itself: those still waiting when it goes (a quit
  // before the loop ran leaves the start documents' call) go with it, never to run in the event
  // loop of a later one.
  QObject postedCalls_;
  MenuBar* menuBar_ = nullptr;
  InstanceChannel* channel_ = nullptr;
  QStringList startDocuments_;
  bool quitting_ = false;
  bool looping_ = false;
  bool finished_ = false;
  int exitCode_ = 0;
};
