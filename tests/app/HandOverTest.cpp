// Later starts hand long lists to the program while its job runs: each list is taken in from the
// event loop and held until the job has ended, the start hears that it was taken, the job writes
// every image, and a job that quits the program resizes the lists taken meanwhile first. A start
// hears at once which of its items the window cannot open; a signal that ends the program, or a
// quit while images wait for a job, names the items handed over that no job has done.
#include "app/App.h"
#include "app/HandOverTexts.h"
#include "app/StartUp.h"
#include "QuitRoads.h"
#include "doubles/ScriptedDialogs.h"
#include "intake/DocumentCheck.h"
#include "platform/files/NativePath.h"
#include "platform/files/TextFile.h"
#include "platform/process/EndSignals.h"
#include "platform/process/InstanceChannel.h"
#include "support/EventWait.h"
#include "support/HostileInputs.h"
#include "support/ImageFixtures.h"
#include "support/ProgramWatchdog.h"
#include "support/StartByHand.h"
#include "support/TempDir.h"
#include "ui/main/ExitStatus.h"
#include "ui/main/MainWin.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTimer>
#include <atomic>
#include <csignal>
#include <future>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>
#include <utility>

using Result = InstanceChannel::HandOver::Result;

namespace {

constexpr int kJobImages = 300;
constexpr int kHandedPaths = 1000;
constexpr int kHandOvers = 3;
// More than one message carries: the paths go over in several.
constexpr int kManyPaths = int(instancemessage::kMaxPaths) + 1;

// n names in folder for one image file: hard links, so that making them costs nothing (to
// copies of it beside the folder, as a file takes 65,000 links at most on some file systems).
QStringList LinksTo(const QString& file, const QString& folder, int n) {
  constexpr int kLinksPerCopy = 50000;
  QDir().mkpath(folder);
  QStringList paths;
  QString source;
  for (int i = 0; i < n; ++i) {
    if (i % kLinksPerCopy == 0) {
      source = QStringLiteral("%1.%2").arg(folder).arg(i / kLinksPerCopy);
      EXPECT_TRUE(QFile::copy(file, source));
    }
    paths << QStringLiteral("%1/%2.jpg").arg(folder).arg(i, 4, 10, QChar('0'));
    EXPECT_EQ(::link(QFile::encodeName(source).constData(), QFile::encodeName(paths.back()).constData()), 0);
  }
  return paths;
}

using testsupport::Lifted;

// A later start: hands `paths` to the window listening on `channel` and says what became of them.
// Launched as the test is (its threads share one launch), unless told otherwise.
InstanceChannel::HandOver HandOver(const InstanceChannel& channel, const QStringList& paths,
                                   std::optional<Launch> launch = std::nullopt) {
  InstanceChannel start(channel.Name());
  if (launch) start.SetLaunchForTest(*launch);
  return Lifted(start).HandToRunningInstance(paths, 20000);
}

// The window's start timer, held from the first turn of the event loop until the test lets it
// fire: the hand-overs it is to find come first, however long a loaded machine takes over them.
void HoldStartTimer() { MainWin().Timer1.SetMode(Timer::ModeOff); }
// The held start timer fires at the next turn of the event loop; from any thread.
void FireStartTimer() {
  QMetaObject::invokeMethod(qApp, [] {
    MainWin().Timer1.SetPeriod(0);
    MainWin().Timer1.SetMode(Timer::ModeSingle);
  }, Qt::QueuedConnection);
}

struct Ran {
  int status = -1;
  QString said;  // on standard error
};
// Runs the program on `documents`, listening on `channel`; a watchdog quits a program that does
// not end within `patienceMs`, and says so.
Ran RunWatched(const QStringList& documents, InstanceChannel& channel,
               int patienceMs = testsupport::kProgramEndBoundMs) {
  const testsupport::ProgramWatchdog watchdog(patienceMs);
  testing::internal::CaptureStderr();
  Ran ran;
  ran.status = RunPelbrix(documents, &channel);
  ran.said = QString::fromStdString(testing::internal::GetCapturedStderr());
  EXPECT_TRUE(watchdog.Quiet());
  return ran;
}

struct Outcome {
  int exitCode = -1;
  int written = 0;
  int taken = 0;            // hand-overs the program answered it took
  int handedDuringJob = 0;  // of those, the ones that ended while the job ran
  int listedAfterJob = -1;  // the job list once the job and the intake are done (no quit)
  QString said;             // on standard error
};

class HandOverTest : public ::testing::Test {
protected:
  void SetUp() override {
    saved_ = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", (dir_.qpath() + "/prefs").toUtf8());
    // Large enough that the job lasts while the lists are handed over.
    testsupport::WriteJpeg(dir_.qpath() + "/photo.jpg", testsupport::Checkerboard(800, 600, 3));
    testsupport::WriteJpeg(dir_.qpath() + "/small.jpg", testsupport::QuadrantImage(16, 12));
    jobImages_ = LinksTo(dir_.qpath() + "/photo.jpg", dir_.qpath() + "/job", kJobImages);
    QDir().mkpath(Target());
  }
  void TearDown() override { qputenv("XDG_CONFIG_HOME", saved_); }
  QString Target() const { return dir_.qpath() + "/out/"; }
  void EmptyTarget() const {
    QDir(Target()).removeRecursively();
    QDir().mkpath(Target());
  }

