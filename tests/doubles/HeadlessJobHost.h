#pragma once
// A job host without a window, for tests and benchmarks: it owns its settings record and job list,
// records what the job shows (in the main window's texts and colours) and asks its questions
// through the installed dialogs, as the main window does.
#include "ui/main/JobPresenter.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <functional>
#include <optional>

namespace engine {

class HeadlessJobHost : public JobPresenter {
public:
  CurrentSetting settings;
  JobList jobs;
  int workers = 0;  // 0: one per core
  std::optional<WorkerFigures> workerFigures;  // told at the end of the job
  int64_t memoryBudget = kDefaultMemoryBudget;
  bool stopRequested = false;
  bool quitRequested = false;
  JobOutcome quitOutcome = JobOutcome::Completed;
  bool preferencesEnabled = true;
  bool resizeEnabled = true;
  // Where the last number is stored at the end of a job; nil: nowhere.
  FolderItem presetFile;
  // Called at every yield of the job, for every written file, and when the job hands over a
  // finished picture (its file's name has been looked at, nothing is written yet); empty:
  // nothing happens.
  std::function<void()> onYield;
  std::function<void(const QString&)> onUpdate;
  std::function<void()> onPicture;

  QList<QPair<QString, QString>> rows;
  QString statusText;
  Color statusTextColor;
  QHash<int, Color> lamps;  // key: int(Indicator)
  QStringList updatedFiles;
  PicturePtr picture;
  QHash<int, QString> labels;  // key: LabelKey(box, label)

  static int LabelKey(jobtexts::Box box, jobtexts::BoxLabel label) {
    return int(box) * 16 + int(label);
  }
  QString Label(jobtexts::Box box, jobtexts::BoxLabel label) const {
    return labels.value(LabelKey(box, label));
  }
  Color Lamp(Indicator indicator) const { return lamps.value(int(indicator), RGB(214, 219, 191)); }

  CurrentSetting& Settings() override { return settings; }
  JobList& Jobs() override { return jobs; }
  int Workers() const override { return workers; }
  int64_t MemoryBudget() const override { return memoryBudget; }
  bool StopRequested() const override { return stopRequested; }
  void ClearStopRequest() override { stopRequested = false; }
  void SetPreferencesEnabled(bool enabled) override { preferencesEnabled = enabled; }
  void SetResizeEnabled(bool enabled) override { resizeEnabled = enabled; }
  void SetPicture(const PicturePtr& p) override {
    picture = p;
    if (p && onPicture) onPicture();
  }
  void Refresh() override {}
  void ClearResults() override { rows.clear(); }
  void UpdateFolder(const FolderItem& writtenFile) override;
  void StoreLastIndexInCurrentPreset() override;
  void Yield() override {
    if (onYield) onYield();
  }
  void WorkersEnded(const WorkerFigures& figures) override { workerFigures = figures; }
  void Quit(JobOutcome outcome) override {
    quitRequested = true;
    quitOutcome = outcome;
  }

protected:
  void SetStatusText(const QString& text) override { statusText = text; }
  void SetStatusTextColor(Color colour) override { statusTextColor = colour; }
  void SetLamp(Indicator indicator, Color colour) override { lamps.insert(int(indicator), colour); }
  void SetLabel(jobtexts::Box box, jobtexts::BoxLabel label, const QString& text) override {
    labels.insert(LabelKey(box, label), text);
  }
  void SetNameLabelTextSize(jobtexts::Box, double) override {}
  void AddResultRow(const QString& name, const QString& text) override { rows.append({name, text}); }
};

}  // namespace engine
