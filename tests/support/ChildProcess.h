#pragma once
// Running a piece of a test in a forked child, for settings that are process-wide (resource
// limits, ignored signals, a changed user).
#include "platform/Sanitizers.h"
#include "support/ProcessorTime.h"

#include <sched.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <new>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace testsupport {

// How a child process ended: its exit code, or -1 and the signal that ended it (0 when it could
// not be started).
struct ChildEnd {
  int code = -1;
  int signal = 0;
};

template <typename Body>
ChildEnd EndOfChild(Body body) {
  const pid_t child = ::fork();
  if (child < 0) return {};
  if (child == 0) ::_exit(body());
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return {};
  if (WIFSIGNALED(status)) return {-1, WTERMSIG(status)};
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0};
}

// Runs body in a child process and returns its exit code (-1 when it did not exit normally).
template <typename Body>
int InChild(Body body) {
  return EndOfChild(body).code;
}

// In a child: every file written may grow to at most `bytes`, as on a full disk (writes beyond
// fail with EFBIG instead of a signal), then runs body.
template <typename Body>
int WithFileSizeLimit(rlim_t bytes, Body body) {
  return InChild([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit {bytes, bytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    return body();
  });
}

// The exit code OnSmallDisk gives when the child cannot have a file system of its own.
inline constexpr int kNoSmallDisk = 77;

// In a child with mounts of its own: a file system of `bytes` over folder, on which writes fail
// with ENOSPC once it is full, then runs body. kNoSmallDisk when mounting is not allowed (not
// root); nothing outside the child sees the mount.
template <typename Body>
int OnSmallDisk(const std::string& folder, size_t bytes, Body body) {
  return InChild([&] {
    const std::string size = "size=" + std::to_string(bytes);
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", folder.c_str(), "tmpfs", 0, size.c_str()) != 0)
      return kNoSmallDisk;
    return body();
  });
}

// What a body run in a child cost: its processor time and how far its resident memory grew.
struct ChildCost {
  bool finished = false;    // the body returned and the child exited normally
  std::string answer;       // what the body returned (at most 4 KB)
  double cpuSeconds = 0;
  int64_t memoryGrowth = 0; // peak resident bytes beyond those the child started with
  int endedBy = 0;          // when it did not finish: the signal that ended the child, if one did
};

namespace detail {
// A "Name:   123 kB" line of /proc/self/status, in bytes.
inline int64_t StatusBytes(const char* name) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(name) + ":";
  while (std::getline(status, line))
    if (line.rfind(prefix, 0) == 0) return std::stoll(line.substr(prefix.size())) * 1024;
  return 0;
}
}  // namespace detail

// Bounds on time and memory hold for the program as it ships. Under AddressSanitizer
// (scripts/sanitize) every allocation and access costs more: shadow memory, red zones, freed
// memory held back to catch late uses. A bound allows for that there.
inline double CpuBound(double seconds) {
#ifdef PELBRIX_ASAN
  return seconds * 4;
#else
  return seconds;
#endif
}
inline int64_t MemoryBound(int64_t bytes) {
#ifdef PELBRIX_ASAN
  return bytes * 2 + (64 << 20);
#else
  return bytes;
#endif
}

// Runs body (returning a std::string) in a child and measures it; the memory's peak is reset as
// the child starts, so only what the body takes counts.
template <typename Body>
ChildCost MeasuredInChild(Body body) {
  struct Shared {
    double cpuSeconds;
    int64_t memoryGrowth;
    char answer[4096];
  };
  void* memory = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return {};
  auto* shared = new (memory) Shared{};
  const ChildEnd end = EndOfChild([&] {
    if (std::FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
      std::fputs("5", refs);  // resets the peak resident size
      std::fclose(refs);
    }
    const int64_t start = detail::StatusBytes("VmRSS");
    const double cpu = ProcessorSeconds();
    const std::string answer = body();
    shared->cpuSeconds = ProcessorSeconds() - cpu;
    shared->memoryGrowth = detail::StatusBytes("VmHWM") - start;
    std::snprintf(shared->answer, sizeof shared->answer, "%s", answer.c_str());
    return 0;
  });
  ChildCost cost{end.code == 0, shared->answer, shared->cpuSeconds, shared->memoryGrowth, end.signal};
  ::munmap(memory, sizeof(Shared));
  return cost;
}

// Runs body (returning a std::string) in a child that an alarm ends after `seconds`: what it
// returned, or why it returned nothing: the wait ran out (it waited for something), or it crashed.
template <typename Body>
std::string AnswerWithin(unsigned seconds, Body body) {
  const ChildCost cost = MeasuredInChild([&] {
    ::alarm(seconds);
    return body();
  });
  if (cost.finished) return cost.answer;
  if (cost.endedBy == SIGALRM) return "no answer: the wait ran out after " + std::to_string(seconds) + " s";
  return "no answer: the child ended by signal " + std::to_string(cost.endedBy) + " (" +
         (cost.endedBy ? strsignal(cost.endedBy) : "or could not start") + ")";
}

}  // namespace testsupport