  // Runs the program on the job images; while its job runs, later starts hand over `handed`,
  // `handOvers` times, one after another.
  Outcome Run(bool quitAfterJob, const QStringList& handed, int handOvers) {
    Outcome outcome;
    InstanceChannel channel(dir_.qpath() + "/socket");
    Lifted(channel);
    std::thread secondStart;
    std::atomic<bool> handing = false;
    std::atomic<bool> taken = false;
    int started = 0;
    bool jobSeen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (App().IsQuitting()) return poll.stop();
      MainWinClass& window = MainWin();
      jobSeen = jobSeen || window.JobRunning();
      if (secondStart.joinable() && !handing) {
        secondStart.join();
        outcome.taken += taken;
        if (taken && window.JobRunning()) ++outcome.handedDuringJob;
      }
      if (window.JobRunning() && started < handOvers && !secondStart.joinable()) {
        ++started;
        handing = true;
        secondStart = std::thread([&] {
          taken = HandOver(channel, handed).result == Result::Taken;
          handing = false;
        });
      }
      if (jobSeen && !window.JobRunning() && !secondStart.joinable() && !App().DocumentsOnTheirWay() &&
          !window.JobIntake().Busy() && window.JobIntake().HeldDrops() == 0) {
        outcome.listedAfterJob = window.JobList.AnzahlDatei();
        poll.stop();
        App().Quit();
      }
    });
    // The settings once the window is open, before its start timer runs the job.
    QTimer::singleShot(0, [&] {
      MainWinClass& window = MainWin();
      window.UseTarget = true;
      window.DefaultTargetFolder = Target();
      window.QuitAfterJob = quitAfterJob;
      window.NameNrLastStatus = true;  // each job numbers on: no name is written twice
      poll.start(20);
    });
    // The job and its hand-overs: 10 s under the sanitizers alone, over 240 s on one core beside two
    // busy loops, which run above the job's niced workers. A hang is still named before ctest's
    // 600 s end the test.
    const Ran ran = RunWatched(jobImages_, channel, 480000);
    outcome.exitCode = ran.status;
    outcome.said = ran.said;
    if (secondStart.joinable()) {
      secondStart.join();
      outcome.taken += taken;
    }
    outcome.written = QDir(Target()).entryList(QDir::Files).size();
    return outcome;
  }

  // n paths of a small image.
  QStringList Handed(int n) { return LinksTo(dir_.qpath() + "/small.jpg", dir_.qpath() + "/handed", n); }

  testsupport::TempDir dir_;
  QByteArray saved_;
  QStringList jobImages_;
};

}  // namespace

// The lists then wait for Resize: the quit that leaves them there ends with status 1 and names
// them, for the starts that handed them over ended believing them taken.
TEST_F(HandOverTest, ListsHandedOverDuringAJobWaitForItsEnd) {
  const QStringList handed = Handed(kHandedPaths);
  const Outcome outcome = Run(false, handed, kHandOvers);
  EXPECT_EQ(outcome.exitCode, kImagesLeftWaiting);
  EXPECT_EQ(outcome.written, kJobImages);
  EXPECT_EQ(outcome.taken, kHandOvers);
  EXPECT_EQ(outcome.handedDuringJob, kHandOvers) << "the job ended before the lists were handed over";
  EXPECT_EQ(outcome.listedAfterJob, kHandedPaths);
  QStringList undone;
  for (int i = 0; i < outcome.taken; ++i) undone << handed;
  EXPECT_TRUE(outcome.said.contains(handovertexts::UndoneHandedItems(handovertexts::Ending::Quit, undone)));
}

// One start naming more paths than a message carries hands them all over.
TEST_F(HandOverTest, MorePathsThanOneMessageCarriesAreTakenWhole) {
  const QStringList handed = Handed(kManyPaths);
  const Outcome outcome = Run(false, handed, 1);
  EXPECT_EQ(outcome.exitCode, kImagesLeftWaiting);
  EXPECT_EQ(outcome.taken, 1);
  EXPECT_EQ(outcome.listedAfterJob, kManyPaths);
  EXPECT_TRUE(outcome.said.contains(handovertexts::UndoneHandedItems(handovertexts::Ending::Quit, handed)));
}

// Every list taken while the job runs is resized before the program quits, the later ones
// adding to the batch rather than replacing it; a start that comes once the program is quitting
// hears that its list was not taken.
TEST_F(HandOverTest, AJobThatQuitsTheProgramResizesTheListsTakenFirst) {
  constexpr int kPaths = 100;
  const Outcome outcome = Run(true, Handed(kPaths), kHandOvers);
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_GE(outcome.handedDuringJob, 1) << "the job ended before a list was handed over";
  EXPECT_EQ(outcome.written, kJobImages + kPaths * outcome.taken);
}

// Without a private channel (here its folder is a link) later starts cannot hand anything over:
// the user is told once, in a message over the open window.
TEST_F(HandOverTest, WithoutAPrivateChannelTheUserIsToldOnce) {
  ASSERT_TRUE(QFile::link(dir_.qpath(), dir_.qpath() + "/channel"));
  InstanceChannel channel(dir_.qpath() + "/channel/socket");
  bool windowOpen = false;
  ScriptedDialogs dialogs;
  dialogs.Then([&] { windowOpen = MainWin().Visible(); })
      .Press("OK", "Pelbrix cannot take the images of later starts:");
  QTimer::singleShot(500, [] { App().Quit(); });
  EXPECT_EQ(RunPelbrix({}, &channel), 0);
  ASSERT_EQ(dialogs.Messages().size(), 1);
  EXPECT_TRUE(dialogs.Messages()[0].contains("is not a folder")) << dialogs.Messages()[0].toStdString();
  EXPECT_TRUE(dialogs.Messages()[0].contains("opens a window of its own"));
  EXPECT_TRUE(windowOpen);
}

