#pragma once
// Running a piece of a test in a forked child, for settings that are process-wide (resource
// limits, ignored signals, a changed user).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace testsupport {

// Runs body in a child process and returns its exit code (-1 when it did not exit normally).
template <typename Body>
int InChild(Body body) {
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) ::_exit(body());
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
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

}  // namespace testsupport
