// The main window's job controls: the Resize and Preferences buttons, the start timer, the key
// commands, the menu commands, and the roads by which images reach the job list.
#include "ui/main/MainWin.h"

#include "platform/Exceptions.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/Keyboard.h"
#include "settings/ApplyPreset.h"
#include "ui/main/PelbrixApp.h"
#include "ui/prefs/PrefWin.h"

#include <QScopedValueRollback>
#include <algorithm>
#include <utility>

namespace {
const QString kReadyText = QStringLiteral("R e a d y");
}

bool MainWinClass::JobRunning() const { return ResizeButtonThread.State() == Thread::Running; }

void MainWinClass::EndJobAtOnce() {
  if (!JobRunning()) return;
  // A job cut short stores no number of its own; every image it named is written.
  NameNrLast = NameNummer;
  ResizeButtonThread.Kill();
}

void MainWinClass::ResizeButton_Action() {
  if (JobRunning()) return;  // one job at a time: a press meanwhile does nothing at all
  // A list that is still being collected is finished first.
  intake_->RunWhenIdle([this] { StartJob(); });
}

void MainWinClass::StartJob() {
  if (JobRunning() || JobList.AnzahlDatei() == 0) return;
  // An empty path means no folder was chosen; the job asks for one. A path that gives no item is
  // reported, and so is a folder that is gone while the job is to ask anyway (a preset whose folder
  // is gone loads with UseTarget off); with UseTarget on, the job reports a gone folder itself.
  if (GetFolderItem(DefaultTargetFolder).IsNil() ? !DefaultTargetFolder.isEmpty()
                                                 : !UseTarget && NamesMissingItem(DefaultTargetFolder)) {
    UseTarget = false;
    DialogOwner owner(this);  // whichever window is in front when the start timer fires
    MsgBox(QStringLiteral("The Default Folder does not exist."));
  }
  try {
    ResizeButtonThread.Run();
  } catch (const ThreadAlreadyRunningException&) {
    return;
  }
  ++jobsStarted_;
  App().JobStarted();
}

void MainWinClass::PrefButton_Action() { PrefWin().Show(); }

void MainWinClass::Timer1_Action() {
  // Documents opened at launch are processed without a click; those still being taken in (a long
  // list takes longer than the timer waits), whose message about items that cannot be opened is
  // still up, or whose start has heard that they were taken but not yet said so, are opened at
  // launch too, and the job starts once they are in.
  if (App().DocumentsOnTheirWay() || openingDocuments_) {
    startAfterDocuments_ = true;
    return;
  }
  startTimerActed_ = true;
  if (App().DragDropAppQuit() != 0) ResizeButton->Push();
}

bool MainWinClass::ImagesWaiting() const { return JobList.AnzahlDatei() > 0 || DocumentsComing(); }

bool MainWinClass::StartJobWaiting() const {
  return !startTimerActed_ && jobsStarted_ == 0 && App().DragDropAppQuit() != 0 && ImagesWaiting();
}

bool MainWinClass::Event_KeyDown(const QString& key) {
  if (Keyboard::CommandKey()) {
    if (key.compare(u"r", Qt::CaseInsensitive) == 0) ResizeButton->Push();
    if (key.compare(u"w", Qt::CaseInsensitive) == 0) Close();
    // Only a batch collected with "Add to Batch" and not yet processed (no job running, none
    // finished since) is emptied. A job that was started but has not yet taken its first turn
    // has not disabled Preferences yet: it is asked for too.
    if (key == QString(QChar(8)) && AddFilesStatus && PrefButton->Enabled() && ResizeButton->Enabled() &&
        !JobRunning())
      EmptyBatch();
  }
  // The job asks at its next loop head, once the image under way is done.
  if ((key == QString(QChar(27)) || key == u".") && !UserCancelled()) ResizeButtonThread.StopResizing = true;
  return false;
}

void MainWinClass::EmptyBatch() {
  if (JobList.AnzahlDatei() > 0) App().ImagesLetGo();
  JobList.Clear();
  JobMonitorFeld->SetText(kReadyText);
  ResizeButton->SetEnabled(false);
}