// A later start named a folder whose names are not UTF-8 (Latin-1, as from an old archive): its
// arguments cross over as they were given, and every image is written.
TEST_F(HandOverTest, ALatin1FolderHandedOverIsWrittenWhole) {
  const QByteArray folder = nativepath::ToNative(dir_.qpath()) + "/archiv\xe9";
  ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
  const QByteArray jpeg = ReadFileBytes(GetFolderItem(dir_.qpath() + "/small.jpg"));
  for (const QByteArray& name : testsupport::Latin1FolderNames()) testsupport::WriteNamedFile(folder, name, jpeg);
  const char* const argv[] = {"pelbrix", folder.constData()};

  InstanceChannel channel(dir_.qpath() + "/socket");
  Lifted(channel);
  std::thread secondStart;
  std::atomic<Result> handed = Result::NoListener;
  QTimer::singleShot(0, [&] {
    MainWinClass& window = MainWin();
    window.UseTarget = true;
    window.DefaultTargetFolder = Target();
    window.QuitAfterJob = true;
    HoldStartTimer();
    secondStart = std::thread([&] {
      handed = HandOver(channel, DocumentArguments(2, argv)).result;
      FireStartTimer();
    });
  });
  EXPECT_EQ(RunWatched({}, channel).status, 0);
  secondStart.join();
  EXPECT_EQ(handed, Result::Taken);
  EXPECT_EQ(QDir(Target()).entryList(QDir::Files), QStringList({"01.jpg", "02.jpg", "03.jpg"}));
}

// A later start naming an item the window cannot open hears which, and why, at once: while the
// window's message naming it is still up. The window takes the rest, and its job's exit status
// says that not everything named was done.
TEST_F(HandOverTest, AStartHearsWhatWasRefusedBeforeTheWindowSaysSo) {
  const QString missing = dir_.qpath() + "/nothere.jpg";
  const QString image = dir_.qpath() + "/small.jpg";
  InstanceChannel channel(dir_.qpath() + "/socket");
  Lifted(channel);
  std::promise<InstanceChannel::HandOver> answer;
  std::future<InstanceChannel::HandOver> answered = answer.get_future();
  std::thread secondStart;
  bool answeredWhileTheMessageWasUp = false;
  ScriptedDialogs dialogs;
  dialogs.Then([&] { answeredWhileTheMessageWasUp = answered.wait_for(std::chrono::seconds(60)) == std::future_status::ready; })
      .Press("OK", missing + ": it does not exist");
  QTimer::singleShot(0, [&] {
    MainWinClass& window = MainWin();
    window.UseTarget = true;
    window.DefaultTargetFolder = Target();
    window.QuitAfterJob = true;
    HoldStartTimer();
    secondStart = std::thread([&] {
      answer.set_value(HandOver(channel, {missing, image}));
      FireStartTimer();
    });
  });
  EXPECT_EQ(RunWatched({}, channel).status, kJobEndedEarly);
  secondStart.join();
  EXPECT_TRUE(answeredWhileTheMessageWasUp);
  const InstanceChannel::HandOver handOver = answered.get();
  EXPECT_EQ(handOver.result, Result::Taken);
  EXPECT_EQ(handOver.refused, QList<InstanceChannel::RefusedPath>({{missing, "it does not exist"}}));
  EXPECT_EQ(dialogs.Messages(), QStringList{UnopenableItemsMessage({{missing, "it does not exist"}})});
  EXPECT_EQ(QDir(Target()).entryList(QDir::Files), QStringList{"01.jpg"});
}

