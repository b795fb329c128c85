// Starting and stopping the job from the main window: the Resize button and its guards, the
// start timer, the stop keys, Command-Backspace, and drops that arrive while a job runs.
#include "app/FileTypes.h"
#include "support/DragAndDrop.h"
#include "ui/main/AboutPelbrix.h"
#include "ui/main/MainWinJobFixture.h"
#include "ui/prefs/PrefWin.h"

#include <QApplication>
#include <QDir>
#include <functional>

using namespace mainwintest;

// These tests load the main window through drops, opened documents, keys, menu items and button
// pushes, then check the job through the jobs-started count, the files written and what is left in
// the list. Most open the window with the "Job" preset, drop small images and push Resize. The
// push returns while the job is still running, so files are counted only after JobOver. A disabled
// Preferences button serves as the sign that the job has taken its first turn. A test that needs a
// second window calls Restart first, since window and program state would otherwise carry over.
class MainWinJobTest : public MainWinJobFixture {};

// A drag of anything but folders and images is refused, so it cannot throw a batch away.
TEST_F(MainWinJobTest, OnlyDragsOfImagesOrFoldersAreTakenIn) {
  FileTypes::_Initialize();
  MainWinClass& window = OpenWithJobPreset();
  const QStringList images = MakeImages(2);
  ASSERT_TRUE(testsupport::DragAndDrop(window.TopLevel(), images));
  ASSERT_EQ(window.JobList.AnzahlDatei(), 2);

  QFile notes(Source("notes.txt"));
  ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
  EXPECT_FALSE(testsupport::DragAndDrop(window.TopLevel(), {notes.fileName()}));
  EXPECT_EQ(window.JobList.AnzahlDatei(), 2);
  EXPECT_TRUE(window.ResizeButton->Enabled());

  // An image in capitals, and a folder: taken. The text file dropped beside the image is named in
  // a message; the one inside the folder is passed over without a word.
  const QString upper = Source("UPPER.JPG");
  QFile::copy(images[0], upper);
  ScriptedDialogs dialogs;
  dialogs.Press("OK", notes.fileName() + ": not a JPEG, PNG, TIFF or PSD file name");
  EXPECT_TRUE(testsupport::DragAndDrop(window.TopLevel(), {notes.fileName(), upper}));
  // Down from 2 to 1: without "Add to Batch" a drop replaces the batch, and the refused text file
  // does not count.
  EXPECT_EQ(window.JobList.AnzahlDatei(), 1);
  EXPECT_TRUE(testsupport::DragAndDrop(window.TopLevel(), {Source()}));
  // The source folder now holds img00.jpg, img01.jpg, UPPER.JPG and notes.txt, which makes three
  // images.
  EXPECT_EQ(window.JobList.AnzahlDatei(), 3);
  EXPECT_EQ(dialogs.Log().size(), 1u);
}

TEST_F(MainWinJobTest, ResizeStaysDisabledUntilImagesArrive) {
  MainWinClass& window = OpenWithJobPreset();
  EXPECT_FALSE(window.ResizeButton->Enabled());
  window.Event_DropObject(MakeImages(2));
  EXPECT_EQ(window.JobList.AnzahlDatei(), 2);
  // The program's own count has to agree with the window's list.
  EXPECT_EQ(app_->AnzahlDatei(), 2);
  EXPECT_TRUE(window.ResizeButton->Enabled());
  EXPECT_EQ(window.JobMonitorFeld->Text(), "2 Images  loaded . . .");
}

TEST_F(MainWinJobTest, ResizeWithAnEmptyListDoesNothingAtAll) {
  MainWinClass& window = OpenMain();
  window.UseTarget = true;
  // This text names no folder. With UseTarget on, a press that got as far as the folder check
  // would report it and switch UseTarget off, so the flag still being on at the end shows that the
  // empty list stopped all three routes earlier.
  window.DefaultTargetFolder = "FOLDER does NOT exist!\nPlease set a NEW Default Folder!";
  window.ResizeButton->Push();                            // the button
  SendKey(window, Qt::Key_R, Qt::ControlModifier, "r");   // Command-R
  Menu().Choose("ResizeMenu");                            // the menu
  EXPECT_EQ(window.JobsStarted(), 0);
  EXPECT_TRUE(window.UseTarget);
}

