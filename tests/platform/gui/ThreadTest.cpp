#include "doubles/ScriptedDialogs.h"
#include "platform/Exceptions.h"
#include "platform/gui/AwaitOffThread.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/Thread.h"
#include "support/ChildProcess.h"
#include "support/EventWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <pthread.h>
#include <system_error>
#include <thread>

namespace {

testing::AssertionResult RunUntil(const std::function<bool()>& done, int ms = 5000) {
  return testsupport::WaitUntil(done, ms);
}

class Job : public Thread {
public:
  std::function<void()> body;
  ~Job() override { Kill(); }

protected:
  void Event_Run() override { body(); }
};

}  // namespace

TEST(Thread, YieldsToTheEventLoopAndAStartWhileRunningRaises) {
  Job job;
  std::vector<QString> order;
  job.body = [&] {
    order.push_back("job 1");
    Thread::Yield();
    order.push_back("job 2");
  };
  job.Run();
  EXPECT_EQ(job.State(), Thread::Running);
  EXPECT_THROW(job.Run(), ThreadAlreadyRunningException);
  EXPECT_TRUE(order.empty());  // starts at the next turn of the loop, not inside Run
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  ASSERT_TRUE(RunUntil([&] { return job.State() == Thread::NotRunning; }));
  EXPECT_EQ(order, (std::vector<QString>{"job 1", "job 2"}));
  job.Run();  // may run again once it has ended
  ASSERT_TRUE(RunUntil([&] { return job.State() == Thread::NotRunning; }));
}

TEST(Thread, EventsRunWhileTheJobIsAtAYieldPoint) {
  Job job;
  int turnsSeen = 0;
  bool eventRan = false;
  job.body = [&] {
    QMetaObject::invokeMethod(QCoreApplication::instance(), [&] { eventRan = true; }, Qt::QueuedConnection);
    while (!eventRan && turnsSeen < 100) {
      ++turnsSeen;
      Thread::Yield();
    }
  };
  job.Run();
  ASSERT_TRUE(RunUntil([&] { return job.State() == Thread::NotRunning; }));
  EXPECT_TRUE(eventRan);
  EXPECT_LT(turnsSeen, 100);
}

// The events run while the job sleeps: one posted as it falls asleep, and a ticker's (as often as
// a loaded machine lets the process run: once at least).
TEST(Thread, SleepResumesNoEarlierAndLetsEventsRunMeanwhile) {
  Job job;
  int eventsDuringSleep = 0;
  bool asleep = false;
  bool postedRanAsleep = false;
  qint64 slept = -1;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] { eventsDuringSleep += asleep ? 1 : 0; });
  ticker.start(1);
  job.body = [&] {
    QElapsedTimer clock;
    clock.start();
    asleep = true;
    QTimer::singleShot(0, [&] { postedRanAsleep = asleep; });
    Thread::Sleep(80);
    asleep = false;
    slept = clock.elapsed();
    Thread::Sleep(-5);  // a negative time is a plain yield
  };
  job.Run();
  ASSERT_TRUE(RunUntil([&] { return job.State() == Thread::NotRunning; }));
  EXPECT_GE(slept, 80);
  EXPECT_TRUE(postedRanAsleep);
  EXPECT_GE(eventsDuringSleep, 1);
  Thread::Sleep(10);  // outside the fiber: nothing happens
}

TEST(Thread, AModalQuestionInsideTheJobIsAnsweredByTheScript) {
  ScriptedDialogs dialogs;
  Job job;
  int answer = 0;
  bool otherStartRaised = false;
  dialogs.Then([&] {
    try {
      job.Run();
    } catch (const ThreadAlreadyRunningException&) {
      otherStartRaised = true;
    }
  }).Press("No", "continue");
  job.body = [&] {
    Thread::Yield();
    answer = MsgBox("Do you want to continue with the Resizing process?", msgbox::YesNo | msgbox::QuestionIcon);
    Thread::Yield();
  };
  job.Run();
  ASSERT_TRUE(RunUntil([&] { return job.State() == Thread::NotRunning; }));
  EXPECT_EQ(answer, msgbox::No);
  EXPECT_TRUE(otherStartRaised);
  EXPECT_TRUE(dialogs.Failures().isEmpty());
}