// A signal ends the program: the items later starts handed over that no job has done are named on
// standard error (those resized before are not), for the starts that handed them over have ended:
// also when it comes right as their start hears that they were taken, before the window takes
// them in. One that comes once they are judged, before the answer is made, leaves them to their
// start, which hears that they were not taken; they are not named. A folder that gave no image
// (empty, or of other files) waits for nothing and is not named either, also beside an image of
// its start. The moments are held by the test (the channel's answer steps).
TEST_F(HandOverTest, ASignalNamesTheItemsHandedOverThatNoJobHasDone) {
  using Step = InstanceChannel::AnswerStep;
  const QString resized = dir_.qpath() + "/resized.jpg";
  const QString waiting = dir_.qpath() + "/waiting.jpg";
  const QString empty = dir_.qpath() + "/empty";
  const QString texts = dir_.qpath() + "/texts";
  for (const QString& path : {resized, waiting}) ASSERT_TRUE(QFile::copy(dir_.qpath() + "/small.jpg", path));
  for (const QString& folder : {empty, texts}) ASSERT_TRUE(QDir().mkpath(folder));
  testsupport::WriteBytes(texts + "/notes.txt", "no image");
  const struct {
    const char* what;
    std::optional<Step> at;  // none: once the item waits in the job list
    Result heard;            // by the start that handed it over
    bool named;              // waiting.jpg
    QStringList handing = {};  // in place of waiting.jpg alone
    int listed = 1;            // the job list once it is taken in
  } cases[] = {
      {"once it waits in the job list", std::nullopt, Result::Taken, true},
      {"as its start hears that it was taken", Step::Sent, Result::Taken, true},
      {"once it is judged, before the answer", Step::Judged, Result::NotTaken, false},
      {"an empty folder, once it is taken in", std::nullopt, Result::Taken, false, {empty}, 0},
      {"a folder of other files, once it is taken in", std::nullopt, Result::Taken, false, {texts}, 0},
      {"both beside an image, once they are taken in", std::nullopt, Result::Taken, true, {empty, texts, waiting}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QStringList handing = c.handing.isEmpty() ? QStringList{waiting} : c.handing;
    EmptyTarget();
    InstanceChannel channel(dir_.qpath() + "/socket");
    Lifted(channel);
    std::thread secondStart;
    std::atomic<int> taken = 0;
    std::atomic<Result> waitingHeard = Result::NoListener;
    const auto handOver = [&](const QStringList& paths, std::function<void()> then) {
      if (secondStart.joinable()) secondStart.join();
      secondStart = std::thread([&, paths, then] {
        const Result result = HandOver(channel, paths).result;
        taken += result == Result::Taken;
        if (paths == handing) waitingHeard = result;
        then();
      });
    };
    // The first is handed over at once, and the start timer's job resizes it; the second once that
    // job has ended, with nothing to start a job for it (the timer has fired); then the signal.
    QTimer poll;
    int step = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (App().IsQuitting()) return poll.stop();
      MainWinClass& window = MainWin();
      if (step == 0 && window.JobsStarted() == 1 && !window.JobRunning()) {
        ++step;
        if (c.at) {
          InstanceChannel::AtAnswerStep = [&c, raised = false](Step at) mutable {
            if (at != *c.at || std::exchange(raised, true)) return;
            ::raise(SIGTERM);
          };
        }
        handOver(handing, [] {});
      } else if (step == 1 && !c.at && taken == 2 && !App().DocumentsOnTheirWay() && !window.JobIntake().Busy() &&
                 window.JobIntake().HeldDrops() == 0 && window.JobList.AnzahlDatei() == c.listed) {
        ++step;
        poll.stop();
        ::raise(SIGTERM);
      }
    });
    QTimer::singleShot(0, [&] {
      MainWinClass& window = MainWin();
      window.UseTarget = true;
      window.DefaultTargetFolder = Target();
      HoldStartTimer();
      handOver({resized}, FireStartTimer);
      poll.start(20);
    });
    const auto [status, said] = RunWatched({}, channel);
    InstanceChannel::AtAnswerStep = nullptr;
    secondStart.join();
    EXPECT_EQ(status, EndSignals::ExitStatus(SIGTERM));
    EXPECT_EQ(waitingHeard, c.heard);
    EXPECT_EQ(QDir(Target()).entryList(QDir::Files), QStringList{"01.jpg"});
    EXPECT_EQ(said.contains("before a job had done these items, which other starts handed over:\n" + waiting + "\n"),
              c.named)
        << said.toStdString();
    EXPECT_EQ(said.contains("before a job had done"), c.named) << said.toStdString();
    EXPECT_FALSE(said.contains(resized)) << said.toStdString();
    for (const QString& folder : {empty, texts}) EXPECT_FALSE(said.contains(folder + "\n")) << said.toStdString();
  }
}

