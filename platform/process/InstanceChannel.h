#pragma once
// One running instance per user and preferences folder: a later start hands its documents to the
// running instance over a local socket and ends once that instance has answered which it took;
// the instance answers before it shows or takes in anything, and a start waits for the answer a
// few seconds at most. Both agree on a taking: a start that heard in time that its documents were
// taken says so and ends, and only then does the instance take them in; one that gave up says
// nothing, and sees to them itself. The socket's name is made from the preferences folder
// (XDG_CONFIG_HOME), so test runs with their own folder never meet, and it lies in a folder only
// the user may enter: the runtime folder (XDG_RUNTIME_DIR) when it is absolute and private, else
// "pelbrix" in the user's cache folder (XDG_CACHE_HOME, or ~/.cache), made private, where the name
// is of this machine too; never a shared folder such as /tmp, where another user could make it
// first. A folder that is not the user's own, or a listener or caller that is another user, is
// refused: the program then runs on its own.
#include "platform/process/InstanceMessage.h"
#include "platform/process/LaunchOrder.h"
#include "platform/process/SocketFile.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <sys/types.h>

class QLocalSocket;
class QObject;
class QSocketNotifier;

class InstanceChannel {
public:
  // Callers served at once; one more is answered that its paths are not taken.
  static constexpr int kMaxConnections = 8;
  // A caller that sends nothing for this long is cut off, so that idle connections keep no one
  // out for long.
  static constexpr int kIdleTimeoutMs = 2000;
  // A caller gives up when the running instance reads nothing of its paths for this long.
  static constexpr int kWriteTimeoutMs = 10000;
  // A caller gives up when the running instance has not answered this long after the last byte
  // was sent, and 10 microseconds longer a path: each is looked at before the answer (7
  // microseconds a path, measured here on a busy machine).
  static constexpr int kAnswerTimeoutMs = 5000;
  static constexpr int kPathsJudgedPerMs = 100;
  // A start that heard that its paths were taken says so at once; one that has not said so this
  // long after the answer (it is stopped) is cut off: it can say so no more, and sees to them
  // itself. Until then the receiver holds them on their way in.
  static constexpr int kWordTimeoutMs = 5000;
  // A window short of descriptors or memory takes no start for this long, then tries again; its
  // socket stays meanwhile, and the starts that connect wait.
  static constexpr int kPauseWhenShortMs = 200;

  // The bounds this object keeps: the ones above. A test of something else sets them beyond what
  // a starved thread or a busy window takes on a loaded machine, and waits for the event itself;
  // the idle bound counts for connections served from then on.
  struct Bounds {
    int idleMs = kIdleTimeoutMs;
    int writeMs = kWriteTimeoutMs;
    int answerMs = kAnswerTimeoutMs;  // and 10 microseconds a path, as above
    int wordMs = kWordTimeoutMs;
  };
  void SetBoundsForTest(const Bounds& bounds) { bounds_ = bounds; }
  // This program's launch as a test has it, as the listener's own and as a start's that this
  // object hands over: a test's threads share one launch, the test's.
  void SetLaunchForTest(const Launch& launch) { launch_ = launch; }

  explicit InstanceChannel(QString name = DefaultName());
  ~InstanceChannel();
  InstanceChannel(const InstanceChannel&) = delete;
  InstanceChannel& operator=(const InstanceChannel&) = delete;

  // The socket's path: in the user's private folder, as above.
  static QString DefaultName();
  // Unsets a runtime folder that is not absolute, before Qt starts: Qt would make it in the
  // working directory.
  static void IgnoreRelativeRuntimeFolder();
  const QString& Name() const { return name_; }

  // What became of a hand-over: taken by the running instance, all but the paths it refused;
  // no instance listening (nothing was sent, then); not taken, with the reason (the instance
  // refused them all, or no longer waited for this start to say that it heard them taken), or no
  // answer, with the reason (it read or answered nothing in time, what it answered could not be
  // read, or it ended before it heard that word), when this start must see to its documents
  // itself; or the socket's file left alone, with the reason, when this start may neither reach a
  // listener there nor take its place (nothing was sent), and sees to them itself too.
  struct RefusedPath {
    QString path;
    QString why;
    bool operator==(const RefusedPath&) const = default;
  };
  struct HandOver {
    enum class Result { Taken, NoListener, NotTaken, NoAnswer, LeftAlone };
    Result result = Result::NoListener;
    QString reason;
    QList<RefusedPath> refused;
  };
  // Hands `paths` (possibly none) to a running instance, with this program's launch, and waits for
  // its answer, within the bounds above; says that it heard an answer that took them. Nothing is
  // sent unless the socket's folder is private and the listener is this user.
  HandOver HandToRunningInstance(const QStringList& paths, int connectTimeoutMs = 2000) const;