TEST(Thread, KillUnwindsTheJobAtItsYieldPoint) {
  Job job;
  bool destroyed = false;
  bool passed = false;
  struct Guard {
    bool& flag;
    ~Guard() { flag = true; }
  };
  job.body = [&] {
    Guard guard{destroyed};
    Thread::Yield();
    Thread::Yield();
    passed = true;
  };
  job.Run();
  QCoreApplication::processEvents();
  ASSERT_TRUE(RunUntil([&] { return job.State() == Thread::Running; }));
  job.Kill();
  EXPECT_EQ(job.State(), Thread::NotRunning);
  EXPECT_TRUE(destroyed || !passed);
  EXPECT_FALSE(passed);
}

TEST(Thread, AnEscapingExceptionGoesToTheBoundary) {
  ScriptedDialogs dialogs;
  dialogs.Press("OK", "OutOfBoundsException");
  Job job;
  job.body = [] {
    Thread::Yield();
    throw OutOfBoundsException();
  };
  job.Run();
  ASSERT_TRUE(RunUntil([&] { return job.State() == Thread::NotRunning && dialogs.Pending() == 0; }));
  EXPECT_TRUE(dialogs.Failures().isEmpty());
}

// A worker wakes the waiting job through its waker; the event loop runs meanwhile and the job is
// not resumed before it is woken. A stop asked for on the GUI thread wakes it too.
TEST(Thread, AwaitReturnsWhenAWorkerOrTheWindowWakesIt) {
  Job job;
  std::atomic<int> result = 0;
  std::atomic<bool> stop = false;
  int loopTurns = 0;
  int tests = 0;
  std::thread worker;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] { ++loopTurns; });
  ticker.start(1);
  job.body = [&] {
    const std::function<void()> wake = Thread::Waker();
    worker = std::thread([&result, wake] {
      std::this_thread::sleep_for(std::chrono::milliseconds(60));
      result = 42;
      wake();
    });
    Thread::Await([&] { ++tests; return result == 42; });
    QTimer::singleShot(20, [&] { stop = true; job.Wake(); });
    Thread::Await([&] { ++tests; return stop.load(); });
  };
  job.Run();
  ASSERT_TRUE(RunUntil([&] { return job.State() == Thread::NotRunning; }));
  worker.join();
  EXPECT_EQ(result, 42);
  EXPECT_GT(loopTurns, 3);
  EXPECT_LE(tests, 6) << "woken, not polling";

  // Off the fiber the calling thread blocks until woken.
  std::atomic<bool> done = false;
  const std::function<void()> wake = Thread::Waker();
  std::thread other([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    done = true;
    wake();
  });
  Thread::Await([&] { return done.load(); });
  other.join();
  EXPECT_TRUE(done);
}