// What no job did is named when the program ends, item by item. A job that ends early, at an image
// it cannot read, has done none of its handed items: a signal after it names them. Of one start's
// empty folder, folder of other files and image, held behind a job, all three are named before
// their step has looked at them (a folder is known to hold no image only then), with those of the
// job the signal cuts short; the image alone after. An image gone before its step is told as at
// any time, by its name and why, and named by a signal or said by a quit, after the job or by
// hand, which ends with status 1. An item whose image waited in the job list until other images
// took its place ("add to the batch" off: a later start's, or a drop) is done by no job, also when
// one does those: it is named, and so is one emptied away (Ctrl-Backspace with "add to the batch"
// on, a drop without images with it off) before the images the job does were dropped, and one of a
// start launched before the one whose items are kept (two starts raced). One whose images are all
// back in the job list when the job starts is done by it, named by nothing: the same image or
// folder handed over again, of two images the one handed over again (the other named), the same
// image of a start launched before the one kept (a double launch that raced), the same image
// dropped again, also after Ctrl-Backspace emptied the list. Items handed over during a
// job that quits the program get one more job, which asks the folder question again: cancelled, it
// begins no job, and the window stays until it is quit, naming them. The job is
// held at its folder question while the start hands its items over; the end comes as the job has
// ended and the items held behind it have been taken in.
TEST_F(HandOverTest, WhatNoJobDidIsNamedItemByItem) {
  const QString first = dir_.qpath() + "/first.jpg";
  const QString damaged = dir_.qpath() + "/damaged.jpg";
  const QString waiting = dir_.qpath() + "/waiting.jpg";
  const QString gone = dir_.qpath() + "/gone.jpg";
  const QString empty = dir_.qpath() + "/empty";
  const QString texts = dir_.qpath() + "/texts";
  const QString album = dir_.qpath() + "/album";  // a folder of two images
  ASSERT_TRUE(QDir().mkpath(album));
  for (const QString& path : {first, waiting, album + "/one.jpg", album + "/two.jpg"})
    ASSERT_TRUE(QFile::copy(dir_.qpath() + "/small.jpg", path));
  testsupport::WriteBytes(damaged, "\xff\xd8 no more of a JPEG");
  for (const QString& folder : {empty, texts}) ASSERT_TRUE(QDir().mkpath(folder));
  testsupport::WriteBytes(texts + "/notes.txt", "no image");
  enum class End { SignalDuringTheJob, SignalAfterIt, QuitAfterTheJob, QuitByHandAfterIt };
  // How the items for the job come once those handed over before them wait in the job list.
  enum class Road { HandedOver, HandedOverLaunchedBefore, Dropped, DroppedOnceEmptiedByKey, DroppedOnceEmptiedByADrop };
  // The folder question of one more job, for the items handed over during a job that quits.
  enum class Again { NotAsked, Answered, Cancelled };
  const int signalled = EndSignals::ExitStatus(SIGTERM);
  const struct {
    const char* what;
    QStringList forTheJob;   // for the start timer's job: handed over, or dropped (`road`)
    QStringList duringIt;    // handed over while it asks for its folder
    End end;
    int status;
    QStringList named;
    QStringList before = {};  // handed over first, by a start of its own, into the job list
    Road road = Road::HandedOver;
    Again again = Again::NotAsked;
    QStringList written = {"01.jpg"};  // by the start timer's job, where some were handed over before
  } cases[] = {
      {"the items of a job that ended at an image it cannot read", {damaged, waiting}, {}, End::SignalAfterIt,
       signalled, {damaged, waiting}},
      {"folders without images beside an image, before their step", {first}, {empty, texts, waiting},
       End::SignalDuringTheJob, signalled, {first, empty, texts, waiting}},
      {"folders without images beside an image, once their step has run", {first}, {empty, texts, waiting},
       End::SignalAfterIt, signalled, {waiting}},
      {"an image gone before its step, a signal after the job", {first}, {gone}, End::SignalAfterIt, signalled, {gone}},
      {"an image gone before its step, quit after the job", {first}, {gone}, End::QuitAfterTheJob, kJobEndedEarly,
       {gone}},
      {"an image gone before its step, Ctrl-Q after the job", {first}, {gone}, End::QuitByHandAfterIt, kJobEndedEarly,
       {gone}},
      {"an image replaced by a later start's, a signal after the job", {waiting}, {}, End::SignalAfterIt, signalled,
       {first}, {first}},
      {"an image replaced by a later start's, quit after the job", {waiting}, {}, End::QuitAfterTheJob,
       kImagesLeftWaiting, {first}, {first}},
      {"an image replaced by a drop, Ctrl-Q after the job", {waiting}, {}, End::QuitByHandAfterIt, kImagesLeftWaiting,
       {first}, {first}, Road::Dropped},
      {"an image emptied away by Ctrl-Backspace", {waiting}, {}, End::SignalAfterIt, signalled, {first}, {first},
       Road::DroppedOnceEmptiedByKey},
      {"an image emptied away by a drop without images", {waiting}, {}, End::SignalAfterIt, signalled, {first},
       {first}, Road::DroppedOnceEmptiedByADrop},
      {"an image of a start launched before the one kept", {waiting}, {}, End::SignalAfterIt, signalled, {waiting},
       {first}, Road::HandedOverLaunchedBefore},
      {"the same image handed over again, quit after the job", {first}, {}, End::QuitAfterTheJob, 0, {}, {first}},
      {"the same folder handed over again, a signal after the job", {album}, {}, End::SignalAfterIt, signalled, {},
       {album}, Road::HandedOver, Again::NotAsked, {"01.jpg", "02.jpg"}},
      {"of two images, one handed over again", {waiting}, {}, End::QuitAfterTheJob, kImagesLeftWaiting, {first},
       {first, waiting}},
      {"the same image of a start launched before the one kept", {first}, {}, End::QuitAfterTheJob, 0, {}, {first},
       Road::HandedOverLaunchedBefore},
      {"the same image dropped again, Ctrl-Q after the job", {first}, {}, End::QuitByHandAfterIt, 0, {}, {first},
       Road::Dropped},
      {"the same image dropped once emptied by Ctrl-Backspace", {first}, {}, End::QuitAfterTheJob, 0, {}, {first},
       Road::DroppedOnceEmptiedByKey},
      {"an image replaced by a drop, done by no job, handed over again during it: the next does it", {waiting}, {first},
       End::QuitAfterTheJob, 0, {}, {first}, Road::Dropped, Again::Answered},
      {"an image handed over during a job that quits, the next job's folder question answered", {first}, {waiting},
       End::QuitAfterTheJob, 0, {}, {}, Road::HandedOver, Again::Answered},
      {"an image handed over during a job that quits, the next job's folder question cancelled", {first}, {waiting},
       End::QuitAfterTheJob, kImagesLeftWaiting, {waiting}, {}, Road::HandedOver, Again::Cancelled},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EmptyTarget();
    const QString again = Target() + "again";
    ASSERT_TRUE(QDir().mkpath(again));
    ASSERT_TRUE(QFile::copy(dir_.qpath() + "/small.jpg", gone) || QFile::exists(gone));
    InstanceChannel channel(dir_.qpath() + "/socket");
    Lifted(channel);
    std::thread secondStart;
    std::atomic<int> taken = 0;
    const auto handOver = [&](const QStringList& paths, std::function<void()> then,
                              std::optional<Launch> launch = std::nullopt) {
      if (secondStart.joinable()) secondStart.join();
      secondStart = std::thread([&, paths, then, launch] {
        taken += HandOver(channel, paths, launch).result == Result::Taken;
        then();
      });
    };
    ScriptedDialogs dialogs;
    // Held at its folder question until the items handed over meanwhile wait behind it.
    dialogs
        .Then([&] {
          if (c.duringIt.isEmpty()) return;
          handOver(c.duringIt, [] {});
          EXPECT_TRUE(testsupport::WaitUntil(
              [&] { return taken == 2 && !App().DocumentsOnTheirWay() && MainWin().JobIntake().HeldDrops() == 1; },
              testsupport::kLiftedBoundMs));
          if (c.duringIt.contains(gone)) {
            EXPECT_TRUE(QFile::remove(gone));
          }
          if (c.end == End::SignalDuringTheJob) ::raise(SIGTERM);
        })
        .ChooseFolder(Target());
    if (c.forTheJob.contains(damaged)) dialogs.Press("OK", damaged);
    if (c.duringIt.contains(gone)) dialogs.Press("OK", UnopenableItemsMessage({{gone, "it does not exist"}}));
    if (c.again != Again::NotAsked) dialogs.ChooseFolder(c.again == Again::Answered ? again : QString());
    std::optional<bool> quittingAfterTheNextJob;
    int jobsEnded = 0;
    // The items for the job, once those handed over before them wait in the job list.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      MainWinClass& window = MainWin();
      if (window.JobList.AnzahlDatei() == 0 || window.JobIntake().Busy() || App().DocumentsOnTheirWay()) return;
      poll.stop();
      if (c.road == Road::HandedOver) return handOver(c.forTheJob, FireStartTimer);
      if (c.road == Road::HandedOverLaunchedBefore) return handOver(c.forTheJob, FireStartTimer, Launch{1, 1, 1});
      if (c.road == Road::DroppedOnceEmptiedByKey) {
        QKeyEvent ctrlBackspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::ControlModifier, QString(QChar(8)));
        QApplication::sendEvent(window.TopLevel(), &ctrlBackspace);
        EXPECT_EQ(window.JobList.AnzahlDatei(), 0);
      }
      if (c.road == Road::DroppedOnceEmptiedByADrop) window.Event_DropObject({empty});
      window.Event_DropObject(c.forTheJob);
      FireStartTimer();
    });
    QTimer::singleShot(0, [&] {
      MainWinClass& window = MainWin();
      window.QuitAfterJob = c.end == End::QuitAfterTheJob;
      window.AddFilesStatus = c.road == Road::DroppedOnceEmptiedByKey;
      HoldStartTimer();
      // The end, once the job's end has taken in what was held behind it.
      window.ResizeButtonThread.Finished = [&, finished = window.ResizeButtonThread.Finished] {
        finished();
        if (c.end == End::SignalAfterIt) ::raise(SIGTERM);
        if (c.end == End::QuitByHandAfterIt) QTimer::singleShot(0, testsupport::QuitRoads().front().take);
        if (++jobsEnded == 2 && c.again == Again::Cancelled) {
          quittingAfterTheNextJob = App().IsQuitting();
          QTimer::singleShot(0, testsupport::QuitRoads().front().take);
        }
      };
      if (c.before.isEmpty()) return handOver(c.forTheJob, FireStartTimer);
      handOver(c.before, [] {});
      poll.start(20);
    });
    const auto [status, said] = RunWatched({}, channel);
    secondStart.join();
    EXPECT_EQ(dialogs.Pending(), 0);
    EXPECT_EQ(status, c.status);
    const auto ending = c.end == End::SignalDuringTheJob || c.end == End::SignalAfterIt ? handovertexts::Ending::Signal
                                                                                         : handovertexts::Ending::Quit;
    if (!c.named.isEmpty()) {
      EXPECT_TRUE(said.contains(handovertexts::UndoneHandedItems(ending, c.named))) << said.toStdString();
    }
    EXPECT_EQ(said.count("before a job had done"), c.named.isEmpty() ? 0 : 1) << said.toStdString();
    for (const QString& path : c.before + c.forTheJob + c.duringIt)
      EXPECT_EQ(said.count(path + "\n"), c.named.contains(path) ? 1 : 0) << path.toStdString();
    if (!c.before.isEmpty()) {
      EXPECT_EQ(QDir(Target()).entryList(QDir::Files), c.written);
    }
    EXPECT_EQ(QDir(again).entryList(QDir::Files), c.again == Again::Answered ? QStringList{"01.jpg"} : QStringList{});
    if (c.again == Again::Cancelled) {
      EXPECT_EQ(quittingAfterTheNextJob, false) << "the window quit by itself";
    }
  }
}