TEST_F(MainWinJobTest, ResizeWritesEveryImageAndLeavesTheWindowReady) {
  MainWinClass& window = OpenWithJobPreset();
  window.Event_DropObject(MakeImages(3));
  window.ResizeButton->Push();
  ASSERT_TRUE(JobOver(window));
  EXPECT_EQ(window.JobsStarted(), 1);
  EXPECT_EQ(Written(), 3);
  // The job uses up its list, which is why Resize is disabled again below while Preferences and
  // the preset menu come back.
  EXPECT_EQ(window.JobList.AnzahlDatei(), 0);
  EXPECT_EQ(window.JobMonitorFeld->Text(), "R e a d y");
  EXPECT_TRUE(window.PrefButton->Enabled());
  EXPECT_TRUE(window.PresetMenu->Enabled());
  EXPECT_FALSE(window.ResizeButton->Enabled());
}

TEST_F(MainWinJobTest, AFolderPathThatNamesNoItemIsReportedAndTheJobAsksForOne) {
  MainWinClass& window = OpenWithJobPreset();
  // The notice older versions kept in place of the path; a folder gone since the preset was saved,
  // which the preset loads with UseTarget off.
  for (const QString& gone : {QString("FOLDER does NOT exist!\nPlease set a NEW Default Folder!"), Prefs("gone")}) {
    SCOPED_TRACE(gone.toStdString());
    // On for the notice, off for the vanished folder: the report and the folder question must come
    // in both cases.
    window.UseTarget = gone != Prefs("gone");
    // Each pass has its own stem, so the second writes b00_s.jpg and b01_s.jpg beside the first
    // pass's files and raises no overwrite question.
    window.Event_DropObject(MakeImages(2, gone == Prefs("gone") ? "b" : "a"));
    window.DefaultTargetFolder = gone;
    ScriptedDialogs dialogs;
    // Both answers are queued before the push, in the order the window asks: first the report,
    // then the choice of a folder.
    dialogs.Press("OK", "The Default Folder does not exist.");
    dialogs.ChooseFolder(Target());
    window.ResizeButton->Push();
    // Read before the job is waited for: the push itself does the folder check and turns the flag
    // off.
    EXPECT_FALSE(window.UseTarget);
    ASSERT_TRUE(JobOver(window));
    // The chosen folder becomes the new default. It is compared in the form AbsolutePath gives,
    // since Target() ends in a slash.
    EXPECT_EQ(window.DefaultTargetFolder, GetFolderItem(Target()).AbsolutePath());
  }
  EXPECT_EQ(Written(), 4);
}

TEST_F(MainWinJobTest, PressingResizeDuringAJobDoesNothing) {
  MainWinClass& window = OpenWithJobPreset();
  window.Event_DropObject(MakeImages(6));
  window.ResizeButton->Push();
  ASSERT_TRUE(window.JobRunning());
  ScriptedDialogs noDialogs;  // no folder check either
  // A bad path makes a press that slips past the guard visible: it would bring up the folder
  // report and clear UseTarget.
  window.DefaultTargetFolder = "not a path";
  window.ResizeButton->Push();
  SendKey(window, Qt::Key_R, Qt::ControlModifier, "r");
  Menu().Choose("ResizeMenu");
  // Put back before waiting, so the running job has a valid folder whenever it may read the field.
  window.DefaultTargetFolder = Target();
  EXPECT_EQ(window.JobsStarted(), 1);
  EXPECT_TRUE(window.UseTarget);
  ASSERT_TRUE(JobOver(window));
  EXPECT_EQ(Written(), 6);
}