void MainWinClass::Event_DropObject(const QStringList& paths) {
  App().TellUnopenable(UnopenableDocuments(paths));
  QList<FolderItem> items;
  for (const QString& path : paths) items << GetFolderItem(path);
  {
    InUse scanning(*this);
    intake_->Event_DropObject(items);
  }
  StartIfTheTimerWaited();
}

void MainWinClass::OpenDocuments(const QStringList& paths, ::Intake::Accept accept, ::Intake::Looked looked) {
  QList<FolderItem> documents;
  for (const QString& path : paths) documents << GetFolderItem(path);
  {
    InUse scanning(*this);
    const QScopedValueRollback opening(openingDocuments_, true);
    intake_->OpenDocuments(documents, std::move(accept), std::move(looked));
  }
  StartIfTheTimerWaited();
}

void MainWinClass::StartIfTheTimerWaited() {
  if (std::exchange(startAfterDocuments_, false)) Timer1_Action();
  if (quitStatus_ && !JobRunning()) GoOnQuitting();
}

// --- Quit after the job ---

bool MainWinClass::DocumentsComing() const {
  return intake_->HeldDrops() > 0 || intake_->Busy() || App().DocumentsOnTheirWay();
}

void MainWinClass::QuitWhenDocumentsDone(int exitStatus) {
  Application* app = Application::Instance();
  if (!app) return;
  const int worst = std::max(quitStatus_.value_or(0), exitStatus);
  if (!DocumentsComing()) {
    quitStatus_.reset();
    app->Quit(worst);
    return;
  }
  quitStatus_ = worst;
  quitAfterThisJob_ = true;
}

void MainWinClass::GoOnQuitting() {
  for (;;) {
    Application* app = Application::Instance();
    // Documents waiting for their message to be read come back here once they are taken in.
    if (!quitStatus_ || !app || app->IsQuitting() || JobRunning() || App().DocumentsOnTheirWay()) return;
    if (intake_->Busy()) return intake_->RunWhenIdle([this] { GoOnQuitting(); });
    if (intake_->HeldDrops() == 0) break;
    InUse scanning(*this);
    intake_->ApplyHeldDrops();
  }
  if (JobList.AnzahlDatei() > 0) return StartJob();  // its end asks to quit again
  Application::Instance()->Quit(*std::exchange(quitStatus_, std::nullopt));
}

// --- Menu ---

MenuItem* MainWinClass::AboutPelbrixMenu() const { return WindowMenuBar()->Find(QStringLiteral("AboutPelbrixMenu")); }
MenuItem* MainWinClass::PreferencesMenu() const { return WindowMenuBar()->Find(QStringLiteral("PreferencesMenu")); }
MenuItem* MainWinClass::ResizeMenu() const { return WindowMenuBar()->Find(QStringLiteral("ResizeMenu")); }
MenuItem* MainWinClass::FileQuit() const { return WindowMenuBar()->Find(QStringLiteral("FileQuit")); }

void MainWinClass::AddMenuHandlers() {
  AddMenuHandler(QStringLiteral("PreferencesMenu"), [this] { return _PreferencesMenu_Action(); });
  AddMenuHandler(QStringLiteral("AboutPelbrixMenu"), [this] { return _AboutPelbrixMenu_Action(); });
  AddMenuHandler(QStringLiteral("ResizeMenu"), [this] { return _ResizeMenu_Action(); });
}

void MainWinClass::Event_EnableMenuItems() {
  // The Preferences item follows the Preferences button, which the job disables while it runs.
  PreferencesMenu()->SetEnabled(PrefButton->Enabled());
}

// The commands answer "handled", so the menu asks no other window or the application again.
bool MainWinClass::_PreferencesMenu_Action() {
  PrefWin().Show();
  return true;
}

bool MainWinClass::_ResizeMenu_Action() {
  ResizeButton->Push();
  return true;
}
