// Every test is run through this, so that nothing it makes outlives it in the temporary folder:
//
//   pelbrix_test_runner COMMAND [ARGUMENT...]
//     runs COMMAND with a folder of its own in $TMPDIR (TMPDIR points into it, and the runtime
//     folder, XDG_RUNTIME_DIR, is made there, where Qt would make one in TMPDIR), and removes the
//     folder when the test ends, whichever way: passed, failed, crashed, or ended by a signal sent
//     to this runner (Ctrl-C, kill), which is passed on to the test. The exit status is the
//     test's, a signal that ended it included.
//   pelbrix_test_runner --sweep
//     removes the folders whose runner is gone; ctest runs it after every other test.
//
// ctest 3.25 ends a test that runs out of its time by stopping and killing its whole process tree
// with SIGKILL (it has no signal to send first), this runner included: no process of the test's
// can remove anything then. So each folder is locked while its runner lives; the lock goes with
// the runner, however it ends, and the sweep takes only unlocked folders, so tests of other runs
// sharing the temporary folder keep theirs.
#include "runner/RemoveTree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr char kFolderPrefix[] = "pelbrix-test-";

// The caller's temporary folder, as an absolute path: the test may change its working folder.
std::string TemporaryRoot() {
  const char* given = std::getenv("TMPDIR");
  const std::string root = given && *given ? given : "/tmp";
  char* absolute = ::realpath(root.c_str(), nullptr);
  if (!absolute) return root;
  const std::string path = absolute;
  std::free(absolute);
  return path;
}

void Complain(const std::string& what) {
  std::fprintf(stderr, "pelbrix_test_runner: %s: %s\n", what.c_str(), std::strerror(errno));
}

// The test's folder, made and locked under a name the sweep passes over, then given its own: a
// sweep never finds it unlocked while its runner lives. Another user may pass through it, as
// through /tmp: tests look at their files as another user too. Returns the descriptor that holds
// the lock (kept from the test), or -1.
int MakeLockedFolder(const std::string& root, std::string& path) {
  std::string staging = root + "/." + kFolderPrefix + "XXXXXX";
  if (!::mkdtemp(staging.data())) {
    Complain("cannot make a folder in " + root);
    return -1;
  }
  const int folder = ::open(staging.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0 || ::flock(folder, LOCK_EX) != 0 || ::fchmod(folder, 0711) != 0) {
    Complain("cannot lock " + staging);
    if (folder >= 0) ::close(folder);
    ::rmdir(staging.c_str());
    return -1;
  }
  path = root + "/" + staging.substr(root.size() + 2);
  if (::renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) != 0) {
    Complain("cannot name " + staging + " " + path);
    ::close(folder);
    ::rmdir(staging.c_str());
    return -1;
  }
  return folder;
}

bool RemoveFolder(int folder, const std::string& path) {
  const bool removed = testrunner::RemoveContents(folder) && ::rmdir(path.c_str()) == 0;
  if (!removed) Complain("cannot remove all of " + path);
  return removed;
}

// The signals a terminal or a user sends to end a test: passed on to the test's process group.
sigset_t EndingSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&set, signal);
  return set;
}

// Runs the command in a process group of its own, passing on each ending signal this runner gets
// (once: a second one would cut short a script's clean-up), until it ends; whatever it left
// running in its group ends with it. Returns its wait status.
int RunTest(char** command) {
  sigset_t waited = EndingSignals();
  sigaddset(&waited, SIGCHLD);
  sigset_t previous;
  ::sigprocmask(SIG_BLOCK, &waited, &previous);
  const pid_t test = ::fork();
  if (test < 0) {
    Complain("cannot start a process");
    return -1;
  }
  if (test == 0) {
    ::setpgid(0, 0);
    ::sigprocmask(SIG_SETMASK, &previous, nullptr);
    ::execvp(command[0], command);
    Complain(std::string("cannot run ") + command[0]);
    ::_exit(127);
  }
  ::setpgid(test, test);
  int status = 0;
  while (true) {
    siginfo_t info{};
    if (::sigwaitinfo(&waited, &info) < 0) continue;
    if (info.si_signo != SIGCHLD) {
      ::killpg(test, info.si_signo);
      continue;
    }
    const pid_t ended = ::waitpid(test, &status, WNOHANG);
    if (ended == test) break;
  }
  ::killpg(test, SIGKILL);
  ::sigprocmask(SIG_SETMASK, &previous, nullptr);
  return status;
}

// Ends as the test ended: with its exit status, or by the signal that ended it.
int EndAs(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (!WIFSIGNALED(status)) return 1;
  const int signal = WTERMSIG(status);
  std::signal(signal, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signal);
  return 128 + signal;
}

int RunInOwnFolder(char** command) {
  std::string path;
  const int folder = MakeLockedFolder(TemporaryRoot(), path);
  if (folder < 0) return 1;
  const std::string runtime = path + "/runtime";
  int status = -1;
  if (::mkdir(runtime.c_str(), 0700) != 0) {
    Complain("cannot make " + runtime);
  } else {
    ::setenv("TMPDIR", path.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    status = RunTest(command);
  }
  const bool removed = RemoveFolder(folder, path);
  if (status < 0) return 1;
  const int code = EndAs(status);
  return code == 0 && !removed ? 1 : code;
}

// Removes the test folders in the temporary folder whose runner has gone (their lock is free),
// naming each: a test that did not end by itself, or a runner killed.
int Sweep() {
  const std::string root = TemporaryRoot();
  DIR* entries = ::opendir(root.c_str());
  if (!entries) {
    Complain("cannot read " + root);
    return 1;
  }
  int failures = 0;
  while (const dirent* entry = ::readdir(entries)) {
    if (std::strncmp(entry->d_name, kFolderPrefix, sizeof kFolderPrefix - 1) != 0) continue;
    const std::string path = root + "/" + entry->d_name;
    const int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat info {};
    if (folder < 0) continue;
    if (::fstat(folder, &info) == 0 && info.st_uid == ::geteuid() && ::flock(folder, LOCK_EX | LOCK_NB) == 0) {
      std::printf("removing %s, left by a test that did not end by itself\n", path.c_str());
      failures += RemoveFolder(folder, path) ? 0 : 1;
    }
    ::close(folder);
  }
  ::closedir(entries);
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--sweep") == 0) return Sweep();
  if (argc < 2 || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: %s COMMAND [ARGUMENT...] | --sweep\n", argv[0]);
    return 2;
  }
  return RunInOwnFolder(argv + 1);
}
