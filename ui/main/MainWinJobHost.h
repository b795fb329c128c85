#pragma once
// The main window as the resize job's host: the job reads and writes the window's settings record
// and job list, colours its indicators, fills its source and destination boxes and the results
// list, and asks the window to store the last number, update the desktop and quit.
#include "ui/main/JobPresenter.h"

class MainWinClass;
class ResizeButtonClass;

class MainWinJobHost : public JobPresenter {
public:
  MainWinJobHost(MainWinClass& window, ResizeButtonClass& thread);

  CurrentSetting& Settings() override;
  JobList& Jobs() override;
  bool StopRequested() const override;
  void ClearStopRequest() override;
  void SetPreferencesEnabled(bool enabled) override;
  void SetResizeEnabled(bool enabled) override;
  void SetPicture(const PicturePtr& picture) override;
  void Refresh() override;
  void ClearResults() override;
  void UpdateFolder(const FolderItem& writtenFile) override;
  void StoreLastIndexInCurrentPreset() override;
  void Yield() override;
  void JobFinished(engine::JobOutcome outcome) override;
  void Quit(engine::JobOutcome outcome) override;

protected:
  Window* QuestionOwner() override;
  void SetStatusText(const QString& text) override;
  void SetStatusTextColor(Color colour) override;
  void SetLamp(engine::Indicator indicator, Color colour) override;
  void SetLabel(jobtexts::Box box, jobtexts::BoxLabel label, const QString& text) override;
  void SetNameLabelTextSize(jobtexts::Box box, double points) override;
  void AddResultRow(const QString& name, const QString& text) override;

private:
  MainWinClass& window_;
  ResizeButtonClass& thread_;
};
