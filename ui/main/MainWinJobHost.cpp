#include "ui/main/MainWinJobHost.h"

#include "platform/gui/Application.h"
#include "platform/gui/Thread.h"
#include "ui/main/ExitStatus.h"
#include "ui/main/FileSizeWin.h"
#include "ui/main/MainWin.h"
#include "ui/main/PelbrixApp.h"
#include "ui/main/ResizeButtonClass.h"

using engine::Indicator;
using jobtexts::Box;
using jobtexts::BoxLabel;

MainWinJobHost::MainWinJobHost(MainWinClass& window, ResizeButtonClass& thread)
    : window_(window), thread_(thread) {}

CurrentSetting& MainWinJobHost::Settings() { return window_.Settings(); }
JobList& MainWinJobHost::Jobs() { return window_.JobList; }
bool MainWinJobHost::StopRequested() const { return thread_.StopResizing; }
void MainWinJobHost::ClearStopRequest() { thread_.StopResizing = false; }

void MainWinJobHost::SetPreferencesEnabled(bool enabled) {
  // The Preferences menu item follows the button when the menus are brought up to date.
  window_.PrefButton->SetEnabled(enabled);
  window_.PresetMenu->SetEnabled(enabled);
}

Window* MainWinJobHost::QuestionOwner() { return &window_; }
void MainWinJobHost::SetResizeEnabled(bool enabled) { window_.ResizeButton->SetEnabled(enabled); }
void MainWinJobHost::SetStatusText(const QString& text) { window_.JobMonitorFeld->SetText(text); }
void MainWinJobHost::SetStatusTextColor(Color colour) { window_.JobMonitorFeld->SetTextColor(colour); }

void MainWinJobHost::SetLamp(Indicator indicator, Color colour) {
  switch (indicator) {
    case Indicator::Reading:
      return window_.BGRead->SetFillColor(colour);
    case Indicator::Resizing:
      return window_.BGResize->SetFillColor(colour);
    case Indicator::Writing:
      return window_.BGWrite->SetFillColor(colour);
  }
}

namespace {

Label* BoxLabelOf(MainWinClass& w, Box box, BoxLabel label) {
  const bool source = box == Box::Source;
  switch (label) {
    case BoxLabel::Name:
      return source ? w.QuellFotoNameFeld : w.ZielFotoNameFeld;
    case BoxLabel::Width:
      return source ? w.QuellFotoBreiteFeld : w.ZielFotoBreiteFeld;
    case BoxLabel::Height:
      return source ? w.QuellFotoHoeheFeld : w.ZielFotoHoeheFeld;
    case BoxLabel::Quality:
      return source ? w.QuellFotoQualityFeld : w.ZielFotoQualityFeld;
    case BoxLabel::Resolution:
      return source ? w.QuellFotoResFeld : w.ZielFotoResFeld;
    case BoxLabel::FileSize:
      return source ? w.QuellFileSizeFeld : w.ZielFileSizeFeld;
  }
  return nullptr;
}

}  // namespace

void MainWinJobHost::SetLabel(Box box, BoxLabel label, const QString& text) {
  BoxLabelOf(window_, box, label)->SetText(text);
}

void MainWinJobHost::SetNameLabelTextSize(Box box, double points) {
  BoxLabelOf(window_, box, BoxLabel::Name)->SetTextSize(static_cast<int>(points));
}

void MainWinJobHost::SetPicture(const PicturePtr& picture) { thread_.DasFoto = picture; }
// The controls the job changes repaint themselves at the next turn of the event loop, which comes
// at the job's next yield or wait; repainting the whole window each time would only cost the
// window its turns.
void MainWinJobHost::Refresh() {}
void MainWinJobHost::ClearResults() { FileSizeWin().ClearResults(); }

void MainWinJobHost::AddResultRow(const QString& name, const QString& text) {
  FileSizeWin().AddResultRow(name, text);
}

void MainWinJobHost::UpdateFolder(const FolderItem& writtenFile) { window_.UpdateFolder(writtenFile); }

void MainWinJobHost::StoreLastIndexInCurrentPreset() {
  // A row that names no preset any more has no file to keep the number in.
  const FolderItem file = window_.CurrentPresetFile();
  if (!file.IsNil()) window_.SavePreSetForLastIDX(GetFolderItem(file.AbsolutePath()));
}

void MainWinJobHost::Yield() { Thread::Yield(); }

void MainWinJobHost::JobFinished(engine::JobOutcome outcome) {
  if (outcome == engine::JobOutcome::Completed) return;
  // A job whose folder question was cancelled let its images go as one that ended early does, but
  // at the user's word: the exit status stands.
  if (outcome == engine::JobOutcome::EndedEarly) window_.NoteJobEndedEarly();
  App().JobEndedEarly();
}

void MainWinJobHost::Quit(engine::JobOutcome outcome) {
  const auto* ours = dynamic_cast<const PelbrixApp*>(Application::Instance());
  window_.QuitWhenDocumentsDone(
      ExitStatusAfterJob(outcome, window_.AJobEndedEarly(), ours && ours->DocumentsRefused()));
}
