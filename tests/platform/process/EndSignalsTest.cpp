// The signals that ask the program to end: the first reaches the program as an event, a second
// ends it at once without leaving the files it was writing.
#include "platform/files/AtomicFile.h"
#include "platform/process/EndSignals.h"
#include "support/ChildProcess.h"
#include "support/EventWait.h"
#include "support/TempDir.h"

#include <QDir>
#include <csignal>
#include <gtest/gtest.h>

namespace {

using HandlerPointer = void (*)(int);

HandlerPointer HandlerOf(int signal) {
  struct sigaction now {};
  ::sigaction(signal, nullptr, &now);
  return now.sa_handler;
}

}  // namespace

// The handler only writes to a pipe: the program hears of the signal from its event loop, once,
// and the former handling is back when the watch ends.
TEST(EndSignals, TheFirstArrivesFromTheEventLoopAndTheFormerHandlingComesBack) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    const HandlerPointer former = HandlerOf(signal);
    std::vector<int> received;
    {
      EndSignals watch([&](int number) { received.push_back(number); });
      ASSERT_NE(HandlerOf(signal), former);
      ::raise(signal);
      EXPECT_TRUE(received.empty());  // not inside the handler
      ASSERT_TRUE(testsupport::WaitUntil([&] { return !received.empty(); }, 5000));
      testsupport::HandleWaitingEvents();
    }
    EXPECT_EQ(received, std::vector<int>{signal});
    EXPECT_EQ(HandlerOf(signal), former);
  }
  EXPECT_EQ(EndSignals::ExitStatus(SIGTERM), 143);
}

// A second signal, while the program is still ending after the first, ends it at once with the
// signal's status; the temporary files being written go with it, the files already in place stay.
TEST(EndSignals, ASecondEndsAtOnceAndRemovesTheTemporaryFilesBeingWritten) {
  testsupport::TempDir dir;
  const QString folder = dir.qpath();
  const int status = testsupport::InChild([&] {
    AtomicFile done(folder + "/done.txt");
    done.Write("done", 4);
    done.Commit();
    AtomicFile half(folder + "/half.jpg");
    AtomicFile other(folder + "/other.plist");
    half.Write("half", 4);
    EndSignals watch([](int) {});
    ::raise(SIGTERM);
    ::raise(SIGINT);
    return 0;  // not reached
  });
  EXPECT_EQ(status, EndSignals::ExitStatus(SIGINT));
  EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"done.txt"});
}