// Starts close together, "add to the batch" off: the one launched last has its items kept,
// whichever took the socket and whenever the window heard the others: a later start heard before
// the window took the items it was started with (held there by the test) comes after them, and so
// does one heard while the window's message about its own items is up; a start launched before the
// window (here: the window's launch put later by the test) comes before them, also when heard
// after; of two later starts, the one launched first comes first, also when heard second. A start
// that brings no image (a missing file, an empty folder) replaces nothing, also when launched last
// and heard first: of those that bring images, the one launched last is kept.
TEST_F(HandOverTest, TheItemsOfTheStartLaunchedLastAreKept) {
  const QString own = dir_.qpath() + "/own.jpg";
  const QString handed = dir_.qpath() + "/handed.jpg";
  const QString between = dir_.qpath() + "/between.jpg";
  const QString missing = dir_.qpath() + "/nothere.jpg";
  const QString empty = dir_.qpath() + "/empty";
  for (const QString& path : {own, handed, between}) ASSERT_TRUE(QFile::copy(dir_.qpath() + "/small.jpg", path));
  ASSERT_TRUE(QDir().mkpath(empty));
  enum class Heard { BeforeOwnTaken, WhileOwnMessageUp, AfterOwnTaken };
  const struct {
    const char* what;
    QString startedWith;  // the window's own item, if any
    bool handedLaunchedBefore;
    Heard heard;
    bool addToBatch;
    QStringList kept;
    // Then between.jpg, from a start launched after the window and before the one of handed.jpg.
    bool thenOneLaunchedBetween = false;
    // What the start of handed.jpg hands over in its place.
    QString handing = {};
  } cases[] = {
      {"a later start heard before the window took its own", own, false, Heard::BeforeOwnTaken, false, {handed}},
      {"a later start heard while the message on the window's own is up", own, false, Heard::WhileOwnMessageUp,
       false, {handed}},
      {"a later start heard after", own, false, Heard::AfterOwnTaken, false, {handed}},
      {"a start launched before, heard after", own, true, Heard::AfterOwnTaken, false, {own}},
      {"a start launched before, heard before", own, true, Heard::BeforeOwnTaken, false, {own}},
      {"a start launched before a window started with nothing", {}, true, Heard::AfterOwnTaken, false, {handed}},
      {"a start launched before, adding to the batch", own, true, Heard::AfterOwnTaken, true, {handed, own}},
      {"two later starts, the one launched last heard first", own, false, Heard::AfterOwnTaken, false, {handed}, true},
      {"two later starts heard so, adding to the batch", own, false, Heard::AfterOwnTaken, true, {between, handed, own},
       true},
      {"the one launched last naming a missing file, heard first", own, false, Heard::AfterOwnTaken, false, {between},
       true, missing},
      {"the one launched last naming an empty folder, heard first", own, false, Heard::AfterOwnTaken, false, {between},
       true, empty},
      {"a later start naming an empty folder", own, false, Heard::AfterOwnTaken, false, {own}, false, empty},
      {"a start launched before, the window started with an empty folder", empty, true, Heard::AfterOwnTaken, false,
       {handed}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString handing = c.handing.isEmpty() ? handed : c.handing;
    InstanceChannel channel(dir_.qpath() + "/socket");
    Lifted(channel);
    const Launch windowLaunch{1, 1, 1}, betweenLaunch{1, 2, 2}, handedLaunch{1, 3, 3};
    const uint64_t latest = std::numeric_limits<uint64_t>::max();
    if (c.handedLaunchedBefore) channel.SetLaunchForTest({latest, latest, latest});
    if (c.thenOneLaunchedBetween) channel.SetLaunchForTest(windowLaunch);
    std::thread secondStart;
    std::atomic<bool> answered = false;
    const auto handOver = [&](const QString& path, std::optional<Launch> launch) {
      secondStart = std::thread([&, path, launch] {
        EXPECT_EQ(HandOver(channel, {path}, launch).result, Result::Taken);
        answered = true;
      });
    };
    const std::optional<Launch> handingLaunch = c.thenOneLaunchedBetween ? std::optional(handedLaunch) : std::nullopt;
    const auto handOverAndWait = [&] {
      handOver(handing, handingLaunch);
      testsupport::WaitUntil([&] { return answered.load(); }, testsupport::kLiftedBoundMs);
    };
    bool held = false;
    // Held between listening and taking its own items, or at their message, until the later start
    // has been answered.
    ScriptedDialogs dialogs;
    if (c.heard == Heard::WhileOwnMessageUp) dialogs.Then(handOverAndWait).Press("OK", missing);
    if (handing == missing) dialogs.Press("OK", missing);
    if (c.heard == Heard::BeforeOwnTaken) {
      Application::AtStartDocumentsWaiting = [&] {
        held = true;
        MainWin().AddFilesStatus = c.addToBatch;
        handOverAndWait();
        held = false;
      };
    }
    QTimer::singleShot(0, [&] {
      MainWinClass& window = MainWin();
      HoldStartTimer();
      window.AddFilesStatus = c.addToBatch;
    });
    QTimer poll;
    QStringList kept;
    bool betweenHandedOver = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      // Not while the window is held before its event loop: it reads and quits from that loop.
      if (held) return;
      MainWinClass& window = MainWin();
      const bool idle = !window.JobIntake().Busy() && window.JobIntake().HeldDrops() == 0 && !App().DocumentsOnTheirWay();
      if (!secondStart.joinable() && idle && App().DragDropAppQuit() == (c.startedWith.isEmpty() ? 0 : 1)) handOver(handing, handingLaunch);
      if (!answered || !idle) return;
      if (c.thenOneLaunchedBetween && !betweenHandedOver) {
        secondStart.join();
        answered = false;
        betweenHandedOver = true;
        return handOver(between, betweenLaunch);
      }
      poll.stop();
      kept = window.JobList.DateiPfadListeArray;
      App().Quit();
    });
    poll.start(20);
    QStringList named;
    if (!c.startedWith.isEmpty()) named << c.startedWith;
    if (c.heard == Heard::WhileOwnMessageUp) named << missing;
    RunWatched(named, channel);
    Application::AtStartDocumentsWaiting = nullptr;
    if (secondStart.joinable()) secondStart.join();
    kept.sort();
    EXPECT_EQ(kept, c.kept);
  }
}