// Whatever was opened and closed before the job, Esc typed during it reaches the window.
TEST_F(MainWinJobTest, EscDuringAJobAsksAndStopsOnNo) {
  // A way the window may have been used before the job; the step runs after the drop and before
  // Resize is pushed.
  struct Before {
    const char* what;
    std::function<void(MainWinClass&)> step;
  };
  const Before befores[] = {
      {"nothing", [](MainWinClass&) {}},
      {"the File menu, opened with a click and closed with Esc",
       [](MainWinClass& window) {
         ClickMenuTitle(window, "&File");
         TypeKey(window, Qt::Key_Escape);
       }},
      {"the File menu, opened with Alt-F and closed with Esc",
       [](MainWinClass& window) {
         TypeKey(window, Qt::Key_F, Qt::AltModifier);
         // A failed ASSERT leaves only this lambda, not the test, so the loop still goes on to its
         // own checks.
         ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "the menu did not open";
         TypeKey(window, Qt::Key_Escape);
       }},
      {"the File menu, opened with Alt-F and left for Edit with Right, which was closed with Esc",
       [](MainWinClass& window) {
         TypeKey(window, Qt::Key_F, Qt::AltModifier);
         TypeKey(window, Qt::Key_Right);
         ASSERT_EQ(OpenMenuTitle(), "Edit");
         TypeKey(window, Qt::Key_Escape);
       }},
      {"the File menu, opened with a click and left for Edit with the pointer, which was closed with Esc",
       [](MainWinClass& window) {
         ClickMenuTitle(window, "&File");
         PointAtMenuTitle(window, "Edit");
         ASSERT_EQ(OpenMenuTitle(), "Edit");
         TypeKey(window, Qt::Key_Escape);
       }},
      {"the File menu, opened with a click and closed by a click in the window",
       [](MainWinClass& window) {
         ClickMenuTitle(window, "&File");
         ClickContent(window, QPoint(300, 5));
       }},
  };
  for (const Before& before : befores) {
    SCOPED_TRACE(before.what);
    Restart();
    // Emptied for each case, because Written() counts whatever files lie in the target folder.
    ASSERT_TRUE(QDir(Target()).removeRecursively() && QDir().mkpath(Target()));
    MainWinClass& window = OpenWithJobPreset();
    window.Event_DropObject(MakeImages(20));
    before.step(window);
    // A menu still open would take the Esc meant for the window.
    ASSERT_EQ(QApplication::activePopupWidget(), nullptr);
    ScriptedDialogs dialogs;
    dialogs.Press("No", kStopQuestion);
    // Set up before the push so that the first image cannot slip by. Its destructor clears the
    // hook at the end of the pass, after the job is over.
    FirstImageHold hold;
    window.ResizeButton->Push();
    // From here one image is done and the job stands still, so the Esc below falls inside the job
    // on any machine.
    ASSERT_TRUE(WaitUntil([&] { return hold.Reached(); }));
    TypeKey(window, Qt::Key_Escape);
    // The job can act on the stop only once it is let go.
    hold.Release(window.ResizeButtonThread);
    ASSERT_TRUE(JobOver(window));
    EXPECT_EQ(dialogs.Messages().size(), 1);
    EXPECT_GE(Written(), 1);
    // The image held on is written, but answering No keeps the job from reaching all 20.
    EXPECT_LT(Written(), 20);
    EXPECT_EQ(window.JobList.AnzahlDatei(), 0);
    EXPECT_EQ(window.JobMonitorFeld->Text(), "R e a d y");
  }
}

TEST_F(MainWinJobTest, AFullStopAsksTooAndYesGoesOn) {
  MainWinClass& window = OpenWithJobPreset();
  window.Event_DropObject(MakeImages(8));
  ScriptedDialogs dialogs;
  dialogs.Press("Yes", kStopQuestion);
  window.ResizeButton->Push();
  // Waits for the job's first turn, because a stop asked for before the job begins is dropped, as
  // the next test shows.
  ASSERT_TRUE(WaitUntil([&] { return !window.PrefButton->Enabled(); }));
  SendKey(window, Qt::Key_Period, Qt::NoModifier, ".");
  ASSERT_TRUE(JobOver(window));
  EXPECT_EQ(dialogs.Messages().size(), 1);
  EXPECT_EQ(Written(), 8);
}

