// The signals that ask the program to end: the first reaches the program as an event, a second
// ends it at once without leaving the files it was writing.
#include "platform/files/AtomicFile.h"
#include "platform/process/EndSignals.h"
#include "platform/process/LastWords.h"
#include "support/ChildProcess.h"
#include "support/EventWait.h"
#include "support/TempDir.h"

#include <QDir>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>
#include <gtest/gtest.h>

// The handler only writes to a pipe: the program hears of the signal from its event loop, once.
// Stopping the watch tells the first signal, also one the loop did not hear before it stopped.
TEST(EndSignals, TheFirstArrivesFromTheEventLoopAndStoppingTellsIt) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    for (const bool heard : {true, false}) {
      SCOPED_TRACE(std::to_string(signal) + (heard ? " heard" : " not heard"));
      std::vector<int> received;
      EndSignals watch([&](int number) { received.push_back(number); });
      ::raise(signal);
      EXPECT_TRUE(received.empty());  // not inside the handler
      if (heard) {
        ASSERT_TRUE(testsupport::WaitUntil([&] { return !received.empty(); }, 5000));
      }
      EXPECT_EQ(watch.Stop(), signal);
      testsupport::HandleWaitingEvents();
      EXPECT_EQ(received, heard ? std::vector<int>{signal} : std::vector<int>{});
    }
  }
  EXPECT_EQ(EndSignals([](int) {}).Stop(), 0);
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

// No watch hears a signal before the first begins or once one has stopped: it ends the program at
// once with its status, never by the signal's own default action, and the temporary files being
// written go with it.
TEST(EndSignals, WithoutAWatchOneEndsTheProgramAtOnce) {
  struct Case {
    const char* when;
    std::function<void()> before;
  };
  const Case cases[] = {
      {"before any watch", [] { EndSignals::EndAtOnce(); }},
      {"once a watch has stopped", [] { EndSignals([](int) {}).Stop(); }},
      {"once a watch is gone", [] { EndSignals watch([](int) {}); }},
  };
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(signal) + " " + c.when);
      testsupport::TempDir dir;
      const QString folder = dir.qpath();
      const int status = testsupport::InChild([&] {
        for (const int end : {SIGTERM, SIGINT, SIGHUP}) std::signal(end, SIG_DFL);
        AtomicFile half(folder + "/half.jpg");
        half.Write("half", 4);
        c.before();
        ::raise(signal);
        return 0;  // not reached
      });
      EXPECT_EQ(status, EndSignals::ExitStatus(signal));
      EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{});
    }
  }
}

// A signal the program was started with ignored (SIGHUP under nohup, SIGINT in a shell's
// background job) stays ignored, whether a watch is on or not; the others end it as ever.
TEST(EndSignals, OneIgnoredAtTheStartStaysIgnored) {
  const int ends[] = {SIGTERM, SIGINT, SIGHUP};
  for (size_t i = 0; i < std::size(ends); ++i) {
    const int ignored = ends[i], heard = ends[(i + 1) % std::size(ends)];
    SCOPED_TRACE(std::to_string(ignored) + " ignored");
    EXPECT_EQ(testsupport::InChild([&] {
                std::signal(ignored, SIG_IGN);
                EndSignals::EndAtOnce();
                ::raise(ignored);
                ::raise(heard);
                return 0;  // not reached
              }),
              EndSignals::ExitStatus(heard));
    EXPECT_EQ(testsupport::InChild([&] {
                std::signal(ignored, SIG_IGN);
                EndSignals watch([](int) {});
                ::raise(ignored);
                testsupport::HandleWaitingEvents();
                return watch.Stop();
              }),
              0);
  }
}

// The program's last words (the items it would leave undone) are said by the handler of the first
// signal, as it comes, once: also when a second ends the program at once right after it, before an
// event loop could have heard the first, and only the words current then: the heading, when there
// are pieces, and the pieces still there, in the order they were added.
TEST(EndSignals, TheFirstSaysTheLastWordsOnce) {
  // The heading and a piece.
  const auto add = [](const char* text) {
    lastwords::SetHeading("undone:\n");
    return lastwords::Add(text);
  };
  struct Case {
    const char* what;
    std::function<int()> run;
    int status;
    std::string said;
  };
  const Case cases[] = {
      {"one the event loop hears, then a second",
       [&] {
         EndSignals watch([](int) {});
         lastwords::Remove(add("a.jpg\n"));
         add("b.jpg\n");
         ::raise(SIGHUP);
         testsupport::HandleWaitingEvents();
         ::raise(SIGTERM);
         return 0;  // not reached
       },
       EndSignals::ExitStatus(SIGTERM), "undone:\nb.jpg\n"},
      {"two back to back",
       [&] {
         EndSignals watch([](int) {});
         lastwords::Remove(add("a.jpg\n"));
         add("b.jpg\n");
         ::raise(SIGHUP);
         ::raise(SIGTERM);
         return 0;  // not reached
       },
       EndSignals::ExitStatus(SIGTERM), "undone:\nb.jpg\n"},
      {"words changed once said",
       [&] {
         EndSignals watch([](int) {});
         lastwords::Piece* b = add("b.jpg\n");
         ::raise(SIGHUP);
         add("c.jpg\n");
         lastwords::Remove(b);
         return watch.Stop();
       },
       SIGHUP, "undone:\nb.jpg\n"},
      {"none to say",
       [&] {
         EndSignals watch([](int) {});
         lastwords::Remove(add("b.jpg\n"));
         ::raise(SIGINT);
         ::raise(SIGINT);
         return 0;  // not reached
       },
       EndSignals::ExitStatus(SIGINT), ""},
      {"a piece of nothing (a start whose items were all refused)",
       [&] {
         EndSignals watch([](int) {});
         add("");
         ::raise(SIGINT);
         ::raise(SIGINT);
         return 0;  // not reached
       },
       EndSignals::ExitStatus(SIGINT), ""},
      {"one of three taken out",
       [&] {
         EndSignals watch([](int) {});
         add("a.jpg\n");
         lastwords::Remove(add("b.jpg\n"));
         lastwords::Piece* c = add("c.jpg\n");
         add("d.jpg\n");
         lastwords::Remove(c);
         ::raise(SIGINT);
         ::raise(SIGINT);
         return 0;  // not reached
       },
       EndSignals::ExitStatus(SIGINT), "undone:\na.jpg\nd.jpg\n"},
      {"one with no watch",
       [&] {
         EndSignals([](int) {}).Stop();
         add("b.jpg\n");
         ::raise(SIGINT);
         return 0;  // not reached
       },
       EndSignals::ExitStatus(SIGINT), "undone:\nb.jpg\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir dir;
    const std::string said = dir.path() + "/said";
    const int status = testsupport::InChild([&] {
      const int file = ::open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(file, STDERR_FILENO);
      return c.run();
    });
    EXPECT_EQ(status, c.status);
    std::ifstream in(said);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.said);
  }
}
