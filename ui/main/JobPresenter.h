#pragma once
// The resize job's host as far as it speaks to a person: it turns the states the job reports into
// the texts and colours of the main window's status line, indicators, source and destination
// boxes and results list, and asks the job's questions and tells its problems in message boxes.
// Where the texts and colours go is left to the host that derives from it: the main window's
// controls (MainWinJobHost), or a record (the tests' and benchmarks' headless host).
#include "engine/JobHost.h"
#include "platform/gui/Dialogs.h"
#include "platform/picture/Color.h"

namespace jobtexts {

// The value labels of the source and destination boxes.
enum class BoxLabel { Name, Width, Height, Quality, Resolution, FileSize };
enum class Box { Source, Destination };

}  // namespace jobtexts

class JobPresenter : public engine::JobHost {
public:
  void ShowProgress(int32_t imageNumber, int32_t imageCount) override;
  void ShowStatus(engine::JobStatus status) override;
  void SetIndicator(engine::Indicator indicator, bool lit) override;
  void ShowSource(const QString& name, const ImageInfo& info) override;
  void ShowSourceFileSize(uint64_t bytes) override;
  void ShowOutputName(const QString& sourceName, const QString& outputName) override;
  void ShowTargetSize(const engine::TargetSize& size, int32_t quality, int32_t resolution) override;
  void ShowWritten(const QString& outputName, uint64_t bytes) override;
  void ShowSkipped(const QString& sourceName, const engine::SkipReason& reason) override;

  QString AskTargetFolder() override;
  engine::StopAnswer AskToContinue() override;
  engine::OverwriteAnswer AskOverwrite(const QString& outputName) override;
  void Report(const engine::JobProblem& problem) override;

protected:
  // The window the job's questions and messages belong to, whichever window is in front
  // (nullptr: the one in front).
  virtual Window* QuestionOwner() { return nullptr; }
  // Where the texts and colours go.
  virtual void SetStatusText(const QString& text) = 0;
  virtual void SetStatusTextColor(Color colour) = 0;
  virtual void SetLamp(engine::Indicator indicator, Color colour) = 0;
  virtual void SetLabel(jobtexts::Box box, jobtexts::BoxLabel label, const QString& text) = 0;
  virtual void SetNameLabelTextSize(jobtexts::Box box, double points) = 0;
  virtual void AddResultRow(const QString& name, const QString& text) = 0;

private:
  MessageDialog overwriteDialog_;  // set up anew for every question
};
