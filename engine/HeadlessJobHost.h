#pragma once
// A job host without a window: it owns its settings record and job list, keeps the results rows
// and the last texts shown, and asks no one anything beyond the installed dialogs. For running the
// real job where no main window exists (the benchmark, batch tools).
#include "engine/JobHost.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <functional>

namespace engine {

class HeadlessJobHost : public JobHost {
public:
  CurrentSetting settings;
  JobList jobs;
  int workers = 0;  // 0: one per core, less one
  int64_t memoryBudget = kDefaultMemoryBudget;
  bool stopRequested = false;
  bool quitRequested = false;
  // Where the last number is stored at the end of a job; nil: nowhere.
  FolderItem presetFile;
  // Called at every yield of the job; empty: nothing happens.
  std::function<void()> onYield;

  QList<QPair<QString, QString>> rows;
  QString statusText;
  QStringList updatedFiles;
  PicturePtr picture;
  QHash<int, QString> labels;  // key: LabelKey(box, label)

  static int LabelKey(Box box, BoxLabel label) { return int(box) * 16 + int(label); }
  QString Label(Box box, BoxLabel label) const { return labels.value(LabelKey(box, label)); }

  CurrentSetting& Settings() override { return settings; }
  int Workers() const override { return workers; }
  int64_t MemoryBudget() const override { return memoryBudget; }
  JobList& Jobs() override { return jobs; }
  bool StopRequested() const override { return stopRequested; }
  void ClearStopRequest() override { stopRequested = false; }
  void SetPreferencesEnabled(bool) override {}
  void SetResizeEnabled(bool) override {}
  void SetStatusText(const QString& text) override { statusText = text; }
  void SetStatusTextColor(Color) override {}
  void SetIndicator(Indicator, Color) override {}
  void SetLabel(Box box, BoxLabel label, const QString& text) override {
    labels.insert(LabelKey(box, label), text);
  }
  void SetNameLabelTextSize(Box, double) override {}
  void SetPicture(const PicturePtr& p) override { picture = p; }
  void Refresh() override {}
  void ClearResults() override { rows.clear(); }
  void AddResultRow(const QString& name, const QString& text) override { rows.append({name, text}); }
  void UpdateFolder(const FolderItem& writtenFile) override {
    updatedFiles.append(writtenFile.AbsolutePath());
  }
  void StoreLastIndexInCurrentPreset() override;
  void Yield() override {
    if (onYield) onYield();
  }
  void Quit() override { quitRequested = true; }
};

}  // namespace engine
