// How a job run from the main window ends for the program: the exit status after "quit after
// job", and a failed store of the last number told once.
#include "ui/main/MainWinJobFixture.h"

#include <QFile>

using namespace mainwintest;

class MainWinJobEndTest : public MainWinJobFixture {};

// For unattended runs: a job that did every image quits with 0, one that did not with 1, also
// where a job before it in the run ended early. Without "quit after job" the window's close after
// the job says the same. A job that could not begin for its watermark picture did none of its
// images: 1; one whose folder question was cancelled let them go at the user's word: 0. Neither
// quits the program by itself.
TEST_F(MainWinJobEndTest, TheExitStatusSaysWhetherEveryJobDidEveryImage) {
  struct Case {
    const char* label;
    const char* press;  // the message's button, or nullptr
    const char* message;
    int status;
  };
  for (const bool quitAfterJob : {true, false}) {
    for (const Case c : {Case{"every image done", nullptr, "", 0},
                         Case{"unreadable image", "OK", "There is a problem with some images.", 1},
                         Case{"missing target folder", "OK", "does not exist", 1},
                         Case{"overwrite cancelled", "Cancel", "''a_s.jpg''", 1},
                         Case{"failed write", "OK", "could not be written", 1},
                         Case{"unreadable image, then a job that did every image", "OK",
                              "There is a problem with some images.", 1},
                         Case{"watermark picture missing", "OK", "The photo for the image watermark does not exist.", 1},
                         Case{"folder question cancelled", nullptr, "", 0}}) {
      const QString label = c.label;
      const bool twoJobs = label.contains("then");
      const bool begins = label != "folder question cancelled" && label != "watermark picture missing";
      SCOPED_TRACE(std::string(c.label) + (quitAfterJob ? ", quit after job" : ", closed after it"));
      MainWinClass& window = OpenWithJobPreset({{"QuitAfterJob", quitAfterJob && !twoJobs ? "True" : "False"}});
      ScriptedDialogs dialogs;
      QString source = Source("a.jpg");
      testsupport::WriteJpeg(source, testsupport::QuadrantImage(64, 48));
      if (label.startsWith("unreadable image")) WriteBytes(source, "not an image");
      if (label == "missing target folder") window.DefaultTargetFolder = Prefs("gone");
      if (label == "overwrite cancelled") WriteBytes(Target() + "a_s.jpg", "old");
      if (label == "failed write") {
        QDir().mkpath(Target() + "a_s.jpg");  // a folder where the file goes
        dialogs.Press("Yes", "''a_s.jpg''");
      }
      if (c.press) dialogs.Press(c.press, c.message);
      if (label == "folder question cancelled") {
        window.UseTarget = false;
        dialogs.ChooseFolder("");
      }
      if (label == "watermark picture missing") {
        window.WMimgStatus = true;
        window.WMimgPath = Prefs("gone.png");
      }

      window.Event_DropObject({source});
      window.ResizeButton->Push();
      ASSERT_TRUE(JobOver(window));
      if (twoJobs) {
        const QString good = Source("b.jpg");
        testsupport::WriteJpeg(good, testsupport::QuadrantImage(64, 48));
        window.QuitAfterJob = quitAfterJob;
        window.Event_DropObject({good});
        window.ResizeButton->Push();
        ASSERT_TRUE(JobOver(window));
        EXPECT_TRUE(QFile::exists(Target() + "b_s.jpg"));
      }
      EXPECT_EQ(app_->IsQuitting(), quitAfterJob && begins);
      if (!app_->IsQuitting()) window.TopLevel()->close();

      EXPECT_EQ(dialogs.Pending(), 0);
      EXPECT_TRUE(app_->IsQuitting());
      EXPECT_EQ(app_->ExitCode(), c.status);
      QDir(Target()).removeRecursively();
      QDir().mkpath(Target());
      Restart();
    }
  }
}

// Drops and documents that come in during a job that quits the program are all resized first,
// in one more job (the later not replacing the earlier); the exit status covers that job too.
TEST_F(MainWinJobEndTest, AJobThatQuitsResizesWhatCameInMeanwhileFirst) {
  for (const bool unreadable : {false, true}) {
    SCOPED_TRACE(unreadable ? "the opened document unreadable" : "every image readable");
    MainWinClass& window = OpenWithJobPreset({{"QuitAfterJob", "True"}});
    window.Timer1.SetMode(Timer::ModeOff);
    ScriptedDialogs dialogs;
    if (unreadable) dialogs.Press("OK", "There is a problem with some images.");
    window.Event_DropObject(MakeImages(6, "first"));
    window.ResizeButton->Push();
    ASSERT_TRUE(WaitUntil([&] { return !window.PrefButton->Enabled(); }));
    window.Event_DropObject(MakeImages(2, "later"));
    const QStringList opened = MakeImages(1, "opened");  // taken last, by name
    if (unreadable) WriteBytes(opened[0], "not an image");
    app_->Event_OpenDocuments(opened);
    ASSERT_TRUE(WaitUntil([&] { return app_->IsQuitting(); }));

    EXPECT_EQ(dialogs.Pending(), 0);
    EXPECT_EQ(Written(), unreadable ? 8 : 9);
    EXPECT_EQ(app_->ExitCode(), unreadable ? 1 : 0);
    QDir(Target()).removeRecursively();
    QDir().mkpath(Target());
    Restart();
  }
}

// The number the job stores at its end cannot be written (here the preset's file has become a
// folder; a full disk fails alike): the user is told once, not again when the window closes and
// stores the same number.
TEST_F(MainWinJobEndTest, AFailedStoreOfTheLastNumberIsReportedOnce) {
  MainWinClass& window = OpenWithJobPreset({{"RenameMenuIDX", "0"}});
  ScriptedDialogs dialogs;
  const QString preset = PresetPath("Job");
  ASSERT_TRUE(QFile::remove(preset));
  ASSERT_TRUE(QDir().mkpath(preset));
  dialogs.Press("OK", "The Preset could not be updated:");

  window.Event_DropObject(MakeImages(1));
  window.ResizeButton->Push();
  ASSERT_TRUE(JobOver(window));
  window.Close();

  EXPECT_EQ(dialogs.Pending(), 0);
  EXPECT_EQ(dialogs.Messages().filter("could not be updated").size(), 1) << dialogs.Messages().join("\n").toStdString();
}
