// Work a window asks for, done on a thread below the window's: only the last request is
// delivered, on the window thread; a superseded read gives up; going away waits for nothing long.
#include "doubles/ScriptedDialogs.h"
#include "platform/Exceptions.h"
#include "platform/gui/LatestOffThread.h"
#include "support/EventWait.h"

#include <QElapsedTimer>
#include <future>
#include <gtest/gtest.h>
#include <optional>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

using testsupport::WaitFor;
using testsupport::WaitUntil;

namespace {

// Work that runs until its read is no longer wanted (ten seconds at most), as a long decode does
// between its rows; answers whether it was told to give up.
bool UntilSuperseded() {
  QElapsedTimer clock;
  clock.start();
  while (!decodeinterrupt::Interrupted() && clock.elapsed() < 10000)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return decodeinterrupt::Interrupted();
}

}  // namespace

// A request whose result is ready before the next is asked for, but not yet delivered, is never
// delivered: the later one is. Results arrive on the window thread, from a thread below it.
TEST(LatestOffThread, OnlyTheLastRequestIsDelivered) {
  LatestOffThread work;
  std::promise<void> firstBegun, firstMayEnd;
  std::vector<int> delivered;
  std::optional<std::thread::id> ranOn, deliveredOn;
  int niceness = 0;
  work.Start<int>(
      [&] {
        ranOn = std::this_thread::get_id();
        niceness = getpriority(PRIO_PROCESS, id_t(gettid()));
        firstBegun.set_value();
        firstMayEnd.get_future().wait();
        return 1;
      },
      [&](int value) { delivered.push_back(value); });
  firstBegun.get_future().wait();
  work.Start<int>([] { return 2; },
                  [&](int value) {
                    delivered.push_back(value);
                    deliveredOn = std::this_thread::get_id();
                  });
  EXPECT_TRUE(work.Pending());
  firstMayEnd.set_value();
  ASSERT_TRUE(WaitUntil([&] { return !work.Pending(); }));
  EXPECT_EQ(delivered, std::vector<int>{2});
  EXPECT_NE(ranOn, std::this_thread::get_id());
  EXPECT_EQ(deliveredOn, std::this_thread::get_id());
  EXPECT_EQ(niceness, 10);

  work.Start<int>([] { return 3; }, [&](int value) { delivered.push_back(value); });
  work.Cancel();
  EXPECT_FALSE(work.Pending());
  WaitFor(50);
  EXPECT_EQ(delivered, std::vector<int>{2});
}

// The read under way gives up once it is superseded, once it is cancelled, and once its owner goes;
// the owner's going waits only for that.
TEST(LatestOffThread, ASupersededReadGivesUp) {
  const struct {
    const char* label;
    std::function<void(std::unique_ptr<LatestOffThread>&)> supersede;
  } roads[] = {
      {"asked again", [](std::unique_ptr<LatestOffThread>& work) { work->Start<bool>([] { return true; }, [](bool) {}); }},
      {"cancelled", [](std::unique_ptr<LatestOffThread>& work) { work->Cancel(); }},
      {"gone", [](std::unique_ptr<LatestOffThread>& work) { work.reset(); }},
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.label);
    auto work = std::make_unique<LatestOffThread>();
    std::promise<void> begun;
    std::promise<bool> gaveUp;
    bool delivered = false;
    work->Start<bool>(
        [&] {
          begun.set_value();
          const bool told = UntilSuperseded();
          gaveUp.set_value(told);
          return told;
        },
        [&](bool) { delivered = true; });
    begun.get_future().wait();
    QElapsedTimer clock;
    clock.start();
    road.supersede(work);
    std::future<bool> told = gaveUp.get_future();
    ASSERT_EQ(told.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_TRUE(told.get());
    EXPECT_LT(clock.elapsed(), 5000);
    if (work) {
      ASSERT_TRUE(WaitUntil([&] { return !work->Pending(); }, 5000));
    }
    WaitFor(20);
    EXPECT_FALSE(delivered);
  }
}

// What the work throws is reported where the result would have been delivered, at the event
// boundary; the window goes on.
TEST(LatestOffThread, AFailureOfTheWorkIsReportedOnTheWindowThread) {
  ScriptedDialogs dialogs;
  dialogs.Press("OK", "disk gone");
  LatestOffThread work;
  bool delivered = false;
  work.Start<int>([]() -> int { throw IOException("/mark.png", "disk gone"); }, [&](int) { delivered = true; });
  ASSERT_TRUE(WaitUntil([&] { return !work.Pending(); }));
  EXPECT_FALSE(delivered);
  EXPECT_EQ(dialogs.Pending(), 0);
}