// Two signals back to back (a logout may send SIGHUP and SIGTERM so) while an image handed over
// waits: the second ends the program at once, before the event loop can hear the first, and the
// image is named all the same, by the first signal's handler. A process of its own, started afresh,
// as the second signal ends it.
TEST_F(HandOverTest, TwoSignalsBackToBackStillNameTheItemsHandedOver) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const QString waiting = dir_.qpath() + "/waiting.jpg";
  ASSERT_TRUE(QFile::copy(dir_.qpath() + "/small.jpg", waiting));
  EXPECT_EXIT(
      {
        InstanceChannel channel(dir_.qpath() + "/socket");
        Lifted(channel);
        std::thread secondStart;
        QTimer::singleShot(0, [&] {
          HoldStartTimer();
          secondStart = std::thread([&] { HandOver(channel, {waiting}); });
        });
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
          if (MainWin().JobList.DateiPfadListeArray != QStringList{waiting} || MainWin().JobIntake().Busy()) return;
          poll.stop();
          ::raise(SIGHUP);
          ::raise(SIGTERM);
        });
        poll.start(20);
        RunPelbrix({}, &channel);
        ::_exit(1);  // not reached
      },
      testing::ExitedWithCode(EndSignals::ExitStatus(SIGTERM)),
      "ended by a signal before a job had done these items, which other starts handed over:\n.*/waiting\\.jpg\n");
}

