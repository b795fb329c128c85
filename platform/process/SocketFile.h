#pragma once
// The file by which starts find a listening socket, in a folder only the user may enter. It is put
// under its name only once the socket listens, and only while that name is free, so that a start
// never meets a socket bound there that does not listen yet, and a window never takes another's
// file for its own; a file at that name that no listener of this user answers at (left by a
// program that crashed, or another user's) is replaced; a file is removed only while it is still
// the one put there.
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

// A socket listening under `name`, and its file; or none: another listener of this user answers
// there, or the reason (an errno) why none could be had.
struct Published {
  int socket = -1;
  Identity file;
  bool anotherListens = false;
  int error = 0;
};

// Listens on a socket under a name of its own in the folder open as `folder` (whose path is
// `folderPath`), then gives its file `name` without replacing anything there. The name of its own
// is gone on every road.
Published Publish(int folder, const QByteArray& folderPath, const QByteArray& name);

// Removes `name` while it is still the file `file`.
void RemoveIfStill(int folder, const QByteArray& name, const Identity& file);

// Where tests act, in Publish: the socket listens under its own name and is about to take
// `name`; or the file at `name` was found answering no one and is about to be replaced. Nothing
// by default.
enum class Step { Listening, FoundStale };
inline std::function<void(Step)> AtStep;

}  // namespace socketfile
