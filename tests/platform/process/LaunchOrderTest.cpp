// Which of two processes was started first: by the start time the system keeps, then, within one
// tick, by the process id.
#include "platform/process/LaunchOrder.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <unistd.h>

TEST(LaunchOrder, TheStartTimeIsReadPastACommandNameOfAnyBytes) {
  const QByteArray after = " S 1 2 3 0 -1 4194304 10 0 0 0 1 2 0 0 20 0 1 0 317967 3133440 393 18446744073709551615\n";
  const struct {
    const char* what;
    QByteArray line;
    std::optional<Launch> launch;
  } cases[] = {
      {"a plain name", "7836 (pelbrix)" + after, Launch{317967, 7836}},
      {"a name with spaces and parentheses", "7836 (a) b (c))" + after, Launch{317967, 7836}},
      {"a line cut short", "7836 (pelbrix) S 1 2 3", std::nullopt},
      {"no name", "7836 pelbrix" + after, std::nullopt},
      {"a start time that is no number", "7836 (pelbrix) S 1 2 3 0 -1 4194304 10 0 0 0 1 2 0 0 20 0 1 0 x 3", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ParseLaunch(7836, c.line), c.launch);
  }
  // Within one tick, the id given out later is the later start.
  EXPECT_LT((Launch{100, 41}), (Launch{100, 42}));
  EXPECT_LT((Launch{99, 42}), (Launch{100, 41}));
}

// A process started by this one was launched after it; this one is launched when it is.
TEST(LaunchOrder, AChildIsLaunchedAfterItsParent) {
  const std::optional<Launch> self = LaunchOf(::getpid());
  ASSERT_TRUE(self.has_value());
  EXPECT_EQ(LaunchOf(::getpid()), self);
  QProcess child;
  child.start(QStringLiteral("cat"), {});
  ASSERT_TRUE(child.waitForStarted());
  const std::optional<Launch> later = LaunchOf(pid_t(child.processId()));
  child.closeWriteChannel();
  ASSERT_TRUE(child.waitForFinished());
  ASSERT_TRUE(later.has_value());
  EXPECT_LT(*self, *later);
}
