// Which of two starts was launched first: by the order the system made their processes in, each
// reading its own launch; exactly where the system numbers the processes it makes, else by its
// start time and, within one tick, the moment each reached its first code.
#include "platform/process/LaunchOrder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The launch a child process forked now reads of itself, once the pipe `held` (when given) has
// been closed: until then it sleeps, as a start held between its making and its program does.
struct Child {
  pid_t pid = -1;
  int launchRead = -1;
};
Child ForkReadingItsLaunch(const int* held = nullptr) {
  int launch[2];
  if (::pipe(launch) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (held) {
      ::close(held[1]);
      char byte;
      [[maybe_unused]] const ssize_t got = ::read(held[0], &byte, 1);
    }
    const Launch read = ReadLaunch();
    ::_exit(::write(launch[1], &read, sizeof read) == ssize_t(sizeof read) ? 0 : 1);
  }
  ::close(launch[1]);
  return {pid, launch[0]};
}
Launch LaunchOf(const Child& child) {
  Launch launch;
  EXPECT_EQ(::read(child.launchRead, &launch, sizeof launch), ssize_t(sizeof launch));
  ::close(child.launchRead);
  int status = 0;
  ::waitpid(child.pid, &status, 0);
  return launch;
}

}  // namespace

TEST(LaunchOrder, TheStartTimeIsReadPastACommandNameOfAnyBytes) {
  const QByteArray after = " S 1 2 3 0 -1 4194304 10 0 0 0 1 2 0 0 20 0 1 0 317967 3133440 393 18446744073709551615\n";
  const struct {
    const char* what;
    QByteArray line;
    std::optional<uint64_t> ticks;
  } cases[] = {
      {"a plain name", "7836 (pelbrix)" + after, 317967},
      {"a name with spaces and parentheses", "7836 (a) b (c))" + after, 317967},
      {"a line cut short", "7836 (pelbrix) S 1 2 3", std::nullopt},
      {"no name", "7836 pelbrix" + after, std::nullopt},
      {"a start time that is no number", "7836 (pelbrix) S 1 2 3 0 -1 4194304 10 0 0 0 1 2 0 0 20 0 1 0 x 3", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(StartTicks(c.line), c.ticks);
  }
}

TEST(LaunchOrder, TheSystemsNumberDecidesWhereBothHaveOne) {
  // The number, whatever the ticks and first codes (a tick's edge may fall between the two).
  EXPECT_LT((Launch{101, 7, 900}), (Launch{100, 8, 100}));
  // Without numbers: the tick, then the first code within it.
  EXPECT_LT((Launch{99, 0, 900}), (Launch{100, 0, 100}));
  EXPECT_LT((Launch{100, 0, 100}), (Launch{100, 0, 101}));
  EXPECT_EQ((Launch{100, 7, 100}) <=> (Launch{100, 7, 100}), std::strong_ordering::equal);
}

// A process made by this one was launched after it; this one's launch is read once.
TEST(LaunchOrder, AChildIsLaunchedAfterItsParent) {
  const Launch self = ThisLaunch();
  EXPECT_EQ(ThisLaunch(), self);
  EXPECT_GT(self.ticks, 0u);
  EXPECT_LT(self, LaunchOf(ForkReadingItsLaunch()));
}

// Of two processes, the one made first is launched first, also when it reads its launch last,
// having slept in between: where the system numbers the processes it makes.
TEST(LaunchOrder, TheOneMadeFirstIsLaunchedFirstWhicheverReadsFirst) {
  if (ThisLaunch().made == 0) GTEST_SKIP() << "this system does not number the processes it makes (Linux before 6.9)";
  int hold[2];
  ASSERT_EQ(::pipe(hold), 0);
  const Child first = ForkReadingItsLaunch(hold);
  const Child second = ForkReadingItsLaunch();
  const Launch secondLaunch = LaunchOf(second);
  ::close(hold[1]);  // the first reads its launch now
  const Launch firstLaunch = LaunchOf(first);
  ::close(hold[0]);
  EXPECT_GT(firstLaunch.firstCodeNs, secondLaunch.firstCodeNs);
  EXPECT_LT(firstLaunch, secondLaunch);
}
