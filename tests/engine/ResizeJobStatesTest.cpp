// What the window is told while a question holds the job: the controls a job locks, the progress
// text, and which indicator is lit at each of the job's questions.
#include "JobFixture.h"

#include <QTimer>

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
    // The destination box names the file asked about, and shows no size for it, neither the
    // previous image's nor any after the cancel.
    ScriptedDialogs dialogs;
    mainwintest::WriteBytes(TargetPath("02.jpg"), "old");
    const auto fileSize = [&] { return Label(jobtexts::Box::Destination, jobtexts::BoxLabel::FileSize); };
    dialogs.Then([&] {
           expectLocked("Image 2 of 3");
           expectLit(idle, idle, active);
           EXPECT_EQ(Label(jobtexts::Box::Destination, jobtexts::BoxLabel::Name), "02.jpg");
           EXPECT_EQ(fileSize(), "");
         })
        .Press("Cancel", "''02.jpg''");
    DropAndResize({SourceJpeg("a.jpg", 160, 120), SourceJpeg("b.jpg", 160, 120),
                   SourceJpeg("c.jpg", 160, 120)});
    EXPECT_EQ(dialogs.Pending(), 0);
    ASSERT_EQ(Rows().size(), 1);
    EXPECT_NE(Rows()[0], "01.jpg | ") << "the first image's size was shown";
    EXPECT_EQ(fileSize(), "");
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
    // The stop question comes at the loop head: the window still shows the image just done, every
    // indicator idle.
    ScriptedDialogs dialogs;
    w.DefaultTargetFolder = work_.qpath() + "/stop";
    QDir().mkpath(w.DefaultTargetFolder);
    Host().onUpdate = [&](const QString&) { Host().stopRequested = true; };
    dialogs.Then([&] {
           expectLocked("Image 1 of 3");
           expectLit(idle, idle, idle);
           EXPECT_EQ(Label(jobtexts::Box::Source, jobtexts::BoxLabel::Name), "e.jpg");
         })
        .Press("No", "Do you want to continue with the Resizing process?");
    DropAndResize({SourceJpeg("e.jpg", 160, 120), SourceJpeg("f.jpg", 160, 120),
                   SourceJpeg("g.jpg", 160, 120)});
    EXPECT_EQ(dialogs.Pending(), 0);
    ExpectEndedThroughEndJob();
  }
}

// Esc while the job waits for an image it already shows: that image is finished first, and the
// question comes before the next one, with the window showing the last image done; after "No" it
// still does.
TEST_F(ResizeJobStatesTest, AStopWhileAnImageIsAwaitedIsAskedAfterItWithTheWindowOnIt) {
  ScriptedDialogs dialogs;
  // One worker: the job is at the second image while the worker still draws it, the largest.
  Host().workers = 1;
  const QStringList sources = {SourceJpeg("a.jpg", 320, 240), SourceJpeg("b.jpg", 4000, 3000),
                               SourceJpeg("c.jpg", 320, 240), SourceJpeg("d.jpg", 320, 240)};
  bool requested = false, requestedWhileWaiting = false;
  QTimer sampler;
  sampler.setTimerType(Qt::PreciseTimer);
  QObject::connect(&sampler, &QTimer::timeout, [&] {
    if (requested || Host().statusText != "Image 2 of 4") return;
    requested = Host().stopRequested = true;
    requestedWhileWaiting = Host().Lamp(engine::Indicator::Reading) == RGB(220, 80, 0) ||
                            Host().Lamp(engine::Indicator::Resizing) == RGB(220, 80, 0);
  });
  auto expectLastDone = [&] {
    EXPECT_EQ(Host().statusText, "Image 2 of 4");
    EXPECT_EQ(Rows().size(), 2);
    EXPECT_EQ(TargetFiles().size(), 2u);
    EXPECT_EQ(Label(jobtexts::Box::Source, jobtexts::BoxLabel::Name), "b.jpg");
    EXPECT_EQ(Label(jobtexts::Box::Destination, jobtexts::BoxLabel::Name), "02.jpg");
    ExpectIndicatorsIdle();
  };
  dialogs.Then(expectLastDone).Press("No", "Do you want to continue with the Resizing process?");
  sampler.start(1);
  DropAndResize(sources);
  sampler.stop();
  EXPECT_EQ(dialogs.Pending(), 0);
  EXPECT_TRUE(requestedWhileWaiting) << "the stop came when the job was not waiting";
  EXPECT_EQ(Label(jobtexts::Box::Source, jobtexts::BoxLabel::Name), "b.jpg");
  EXPECT_EQ(Rows().size(), 2);
  ExpectEndedThroughEndJob();
}

// While the job waits for an image, the window names that image and lights its stage: whenever a
// lamp is lit, the progress text is the image after the last one listed, and all lamps are idle
// only for the turn between two images.
TEST_F(ResizeJobStatesTest, TheProgressTextNamesTheImageBeingWaitedFor) {
  ScriptedDialogs dialogs;
  QStringList sources;
  for (int i = 0; i < 4; ++i) sources << SourceJpeg(QString("big%1.jpg").arg(i), 2400, 1800);
  int samples = 0, lit = 0, idle = 0;
  QStringList wrong;
  QTimer sampler;
  sampler.setTimerType(Qt::PreciseTimer);
  QObject::connect(&sampler, &QTimer::timeout, [&] {
    ++samples;
    const bool anyLit = Host().Lamp(engine::Indicator::Reading) == RGB(220, 80, 0) ||
                        Host().Lamp(engine::Indicator::Resizing) == RGB(220, 80, 0);
    const bool writing = Host().Lamp(engine::Indicator::Writing) == RGB(220, 80, 0);
    if (!anyLit && !writing && Host().rows.size() < 4 && Host().statusText.startsWith("Image")) ++idle;
    if (!anyLit) return;
    ++lit;
    const QString expected = QString("Image %1 of 4").arg(Host().rows.size() + 1);
    if (Host().statusText != expected) wrong << Host().statusText + " (expected " + expected + ")";
  });
  sampler.start(1);
  DropAndResize(sources);
  sampler.stop();
  EXPECT_EQ(Rows().size(), 4);
  EXPECT_GT(lit, 0) << "the job never waited with a lamp lit (" << samples << " samples)";
  EXPECT_TRUE(wrong.isEmpty()) << wrong.join("; ").toStdString();
  EXPECT_LE(idle, 4 + 2) << "the job waited with every lamp idle";
}