// Quitting by any road before the start timer's job: the images named at launch and those a later
// start handed over meanwhile are left undone, so the status is 1 and the handed ones are named on
// standard error, as a signal names them (the user named the others). With nothing waiting, 0. So
// also once the job's folder question was cancelled: it let the images go with the batch, but
// those handed over are named and the status is 1; those named at launch alone leave it 0. Items
// whose start has heard that they were taken but not yet said so (held there by the test) wait
// too.
TEST_F(HandOverTest, QuittingBeforeTheStartTimersJobSaysWhatWasLeftUndone) {
  const QString launched = dir_.qpath() + "/a.jpg";
  const QString handed = dir_.qpath() + "/b.jpg";
  for (const QString& path : {launched, handed}) ASSERT_TRUE(QFile::copy(dir_.qpath() + "/small.jpg", path));
  struct Case {
    const char* what;
    QStringList atLaunch;
    QStringList handedOver;
    int status;
    bool folderQuestionCancelled = false;
    bool startHeldBeforeItsWord = false;
  };
  const Case cases[] = {
      {"named at launch, and handed over", {launched}, {handed}, kImagesLeftWaiting},
      {"named at launch", {launched}, {}, kImagesLeftWaiting},
      {"nothing", {}, {}, 0},
      {"handed over, the job's folder question cancelled", {}, {handed}, kImagesLeftWaiting, true},
      {"named at launch, the job's folder question cancelled", {launched}, {}, 0, true},
      {"handed over, their start not yet saying that it heard so", {}, {handed}, kImagesLeftWaiting, false, true},
  };
  for (const testsupport::QuitRoad& road : testsupport::QuitRoads()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(road.what) + ", images waiting: " + c.what);
      InstanceChannel channel(dir_.qpath() + "/socket");
      Lifted(channel);
      std::thread secondStart;
      // With "add to the batch" off, the factory value, the images handed over replace those waiting.
      const QStringList waiting = c.handedOver.isEmpty() ? c.atLaunch : c.handedOver;
      ScriptedDialogs dialogs;
      if (c.folderQuestionCancelled) dialogs.ChooseFolder("");
      // A held start is held once it has its answer, until the program has ended; the quit comes
      // as it is answered.
      std::promise<void> programEnded;
      std::shared_future<void> ended = programEnded.get_future().share();
      if (c.startHeldBeforeItsWord) {
        InstanceChannel::AtAnswerStep = [&road](InstanceChannel::AnswerStep step) {
          if (step == InstanceChannel::AnswerStep::Sent) QTimer::singleShot(0, road.take);
        };
      }
      QTimer::singleShot(0, [&] {
        MainWinClass& window = MainWin();
        window.UseTarget = !c.folderQuestionCancelled;
        window.DefaultTargetFolder = c.folderQuestionCancelled ? QString() : Target();
        HoldStartTimer();
        if (c.startHeldBeforeItsWord) {
          secondStart = std::thread([&] {
            testsupport::StartByHand start(channel.Name(), c.handedOver);
            EXPECT_EQ(start.Answer(), instancemessage::Answer::Taken());
            ended.wait();
            start.SayHeard();
          });
        } else if (!c.handedOver.isEmpty()) {
          secondStart = std::thread([&] { EXPECT_EQ(HandOver(channel, c.handedOver).result, Result::Taken); });
        }
      });
      // Once the images are in the job list (and the job that asked for a folder has ended), the
      // quit comes, as a person's does, from the event loop.
      QTimer poll;
      bool timerFired = false;
      QObject::connect(&poll, &QTimer::timeout, [&] {
        if (c.startHeldBeforeItsWord) return poll.stop();
        // Never a window made anew: one made after the quit closed this run's would outlive it.
        if (!WindowInstance<MainWinClass>::Existing()) return;
        MainWinClass& window = MainWin();
        if (!timerFired && c.folderQuestionCancelled) {
          if (window.JobList.DateiPfadListeArray != waiting || window.JobIntake().Busy()) return;
          timerFired = true;
          return FireStartTimer();
        }
        if (c.folderQuestionCancelled ? window.JobsStarted() != 1 || window.JobRunning()
                                      : window.JobList.DateiPfadListeArray != waiting || window.JobIntake().Busy())
          return;
        poll.stop();
        QTimer::singleShot(0, road.take);
      });
      poll.start(20);
      const auto [status, said] = RunWatched(c.atLaunch, channel);
      InstanceChannel::AtAnswerStep = nullptr;
      programEnded.set_value();
      if (secondStart.joinable()) secondStart.join();
      EXPECT_EQ(status, c.status);
      EXPECT_EQ(dialogs.Pending(), 0);
      EXPECT_EQ(said.count("before a job had done"), c.handedOver.isEmpty() ? 0 : 1) << said.toStdString();
      if (!c.handedOver.isEmpty()) {
        EXPECT_TRUE(said.contains(handovertexts::UndoneHandedItems(handovertexts::Ending::Quit, c.handedOver)))
            << said.toStdString();
      }
      EXPECT_TRUE(QDir(Target()).isEmpty());
    }
  }
}
