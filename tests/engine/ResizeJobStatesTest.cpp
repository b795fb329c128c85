// What the window is told while a question holds the job: the controls a job locks, the progress
// text, and which indicator is lit at each of the job's questions.
#include "JobFixture.h"

using namespace jobtest;

class ResizeJobStatesTest : public JobTest {};

TEST_F(ResizeJobStatesTest, QuestionsFindTheWindowInTheStateOfTheirStage) {
  const Color active = RGB(220, 80, 0);
  const Color idle = RGB(214, 219, 191);
  CurrentSetting& w = Open();
  auto expectLit = [&](Color read, Color resize, Color write) {
    EXPECT_EQ(Host().Lamp(engine::Indicator::Reading), read);
    EXPECT_EQ(Host().Lamp(engine::Indicator::Resizing), resize);
    EXPECT_EQ(Host().Lamp(engine::Indicator::Writing), write);
  };
  auto expectLocked = [&](const QString& progress) {
    EXPECT_FALSE(Host().preferencesEnabled);
    EXPECT_EQ(Host().statusText, progress);
  };
  {
    // The overwrite question comes when the picture is done: only the Writing indicator is lit.
    ScriptedDialogs dialogs;
    mainwintest::WriteBytes(TargetPath("02.jpg"), "old");
    dialogs.Then([&] { expectLocked("Image 2 of 3"); expectLit(idle, idle, active); })
        .Press("Cancel", "''02.jpg''");
    DropAndResize({SourceJpeg("a.jpg", 160, 120), SourceJpeg("b.jpg", 160, 120),
                   SourceJpeg("c.jpg", 160, 120)});
    EXPECT_EQ(dialogs.Pending(), 0);
    ExpectEndedThroughEndJob();
  }
  {
    // An unreadable image is reported with the Reading indicator already idle.
    ScriptedDialogs dialogs;
    dialogs.Then([&] { expectLocked("Image 1 of 1"); expectLit(idle, idle, idle); })
        .Press("OK", "There is a problem with some images.");
    DropAndResize({SourceFile("bad.jpg", "not an image at all")});
    EXPECT_EQ(dialogs.Pending(), 0);
    ExpectEndedThroughEndJob();
  }
  {
    // A missing target folder is reported with the Writing indicator already idle.
    ScriptedDialogs dialogs;
    w.DefaultTargetFolder = work_.qpath() + "/gone";
    dialogs.Then([&] { expectLocked("Image 1 of 1"); expectLit(idle, idle, idle); })
        .Press("OK", "The \"Destination Folder\" does not exist.");
    DropAndResize({SourceJpeg("d.jpg", 160, 120)});
    EXPECT_EQ(dialogs.Pending(), 0);
    ExpectEndedThroughEndJob();
  }
  {
    // The stop question names the image it is asked before, every indicator idle.
    ScriptedDialogs dialogs;
    w.DefaultTargetFolder = work_.qpath() + "/stop";
    QDir().mkpath(w.DefaultTargetFolder);
    Host().onUpdate = [&](const QString&) { Host().stopRequested = true; };
    dialogs.Then([&] { expectLocked("Image 2 of 3"); expectLit(idle, idle, idle); })
        .Press("No", "Do you want to continue with the Resizing process?");
    DropAndResize({SourceJpeg("e.jpg", 160, 120), SourceJpeg("f.jpg", 160, 120),
                   SourceJpeg("g.jpg", 160, 120)});
    EXPECT_EQ(dialogs.Pending(), 0);
    ExpectEndedThroughEndJob();
  }
}
