#pragma once
// The file by which starts find a listening socket, in a folder only the user may enter. It is put
// under its name only once the socket listens, and only while that name is free, so that a start
// never meets a socket bound there that does not listen yet, and a window never takes another's
// file for its own. A file at that name is stale when connecting to it is refused or finds no file
// (no one listens there: a program that crashed left it), when its listener is another user's, who
// is not ours to hand anything to, or when this user cannot connect to it and it is another user's
// or its mode forbids its owner to write (no start of this user could reach a window there: root's
// file, left by a killed `sudo -E`, or one left with mode 0500); a stale file is removed and the
// name then taken. Any other failure to connect (the system refuses this user a file of its own,
// this process has no descriptor left, or signals interrupted every try within the wait) says
// nothing of a listener: the file stays. A file is removed only while it is still the one put
// there.
#include <QByteArray>
#include <functional>
#include <optional>
#include <sys/types.h>

namespace socketfile {

// A file as the system knows it: one made since under the same name is another.
struct Identity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const Identity&) const = default;
};

// A socket listening under `name`, and its file; or none, and why: another listener of this user
// answers there; the file there could not be judged, its listener not reached (error: the
// system's reason); another start is replacing a stale file there and did not finish within the
// wait; or no socket could be had (error).
struct Published {
  enum class Outcome { Listening, AnotherListens, Unreachable, ReplacementUnfinished, Failed };
  Outcome outcome = Outcome::Failed;
  int socket = -1;
  Identity file;
  int error = 0;
};

// Listens on a socket under a name of its own beside `name` (OwnSocketNames.h) in the folder open
// as `folder` (whose path is `folderPath`), its file of mode 0600 whatever the umask, then gives
// that file `name` without replacing anything there, having removed a stale file at that name
// first. Taking the name, it removes the own names that starts killed before their rename left
// there, and a lock's file left by a start ended as it held it.
Published Publish(int folder, const QByteArray& folderPath, const QByteArray& name);

// Whether a connection to `name` in the folder open as `folder` that failed with `error` (not
// EAGAIN: a listener's queue stayed full) finds the file there stale, as above.
bool StaleAfter(int folder, const QByteArray& name, int error);

// How long a look at a socket file waits for its listener: one whose queue stays full that long
// is taken to be there.
inline constexpr int kProbeTimeoutMs = 1000;

// Removes `name` while it is still the file `file`.
void RemoveIfStill(int folder, const QByteArray& name, const Identity& file);

// Where tests act, in Publish: the socket listens under its own name and is about to take `name`
// (before each rename); the file at `name` was found stale and is about to be removed under the
// lock; another start held the lock all the wait long, and `name` is about to be looked at once
// more. Nothing by default.
enum class Step { Renaming, FoundStale, LockWaitRanOut };
inline std::function<void(Step)> AtStep;

}  // namespace socketfile
