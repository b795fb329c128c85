// Starts that bring no image (named on the command line, handed over by a later start, dropped):
// the status line says the folder holds none, Resize stays off, the start timer starts no job,
// and with "quit after job" the program stays, its message on the window. Files that are no image
// by their names are named in a message, and the quit then ends with status 1 (0 when every item
// was taken and only gave no image).
#include "app/App.h"
#include "app/StartUp.h"
#include "doubles/ScriptedDialogs.h"
#include "platform/process/InstanceChannel.h"
#include "support/DragAndDrop.h"
#include "support/EventWait.h"
#include "support/HostileInputs.h"
#include "support/ImageFixtures.h"
#include "support/TempDir.h"
#include "ui/main/MainWin.h"

#include <QDir>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

enum class Road { CommandLine, HandOver, Drop };

struct StartCase {
  const char* what;
  Road road;
  QStringList items;    // in the test's folder
  QStringList refused = {};  // those of them named in a message: files that are no image by their names
};
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.what; }

struct Seen {
  QString status;
  bool resizeEnabled = true;
  int listed = -1;
  int jobsStarted = -1;
  bool quitting = true;
};

class StartWithoutImages : public testing::TestWithParam<StartCase> {
protected:
  void SetUp() override {
    saved_ = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", (dir_.qpath() + "/prefs").toUtf8());
    QDir().mkpath(In("empty"));
    QDir().mkpath(In("nested/deeper"));
    QDir().mkpath(Target());
    testsupport::WriteJpeg(In("nested/deeper/a.jpg"), testsupport::QuadrantImage(16, 12));
    testsupport::WriteJpeg(In("jpeg.gif"), testsupport::QuadrantImage(16, 12));
    testsupport::WriteBytes(In("large.psb"), testsupport::PsbCountsMissing());
  }
  void TearDown() override { qputenv("XDG_CONFIG_HOME", saved_); }
  QString In(const QString& name) const { return dir_.qpath() + "/in/" + name; }
  QString Target() const { return dir_.qpath() + "/out"; }

  testsupport::TempDir dir_;
  QByteArray saved_;
};

TEST_P(StartWithoutImages, ShowNoImageAndStartNoJob) {
  const StartCase& c = GetParam();
  QStringList paths;
  for (const QString& item : c.items) paths << In(item);
  QList<UnopenableItem> refused;
  for (const QString& item : c.refused) refused.append({In(item), "not a JPEG, PNG, TIFF or PSD file name"});
  ScriptedDialogs dialogs;
  if (!refused.isEmpty()) dialogs.Press("OK");
  InstanceChannel channel(dir_.qpath() + "/socket");
  testsupport::Lifted(channel);
  std::thread secondStart;
  std::atomic<bool> handed = false, answered = c.road != Road::HandOver;
  Seen seen;
  QTimer::singleShot(0, [&] {
    MainWinClass& window = MainWin();
    window.UseTarget = true;
    window.DefaultTargetFolder = Target();
    window.QuitAfterJob = true;
    if (c.road == Road::HandOver)
      secondStart = std::thread([&] {
        InstanceChannel start(channel.Name());
        handed = testsupport::Lifted(start).HandToRunningInstance(paths, 20000).result ==
                 InstanceChannel::HandOver::Result::Taken;
        answered = true;
      });
    if (c.road == Road::Drop) testsupport::DragAndDrop(window.TopLevel(), paths);
  });
  // Once the start timer has fired, the start has been answered and the intake is done with what
  // came, in whichever order they came on a loaded machine.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    MainWinClass& window = MainWin();
    if (window.Timer1.Mode() != Timer::ModeOff || !answered || App().DocumentsOnTheirWay() ||
        window.JobIntake().Busy() || window.JobIntake().HeldDrops() > 0)
      return;
    poll.stop();
    testsupport::HandleWaitingEvents();
    seen = {window.JobMonitorFeld->Text(), window.ResizeButton->Enabled(), window.JobList.AnzahlDatei(),
            window.JobsStarted(), App().IsQuitting()};
    App().Quit();
  });
  poll.start(20);
  EXPECT_EQ(RunPelbrix(c.road == Road::CommandLine ? paths : QStringList(), &channel), refused.isEmpty() ? 0 : 1);
  if (secondStart.joinable()) secondStart.join();
  EXPECT_EQ(handed, c.road == Road::HandOver);
  EXPECT_EQ(dialogs.Messages(), refused.isEmpty() ? QStringList() : QStringList{UnopenableItemsMessage(refused)});
  EXPECT_EQ(seen.status, "Folder contains no Image.");
  EXPECT_FALSE(seen.resizeEnabled);
  EXPECT_EQ(seen.listed, 0);
  EXPECT_EQ(seen.jobsStarted, 0);
  EXPECT_FALSE(seen.quitting);
  EXPECT_TRUE(QDir(Target()).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Starts, StartWithoutImages,
    testing::Values(
        StartCase{"an empty folder named", Road::CommandLine, {"empty"}},
        StartCase{"a folder with images only in subfolders named", Road::CommandLine, {"nested"}},
        StartCase{"a PSB named", Road::CommandLine, {"large.psb"}, {"large.psb"}},
        StartCase{"a JPEG named .gif named", Road::CommandLine, {"jpeg.gif"}, {"jpeg.gif"}},
        StartCase{"all of them named", Road::CommandLine, {"empty", "nested", "large.psb", "jpeg.gif"},
                  {"large.psb", "jpeg.gif"}},
        StartCase{"an empty folder handed over", Road::HandOver, {"empty"}},
        StartCase{"a PSB and a JPEG named .gif handed over", Road::HandOver, {"large.psb", "jpeg.gif"},
                  {"large.psb", "jpeg.gif"}},
        StartCase{"a PSB dropped with the folder of subfolders", Road::Drop, {"large.psb", "nested"}, {"large.psb"}},
        StartCase{"a folder with images only in subfolders dropped", Road::Drop, {"nested"}},
        StartCase{"an empty folder dropped with the folder of subfolders", Road::Drop, {"empty", "nested"}}));

}  // namespace