TEST_F(MainWinJobTest, AStopAskedForBeforeTheJobDoesNotStopIt) {
  MainWinClass& window = OpenWithJobPreset();
  window.Event_DropObject(MakeImages(3));
  SendKey(window, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
  // Esc sets the flag even with no job running. All three images being written without a question
  // shows that starting a job discards it.
  EXPECT_TRUE(window.ResizeButtonThread.StopResizing);
  ScriptedDialogs noQuestion;
  window.ResizeButton->Push();
  ASSERT_TRUE(JobOver(window));
  EXPECT_EQ(Written(), 3);
}

TEST_F(MainWinJobTest, CommandBackspaceEmptiesOnlyACollectedBatch) {
  const auto commandBackspace = [](MainWinClass& window) {
    SendKey(window, Qt::Key_Backspace, Qt::ControlModifier, QString(QChar(8)));
  };
  {  // Without "Add to Batch": nothing.
    MainWinClass& window = OpenWithJobPreset();
    window.Event_DropObject(MakeImages(2, "a"));
    commandBackspace(window);
    EXPECT_EQ(window.JobList.AnzahlDatei(), 2);
  }
  Restart();
  // With AddFiles on, drops add up instead of replacing each other: 2 + 1 = 3.
  MainWinClass& window = OpenWithJobPreset({{"AddFiles", "True"}});
  window.Event_DropObject(MakeImages(2, "b"));
  window.Event_DropObject(MakeImages(1, "c"));
  ASSERT_EQ(window.JobList.AnzahlDatei(), 3);
  // During a job: nothing, also before the job has taken its first turn.
  window.ResizeButton->Push();
  // The job has been started but may not have had its first turn, so the guard cannot rest on the
  // disabled Preferences button alone.
  commandBackspace(window);
  EXPECT_EQ(window.JobList.AnzahlDatei(), 3);
  ASSERT_TRUE(WaitUntil([&] { return !window.PrefButton->Enabled(); }));
  commandBackspace(window);
  ASSERT_TRUE(JobOver(window));
  EXPECT_EQ(Written(), 3);
  // A new batch, not processed: emptied.
  window.Event_DropObject(MakeImages(2, "d"));
  ASSERT_TRUE(window.ResizeButton->Enabled());
  // Overwrites the caption so that "R e a d y" below can only come from the emptying.
  window.JobMonitorFeld->SetText("something else");
  commandBackspace(window);
  EXPECT_EQ(window.JobList.AnzahlDatei(), 0);
  EXPECT_EQ(window.JobMonitorFeld->Text(), "R e a d y");
  EXPECT_FALSE(window.ResizeButton->Enabled());
}

TEST_F(MainWinJobTest, DropsDuringAJobAreTakenInWhenItEnds) {
  MainWinClass& window = OpenWithJobPreset();
  window.Timer1.SetMode(Timer::ModeOff);  // as after its one shot: the opened document starts nothing
  window.Event_DropObject(MakeImages(6, "first"));
  window.ResizeButton->Push();
  ASSERT_TRUE(WaitUntil([&] { return !window.PrefButton->Enabled(); }));
  window.Event_DropObject(MakeImages(2, "later"));
  app_->Event_OpenDocuments(MakeImages(1, "opened"));
  ASSERT_TRUE(JobOver(window));
  // Only the first six: what arrives during the job waits and is not added to the running list.
  EXPECT_EQ(Written(), 6);
  // The waiting items are taken in after the job's end, so the list needs a further wait: two
  // dropped images, then the one document in their place.
  ASSERT_TRUE(WaitUntil([&] { return window.JobList.AnzahlDatei() == 1; }, 3000));
  // The later drop replaced by the later document (no "Add to Batch"), in arrival order.
  EXPECT_EQ(window.JobList.DateiNameListeArray.value(0), "opened00.jpg");
  EXPECT_TRUE(window.ResizeButton->Enabled());
}

TEST_F(MainWinJobTest, TheStartTimerPressesResizeOnceForDocumentsOpenedAtLaunch) {
  MainWinClass& window = OpenWithJobPreset();
  app_->Event_OpenDocuments(MakeImages(2, "launch"));
  EXPECT_EQ(app_->DragDropAppQuit(), 2);
  // The start timer fires once after 2000 ms, so the limit of 5000 leaves room for a slow machine.
  ASSERT_TRUE(WaitUntil([&] { return window.JobsStarted() == 1; }, 5000));
  ASSERT_TRUE(JobOver(window));
  EXPECT_EQ(Written(), 2);
  // Documents opened later only join the list.
  app_->Event_OpenDocuments(MakeImages(1, "later"));
  // Longer than the timer's 2000 ms, so a second firing would show up as a second job.
  WaitFor(2300);
  EXPECT_EQ(window.JobsStarted(), 1);
  EXPECT_EQ(window.JobList.AnzahlDatei(), 1);
  EXPECT_TRUE(window.ResizeButton->Enabled());
}

// A long list opened at launch may still be taken in when the timer fires: the job starts once
// it is in.
TEST_F(MainWinJobTest, TheStartTimerWaitsForDocumentsStillBeingTakenIn) {
  MainWinClass& window = OpenWithJobPreset();
  // The window's own timer is switched off, leaving the call below as the only one.
  window.Timer1.SetMode(Timer::ModeOff);
  window.JobIntake().SetYieldIntervalMs(0);  // the timer's turn comes between two documents
  // Queued before the documents are opened, so it runs at the first yield, when the list is not
  // yet complete. It fires once, so the start has to be remembered until the intake is done.
  QTimer::singleShot(0, [&] { window.Timer1_Action(); });
  app_->Event_OpenDocuments(MakeImages(2, "launch"));
  ASSERT_TRUE(WaitUntil([&] { return window.JobsStarted() == 1; }, 5000));
  ASSERT_TRUE(JobOver(window));
  // Both documents are written, not just the one taken in before the timer's turn.
  EXPECT_EQ(Written(), 2);
}

TEST_F(MainWinJobTest, TheStartTimerDoesNothingWithoutDocuments) {
  MainWinClass& window = OpenWithJobPreset();
  window.Event_DropObject(MakeImages(2));  // a drop is not a document opened through the program
  // Outlasts the timer's 2000 ms, so it has fired by now and found no opened documents.
  WaitFor(2300);
  EXPECT_EQ(window.JobsStarted(), 0);
  EXPECT_EQ(window.JobList.AnzahlDatei(), 2);
}

TEST_F(MainWinJobTest, ThePreferencesItemFollowsThePreferencesButton) {
  MainWinClass& window = OpenWithJobPreset();
  window.Event_DropObject(MakeImages(6));
  window.ResizeButton->Push();
  ASSERT_TRUE(WaitUntil([&] { return !window.PrefButton->Enabled(); }));
  // Item states are brought up to date by this call, so it is repeated after the job before
  // looking again.
  Menu().UpdateEnabling();
  EXPECT_FALSE(window.PreferencesMenu()->Enabled());
  // The Resize item stays enabled during a job; choosing it then simply starts nothing.
  EXPECT_TRUE(window.ResizeMenu()->Enabled());
  EXPECT_TRUE(window.AboutPelbrixMenu()->Enabled());
  EXPECT_TRUE(window.FileQuit()->Enabled());
  // Choose returns false for a disabled item and does not run it, so no Preferences window exists
  // afterwards.
  EXPECT_FALSE(Menu().Choose("PreferencesMenu"));
  EXPECT_EQ(WindowInstance<PrefWinClass>::Existing(), nullptr);
  ASSERT_TRUE(JobOver(window));
  Menu().UpdateEnabling();
  EXPECT_TRUE(window.PreferencesMenu()->Enabled());
}

TEST_F(MainWinJobTest, AboutTwiceLeavesOneAboutWindow) {
  OpenMain();
  EXPECT_TRUE(Menu().Choose("AboutPelbrixMenu"));
  AboutPelbrixClass* first = WindowInstance<AboutPelbrixClass>::Existing();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->Visible());
  EXPECT_TRUE(Menu().Choose("AboutPelbrixMenu"));
  EXPECT_EQ(WindowInstance<AboutPelbrixClass>::Existing(), first);
  int about = 0;
  // Counted over all open windows, because Existing() gives back one instance and would not reveal
  // a second.
  for (Window* window : Window::OpenWindows()) about += dynamic_cast<AboutPelbrixClass*>(window) ? 1 : 0;
  EXPECT_EQ(about, 1);
}

TEST_F(MainWinJobTest, CommandWClosesTheMainWindowAndQuits) {
  MainWinClass& window = OpenMain();
  SendKey(window, Qt::Key_W, Qt::ControlModifier, "w");
  EXPECT_TRUE(window.IsClosed());
  // Closing the main window with no job running ends the program as well.
  EXPECT_TRUE(app_->IsQuitting());
}
