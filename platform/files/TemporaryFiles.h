#pragma once
// The temporary files being written now (AtomicFile's, and the socket a start listens on under a
// name of its own until it takes the socket file's name), listed where a signal handler can reach
// them: a program that a signal ends at once removes them before it goes, so that no half-written
// file stays behind. Each is made, named and removed relative to an open descriptor of its folder,
// so a folder moved meanwhile takes its temporary files with it and still has them removed. Every
// file made is listed, however many are written at once.
#include <QByteArray>
#include <array>
#include <csignal>

namespace temporaryfiles {

// The signals whose handler removes the listed files (EndSignals.h): held off on the thread that
// makes a file until it is listed.
inline constexpr std::array kEndSignals = {SIGTERM, SIGINT, SIGHUP};

struct Place;  // a file's place on the list

struct Made {
  int fd = -1;      // open for writing; -1 when the file could not be made (error says why)
  int error = 0;    // errno
  QByteArray name;  // its name in the folder
  Place* place = nullptr;
};

// Makes a new file in `folder` (an open descriptor), named prefix and six random letters and
// digits, readable and writable by its owner only, and lists it in the same step: the end signals
// are held off on this thread meanwhile, and a handler running on another thread waits for the
// step to end. The list keeps a descriptor of the folder of its own.
Made Make(int folder, const QByteArray& prefix);
// Lists a file that is made otherwise (a socket, which binding it makes) under `name` in `folder`,
// before it is made, in the same way: a signal that ends the program from then on removes it. The
// name must be one that no other process makes. Null, with errno, when it cannot be listed.
Place* List(int folder, const QByteArray& name);
// Removes the file (unlinkat's result: 0, else errno) and takes it off the list, whatever the
// removal gave: a file that cannot be removed is not removed at the end either.
int Remove(Place* place) noexcept;
// Takes the file off the list once it has another name.
void Forget(Place* place) noexcept;
// Removes every file listed. Safe inside a signal handler; the program must end right after, for
// a place emptied here is never used again.
void RemoveAllNow() noexcept;

// For tests: called on the thread making a file once its place is claimed (Claimed), and when it
// then finds the program ending and makes no file (Ending). A hook that holds the thread at
// Claimed brings a signal's handler in between. Null: none.
enum class MakeStep { Claimed, Ending };
void SetMakeStepHookForTest(void (*hook)(MakeStep)) noexcept;

}  // namespace temporaryfiles
