// Later starts hand long lists to the program while its job runs: each list is taken in from the
// event loop and held until the job has ended, the job writes every image, and a job that quits
// the program ends it cleanly with the lists still held.
#include "app/App.h"
#include "app/StartUp.h"
#include "doubles/ScriptedDialogs.h"
#include "platform/NativePath.h"
#include "platform/TextFile.h"
#include "platform/gui/InstanceChannel.h"
#include "support/HostileInputs.h"
#include "support/ImageFixtures.h"
#include "support/TempDir.h"
#include "ui/main/MainWin.h"

#include <QDir>
#include <QFile>
#include <QTimer>
#include <atomic>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kJobImages = 300;
constexpr int kHandedPaths = 1000;
constexpr int kHandOvers = 3;

// n names in folder for one image file: hard links, so that making them costs nothing.
QStringList LinksTo(const QString& file, const QString& folder, int n) {
  QDir().mkpath(folder);
  QStringList paths;
  for (int i = 0; i < n; ++i) {
    paths << QStringLiteral("%1/%2.jpg").arg(folder).arg(i, 4, 10, QChar('0'));
    EXPECT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(paths.back()).constData()), 0);
  }
  return paths;
}

struct Outcome {
  int exitCode = -1;
  int written = 0;
  int handedDuringJob = 0;  // hand-overs that ended while the job ran
  int listedAfterJob = -1;  // the job list once the job and the intake are done (no quit)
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
    handed_ = LinksTo(dir_.qpath() + "/small.jpg", dir_.qpath() + "/handed", kHandedPaths);
    QDir().mkpath(Target());
  }
  void TearDown() override { qputenv("XDG_CONFIG_HOME", saved_); }
  QString Target() const { return dir_.qpath() + "/out/"; }

  // Runs the program on the job images; while its job runs, later starts hand over their lists,
  // one after another.
  Outcome Run(bool quitAfterJob) {
    Outcome outcome;
    InstanceChannel channel(dir_.qpath() + "/socket");
    std::thread secondStart;
    std::atomic<bool> handing = false;
    std::atomic<bool> handed = false;
    int handOvers = 0;
    bool jobSeen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (App().IsQuitting()) return poll.stop();
      MainWinClass& window = MainWin();
      jobSeen = jobSeen || window.JobRunning();
      if (secondStart.joinable() && !handing) {
        secondStart.join();
        if (handed && window.JobRunning()) ++outcome.handedDuringJob;
      }
      if (window.JobRunning() && handOvers < kHandOvers && !secondStart.joinable()) {
        ++handOvers;
        handing = true;
        secondStart = std::thread([&] {
          handed = InstanceChannel(channel.Name()).HandToRunningInstance(handed_, 20000);
          handing = false;
        });
      }
      if (jobSeen && !window.JobRunning() && !secondStart.joinable() && !window.JobIntake().Busy() &&
          window.JobIntake().HeldDrops() == 0) {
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
      poll.start(20);
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { Application::Instance()->Quit(9); });
    watchdog.start(240000);
    outcome.exitCode = RunPelbrix(jobImages_, &channel);
    if (secondStart.joinable()) secondStart.join();
    outcome.written = QDir(Target()).entryList(QDir::Files).size();
    return outcome;
  }

  testsupport::TempDir dir_;
  QByteArray saved_;
  QStringList jobImages_;
  QStringList handed_;
};

}  // namespace

TEST_F(HandOverTest, ListsHandedOverDuringAJobWaitForItsEnd) {
  const Outcome outcome = Run(false);
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(outcome.written, kJobImages);
  EXPECT_EQ(outcome.handedDuringJob, kHandOvers) << "the job ended before the lists were handed over";
  EXPECT_EQ(outcome.listedAfterJob, kHandedPaths);
}

TEST_F(HandOverTest, AJobThatQuitsTheProgramLeavesTheHeldListsBehind) {
  const Outcome outcome = Run(true);
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(outcome.written, kJobImages);
  EXPECT_GE(outcome.handedDuringJob, 1) << "the job ended before a list was handed over";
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
  std::thread secondStart;
  std::atomic<bool> handed = false;
  QTimer::singleShot(0, [&] {
    MainWinClass& window = MainWin();
    window.UseTarget = true;
    window.DefaultTargetFolder = Target();
    window.QuitAfterJob = true;
    secondStart = std::thread([&] {
      handed = InstanceChannel(channel.Name()).HandToRunningInstance(DocumentArguments(2, argv), 20000);
    });
  });
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [] { Application::Instance()->Quit(9); });
  watchdog.start(60000);
  EXPECT_EQ(RunPelbrix({}, &channel), 0);
  secondStart.join();
  EXPECT_TRUE(handed);
  EXPECT_EQ(QDir(Target()).entryList(QDir::Files), QStringList({"01.jpg", "02.jpg", "03.jpg"}));
}
