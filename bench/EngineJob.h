#pragma once
// The real resize job run headless, as the program runs it: on the cooperative job thread with the
// event loop going, the factory settings but for the size mode "Longest side", the side and the
// quality, and a default target folder. Peak memory is the process's resident high-water mark
// over the job alone.
#include "doubles/HeadlessJobHost.h"
#include "engine/ResizeJob.h"
#include "intake/JobListOrder.h"
#include "platform/gui/Thread.h"
#include "settings/ApplyPreset.h"
#include "settings/PresetKeys.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <sys/resource.h>
#include <vector>

namespace enginebench {

inline const char* Verdict(bool holds) { return holds ? "holds" : "DOES NOT HOLD"; }

// The middle of the values measured (NaN for none).
inline double Median(std::vector<double> values) {
  if (values.empty()) return NAN;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Resets the resident high-water mark; false where the system cannot.
inline bool ResetPeakMemory() {
  QFile file(QStringLiteral("/proc/self/clear_refs"));
  return file.open(QIODevice::WriteOnly) && file.write("5") == 1;
}

// A memory figure of this process in bytes ("VmHWM:", "VmRSS:").
inline double StatusBytes(const QByteArray& key) {
  QFile file(QStringLiteral("/proc/self/status"));
  if (!file.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : file.readAll().split('\n'))
    if (line.startsWith(key)) return line.mid(key.size()).trimmed().split(' ').front().toDouble() * 1024;
  return 0;
}

// The resident high-water mark in bytes (since the last reset).
inline double PeakMemoryBytes() { return StatusBytes("VmHWM:"); }

inline double CpuSeconds(const rusage& usage) {
  return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
         usage.ru_stime.tv_usec / 1e6;
}

class BenchJob : public Thread {
public:
  explicit BenchJob(engine::HeadlessJobHost& host) : host_(host) {}
  bool done = false;

protected:
  void Event_Run() override {
    engine::RunResizeJob(host_);
    done = true;
  }

private:
  engine::HeadlessJobHost& host_;
};

struct HeadlessRun {
  double seconds = 0;
  double cpuSeconds = 0;  // the process's processor time over the job: all its threads
  double peakBytes = 0;
  engine::WorkerFigures workers;
  QStringList sources;  // in the job's order
  QStringList outputs;  // the file written for each source; empty where none was
  QString statusText;
  int written = 0;
};

// The settings of a benchmark job.
inline void BenchSettings(CurrentSetting& settings, int side, int quality) {
  ApplyPresetSlots(FactorySlots(), settings);
  settings.ResizeMenuIndex = SizeMode::LongestSide;
  settings.LSide = side;
  settings.BildQualitaet = quality;
  settings.UseTarget = true;
}

// workers 0: the program's own choice.
inline HeadlessRun RunHeadless(const QStringList& images, const QString& target, int side,
                               int quality, int workers = 0) {
  engine::HeadlessJobHost host;
  BenchSettings(host.settings, side, quality);
  host.settings.DefaultTargetFolder = target;
  host.workers = workers;
  QDir().mkpath(target);
  for (const QString& path : images) host.jobs.Insert(IntakeItem::Of(GetFolderItem(path)));
  OrderJobList(host.jobs, host.settings.FileArrangement, host.settings.DateSorterDesc);

  HeadlessRun run;
  run.sources = host.jobs.DateiPfadListeArray;
  BenchJob job(host);
  const bool measured = ResetPeakMemory();
  rusage before{}, after{};
  getrusage(RUSAGE_SELF, &before);
  QElapsedTimer clock;
  clock.start();
  job.Run();
  while (!job.done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  run.seconds = clock.nsecsElapsed() / 1e9;
  getrusage(RUSAGE_SELF, &after);
  run.cpuSeconds = CpuSeconds(after) - CpuSeconds(before);
  run.workers = host.workerFigures.value_or(engine::WorkerFigures{});
  run.peakBytes = measured ? PeakMemoryBytes() : 0;
  run.statusText = host.statusText;
  // One row per image, in the job's order; a written image's row ends in its size ("... KB").
  for (int i = 0; i < run.sources.size(); ++i) {
    const bool written = i < host.rows.size() && host.rows[i].second.endsWith(QStringLiteral("B"));
    run.outputs << (written ? target + "/" + host.rows[i].first : QString());
    run.written += written ? 1 : 0;
  }
  return run;
}

// Whether two runs wrote the same bytes for every image.
inline bool SameOutputs(const HeadlessRun& a, const HeadlessRun& b) {
  if (a.outputs.size() != b.outputs.size()) return false;
  for (int i = 0; i < a.outputs.size(); ++i) {
    QFile x(a.outputs[i]), y(b.outputs[i]);
    if (!x.open(QIODevice::ReadOnly) || !y.open(QIODevice::ReadOnly) || x.readAll() != y.readAll())
      return false;
  }
  return true;
}

}  // namespace enginebench