// The pieces given to one worker run in turn on one thread of its own, kept from piece to piece,
// while the job waits for each and the window goes on; a piece's exception reaches the job.
TEST(Thread, AnOffThreadWorkerRunsItsPiecesOnOneThreadOfItsOwn) {
  Job job;
  std::vector<std::thread::id> ranOn;
  std::atomic<bool> windowTurned = false;
  bool turnedDuringPiece = false;
  std::string failedPath;
  job.body = [&] {
    OffThreadWorker worker;
    for (int i = 0; i < 3; ++i) ranOn.push_back(worker.Await([] { return std::this_thread::get_id(); }));
    QTimer::singleShot(0, [&] { windowTurned = true; });
    turnedDuringPiece = worker.Await([&] {
      for (int i = 0; i < 500 && !windowTurned; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      return windowTurned.load();
    });
    try {
      worker.Await([]() -> uint64_t { throw IOException("/out/01.jpg", "disk full"); });
    } catch (const IOException& error) {
      failedPath = error.path();
    }
  };
  job.Run();
  ASSERT_TRUE(RunUntil([&] { return job.State() == Thread::NotRunning; }));
  ASSERT_EQ(ranOn.size(), 3u);
  EXPECT_NE(ranOn[0], std::this_thread::get_id());
  EXPECT_EQ(ranOn[1], ranOn[0]);
  EXPECT_EQ(ranOn[2], ranOn[0]);
  EXPECT_TRUE(turnedDuringPiece);
  EXPECT_EQ(failedPath, "/out/01.jpg");
}

// A job killed while it waits for a piece unwinds only once the piece, which may write to the
// job's stack, has ended.
TEST(Thread, AJobKilledWhileItWaitsForAPieceUnwindsAfterThePiece) {
  Job job;
  std::atomic<bool> pieceBegun = false;
  std::atomic<bool> pieceEnded = false;
  job.body = [&] {
    OffThreadWorker worker;
    int onTheJobsStack = 0;
    worker.Await([&] {
      pieceBegun = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      onTheJobsStack = 1;
      pieceEnded = true;
    });
    ADD_FAILURE() << "the job went on after it was killed " << onTheJobsStack;
  };
  job.Run();
  ASSERT_TRUE(RunUntil([&] { return pieceBegun.load(); }));
  job.Kill();
  EXPECT_TRUE(pieceEnded);
  EXPECT_EQ(job.State(), Thread::NotRunning);
}

// A worker whose thread cannot be started raises in the waiter and keeps nothing of that piece:
// once a later call has started the thread, only the later piece runs (the first one's references
// into the waiter's frame are gone). Threads fail to start in a child process whose threads'
// stacks cannot be mapped.
TEST(Thread, AnOffThreadWorkerThatCannotStartItsThreadKeepsNoPiece) {
  const std::optional<std::string> answer = testsupport::AnswerWithin(20, [] {
    pthread_attr_t usual, unmappable;
    pthread_getattr_default_np(&usual);
    pthread_attr_init(&unmappable);
    pthread_attr_setstacksize(&unmappable, size_t(1) << 46);
    pthread_setattr_default_np(&unmappable);
    OffThreadWorker worker;
    int firstRuns = 0;
    std::string first = "ran";
    try {
      worker.Await([&] { ++firstRuns; });
    } catch (const std::system_error&) {
      first = "refused";
    }
    pthread_setattr_default_np(&usual);
    const int later = worker.Await([] { return 7; });
    return first + " " + std::to_string(firstRuns) + " " + std::to_string(later);
  });
  EXPECT_EQ(answer, "refused 0 7");
}

#include "GuiTestSupport.h"

namespace {

// Runs a job that shows a modal window: `inside` runs in a handler of the window's loop, which
// then closes the window, and `after` in the job once the window is closed. Returns what they
// recorded.
using Record = std::function<void(std::vector<QString>&)>;
std::vector<QString> JobAroundAModalWindow(Job& job, const Record& inside, const Record& after) {
  std::vector<QString> order;
  auto* dialog = new guitest::FormWindow({}, false);
  dialog->Construct();
  job.body = [&] {
    QTimer::singleShot(30, [&] {
      inside(order);
      dialog->Close();
    });
    dialog->ShowModal();
    order.push_back("after modal");
    after(order);
  };
  job.Run();
  EXPECT_TRUE(RunUntil([&] { return job.State() == Thread::NotRunning; }));
  guitest::DeleteClosedWindows();
  return order;
}

}  // namespace

TEST(Thread, AModalWindowInsideTheJobRunsItsLoopOnTheFiberAndYieldsWaitForIt) {
  Job job;
  const std::vector<QString> order = JobAroundAModalWindow(
      job,
      [](std::vector<QString>& order) {
        Thread::Yield();  // a handler inside the modal loop: must not suspend the fiber
        order.push_back("handler");
      },
      [](std::vector<QString>& order) {
        Thread::Yield();
        order.push_back("end");
      });
  EXPECT_EQ(order, (std::vector<QString>{"handler", "after modal", "end"}));
}

// Killed from a handler inside its modal window (a question the program closes as it quits), the
// job goes on from the window only to its next wait, and ends there even when what it waits for
// is ready: it starts nothing more.
TEST(Thread, AJobKilledInsideItsModalWindowEndsAtItsNextWait) {
  Job job;
  const std::vector<QString> order = JobAroundAModalWindow(
      job, [&](std::vector<QString>&) { job.Kill(); },
      [](std::vector<QString>& order) {
        Thread::Await([] { return true; });
        order.push_back("went on");
      });
  EXPECT_EQ(order, (std::vector<QString>{"after modal"}));
}

TEST(Thread, FinishedRunsOnTheMainStackWhicheverWayTheJobEnds) {
  ScriptedDialogs dialogs;
  dialogs.Press("OK", "job failed");
  Job job;
  std::vector<bool> onFiber;
  job.Finished = [&] {
    onFiber.push_back(Thread::Current() != nullptr);
    EXPECT_EQ(job.State(), Thread::NotRunning);
  };

  job.body = [] { Thread::Yield(); };  // returns
  job.Run();
  ASSERT_TRUE(RunUntil([&] { return onFiber.size() == 1; }));

  job.body = [] {
    for (;;) Thread::Yield();
  };
  job.Run();
  QCoreApplication::processEvents();
  job.Kill();  // killed at a yield
  ASSERT_TRUE(RunUntil([&] { return onFiber.size() == 2; }));

  job.body = [] { throw std::runtime_error("job failed"); };  // failed
  job.Run();
  ASSERT_TRUE(RunUntil([&] { return onFiber.size() == 3; }));
  EXPECT_EQ(onFiber, (std::vector<bool>{false, false, false}));
}
