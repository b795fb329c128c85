#pragma once
// Which of two processes of this machine was started first, as the system keeps it: by their start
// times (in clock ticks since boot, 10 ms apart), then, within one tick, by their ids, which it
// gives out in turn. Two starts of a program raced from one shell (`pelbrix a.jpg & pelbrix
// b.jpg`) may reach their first steps in either order; their launches keep the order they were
// started in.
#include <QByteArray>
#include <compare>
#include <cstdint>
#include <optional>
#include <sys/types.h>

struct Launch {
  uint64_t ticks = 0;  // the start time, in clock ticks since boot
  pid_t pid = 0;
  auto operator<=>(const Launch&) const = default;
};

// The launch a process's /proc/PID/stat line tells; nothing when it holds none.
std::optional<Launch> ParseLaunch(pid_t pid, const QByteArray& statLine);
// The launch of a running process (this one: ::getpid()); nothing when it is gone or not seen here.
std::optional<Launch> LaunchOf(pid_t pid);
