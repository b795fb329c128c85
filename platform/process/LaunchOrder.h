#pragma once
// Which of two starts of the program was launched first, as each tells of itself: by the order in
// which the system made their processes, which is the order a shell starts them in (`pelbrix
// a.jpg & pelbrix b.jpg`: a's process is made first, whichever of the two then reaches its own
// code first; a start held between its making and its program, as by a subshell that waits, counts
// from its making). Exactly, where the system numbers the processes it makes (Linux 6.9 and later:
// each process's number in the process file system, counted from boot in 64 bits, never given
// twice, unlike a process id); elsewhere by the start time the system keeps (in clock ticks since
// boot, 10 ms apart) and, within one tick, by the moment each reached its first code
// (CLOCK_BOOTTIME, in nanoseconds).
#include <QByteArray>
#include <compare>
#include <cstdint>
#include <optional>

struct Launch {
  uint64_t ticks = 0;        // the system's start time of the process, in clock ticks since boot
  uint64_t made = 0;         // the process's number among those the system made; 0: none kept
  uint64_t firstCodeNs = 0;  // CLOCK_BOOTTIME at its first code, in nanoseconds
  bool operator==(const Launch&) const = default;
  // By `made` where both have one, else by the ticks, then the first code.
  std::strong_ordering operator<=>(const Launch& other) const;
};

// The start time, in clock ticks since boot, that a /proc/PID/stat line tells; nothing when it
// holds none.
std::optional<uint64_t> StartTicks(const QByteArray& statLine);
// Keeps the moment of the program's first code: called from the first code of the program's own
// that runs (before its libraries' start-up code), and safe there.
void NoteFirstCode();
// This program's launch, read once: its first code's moment as NoteFirstCode kept it, else that of
// the first call.
Launch ThisLaunch();
// The launch of this process read now, as if its first code ran now: for a process forked from
// the program, which keeps the program's ThisLaunch.
Launch ReadLaunch();
