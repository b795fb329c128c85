#pragma once
// The temporary files being written now (AtomicFile's), listed where a signal handler can reach
// them: a program that a signal ends at once removes them before it goes, so that no half-written
// file stays behind. The list holds kPlaces files at a time (the job writes one output at a time,
// the window one settings file); a file beyond them is not listed.
#include <QByteArray>

namespace temporaryfiles {

inline constexpr int kPlaces = 16;

// Lists the file at `path` (native bytes); returns its place, or -1 when it cannot be listed.
int Add(const QByteArray& path) noexcept;
// Takes the file at `place` off the list, once it is renamed into place or removed (-1: nothing).
void Remove(int place) noexcept;
// Removes every file listed. Safe inside a signal handler; the program must end right after, for
// a place emptied here is never used again.
void RemoveAllNow() noexcept;

}  // namespace temporaryfiles