  // What the receiver makes of one later start's paths: the answer, made right before it is sent,
  // once the start is known to be there to hear it (what it says was taken is kept by then, for
  // the start may end believing it; it shows nothing and does not turn the event loop); what to do
  // once the start has said that it heard that they were taken (take the paths in), which may
  // show things and turn the event loop; and what to do when it ends without a word (it gave up,
  // and sees to them itself: let go of what was kept).
  struct Reception {
    Reception(instancemessage::Answer answer, std::function<void()> then = {})
        : answer([answer = std::move(answer)] { return answer; }), then(std::move(then)) {}
    Reception(std::function<instancemessage::Answer()> answer, std::function<void()> then,
              std::function<void()> letGo = {})
        : answer(std::move(answer)), then(std::move(then)), letGo(std::move(letGo)) {}
    std::function<instancemessage::Answer()> answer;
    std::function<void()> then;
    std::function<void()> letGo;
  };
  // What is known of a later start: its launch, as it told it (LaunchOrder.h), and whether that
  // came before this program's, though the start was heard after this program took the socket:
  // two starts raced to it.
  struct Caller {
    Launch launch;
    bool launchedBefore = false;
  };
  // Where tests act, on the receiver's thread: a start's paths have been judged and its answer is
  // about to be made, or the answer has been sent and the start's word has not come yet, or has
  // not come within its bound and the start is about to be cut off. Nothing by default.
  enum class AnswerStep { Judged, Sent, CuttingOff };
  static inline std::function<void(AnswerStep)> AtAnswerStep;
  // Where tests act, on a start's thread: it has read an answer that took its paths, and is about
  // to say that it heard it. Nothing by default.
  static inline std::function<void()> AtHeardWord;
  // Where tests act, on the receiver's thread: the listening socket is about to be asked for a
  // caller, or to be paused, short of descriptors or memory. Nothing by default.
  enum class AcceptStep { Accepting, Pausing };
  static inline std::function<void(AcceptStep)> AtAcceptStep;
  // For tests: stands for a system whose tries at taking a caller fail. Asked before each, it gives
  // the error that one is to fail with (EINTR: a signal interrupted it; ECONNABORTED: the caller
  // went as it was taken; 0: it is tried). Nothing by default.
  static inline std::function<int()> AcceptErrorForTest;
  // Judges the paths of one later start, from the event loop, without turning it: taken (but
  // those refused), or why not.
  using Receiver = std::function<Reception(const QStringList&, const Caller&)>;
  // Listens for later starts; each start's paths reach `receive` from the event loop, never
  // inside a socket's signal, unless the start has hung up meanwhile (it has given up, and sees
  // to them itself); its answer goes back to the start, and the reception's `then` or `letGo`
  // runs, from the event loop, once the start has said that it heard it or ended without a word.
  // Neither `receive`, the answer, `then` nor `letGo` may throw: the program runs them inside its
  // event boundary.
  // False, with the reason in Problem(), when the folder is not private or the socket could not
  // be opened; false with AnotherListens() when another instance listens there.
  bool Listen(Receiver receive);
  // Takes the socket for this program before it listens (Listen then listens on it), so that a
  // start that found no one listening learns at once whether another start took the socket
  // meanwhile: false with AnotherListens() then (that one's window takes documents); false with
  // LeftAlone() when the socket's file there could not be judged (its listener could not be
  // reached) or another start is replacing it and did not finish, which Problem() says, with the
  // system's reason where there is one (a window may listen there, or soon will: the file stays);
  // or false with the reason in Problem() as Listen. Later starts that connect meanwhile wait for
  // the answer.
  bool Claim();
  const QString& Problem() const { return problem_; }
  bool AnotherListens() const { return anotherListens_; }
  bool LeftAlone() const { return leftAlone_; }
  // Later starts find no one listening from now on; the paths of those already connected still
  // reach the receiver, which answers them. The socket file goes, unless it is no longer this
  // channel's: one removed under it (by a cleaner of the runtime folder) may have been made again
  // by another window.
  void StopListening();
  // The receiver is gone: nothing reaches it any more, neither paths nor what follows an answer.
  void EndReceiving();

private:
  // Takes every start waiting on the listening socket.
  void AcceptCallers();
  // Stops watching the listening socket for a while, keeping it and its file.
  void PauseListening();
  // Removes the socket file while it is still the one this channel bound.
  void RemoveOwnFile();
  void Serve(QLocalSocket* socket);
  Caller Called(const Launch& launch) const;
  // Waits for the start's word that it heard the answer taking its paths.
  void AwaitHeard(QLocalSocket* socket, const Reception& reception);
  // Runs `next` from the event loop, unless the receiver has changed meanwhile.
  void Then(const std::function<void()>& next);

  QString name_;
  QString problem_;
  bool anotherListens_ = false;
  bool leftAlone_ = false;
  int folder_ = -1;  // the socket's folder, held open while the socket file may be removed through it
  int claimed_ = -1;  // the socket taken, until it is listened on
  int listening_ = -1;
  // The socket file published, as the system knows it: a file of that name made since is another's.
  std::optional<socketfile::Identity> boundFile_;
  // The callers' sockets, the watch on the listening socket, and the calls posted for them all go
  // with it.
  std::unique_ptr<QObject> callers_;
  QSocketNotifier* listener_ = nullptr;  // watches listening_; one of callers_'s
  Receiver receive_;
  int receiver_ = 0;  // counts the receivers given, and their end
  int connections_ = 0;
  Bounds bounds_;
  Launch launch_;
};

// The documents on a command line: every argument after the program's name but the first "--",
// made absolute, with the bytes it was given (not Qt's decoded arguments, which replace bytes that
// are not UTF-8). One that begins with "-" is a document too.
QStringList DocumentArguments(int argc, const char* const* argv);
