#pragma once
// One set of images measured whole: the job against its peers and its ideal, timed in turns three
// times each (medians), with the figures the targets take; the memory, the workers' busy share,
// the same bytes with 1, 2 and 8 workers, and the quality at 80 and at 100.
//  - The ideal, measured in the same runs as the job: the job's own processor time divided by its
//    workers, so that the clock speed and the machine's load cancel out; beside it, the
//    program's single-threaded work run as one copy per core on equal shares.
//  - The peers: vipsthumbnail once per core on equal shares (VIPS_CONCURRENCY=1), and in one
//    process.
#include "EngineJob.h"
#include "EnginePeers.h"
#include "EngineQuality.h"

#include "engine/ImageLookahead.h"

#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <vector>

namespace enginebench {

struct SetTools {
  QString vips;     // empty: not installed
  QString convert;  // ImageMagick's; empty: not installed
  int side = 1024;
  int quality = 80;        // of the timed jobs; quality is compared at this and at 100
  double maxLossDb = 0.1;  // PSNR below vipsthumbnail's that still holds
  int cores = 1;
  std::function<engine::PreparationSettings(int quality)> preparation;
};

struct SetFigures {
  QString name;
  int images = 0;
  bool allWritten = true;
  double job = 0;           // median seconds
  double cpuIdeal = 0;      // median of the job's processor time / workers
  double perCoreSingle = 0; // median seconds of one single-threaded copy per core
  double vipsPerCore = NAN, vipsSingle = NAN;
  double busyShare = 0;     // median
  double peakBytes = 0;     // the largest of the runs
  bool identical = true;
  QualityResult q80, q100;
};

inline SetFigures MeasureSet(const QString& name, const QStringList& images,
                             const QStringList& detail, const SetTools& tools, const QString& work,
                             int runs = 3) {
  SetFigures f;
  f.name = name;
  f.images = int(images.size());
  const QString folder = work + "/" + name;
  std::vector<double> job, ideal, single, perCore, oneVips, busy;
  HeadlessRun first;
  std::printf("%s: %d images\n", qPrintable(name), int(images.size()));
  for (int run = 0; run < runs; ++run) {
    const HeadlessRun r =
        RunHeadless(images, folder + QStringLiteral("/job-%1").arg(run), tools.side, tools.quality);
    if (run == 0) first = r;
    f.allWritten = f.allWritten && r.written == images.size();
    const int workers = std::max(1, r.workers.workers);
    job.push_back(r.seconds);
    ideal.push_back(r.cpuSeconds / workers);
    busy.push_back(r.workers.busySeconds / (workers * std::max(r.workers.seconds, 1e-9)));
    f.peakBytes = std::max(f.peakBytes, r.peakBytes);
    single.push_back(PerCoreSingleSeconds(images, tools.preparation(tools.quality),
                                          folder + QStringLiteral("/single-%1").arg(run), tools.cores));
    if (!tools.vips.isEmpty()) {
      perCore.push_back(TimeVipsPerCore(tools.vips, images, folder + QStringLiteral("/vips-per-core"),
                                        tools.side, tools.quality, tools.cores));
      oneVips.push_back(TimeVipsSingle(tools.vips, images, folder + "/vips-single", tools.side, tools.quality));
    }
    std::printf("  run %d: job %.3f s (processor %.2f s, %d workers, busy %.0f %%, peak %.0f MB), "
                "single-threaded per core %.3f s%s\n",
                run + 1, r.seconds, r.cpuSeconds, workers, busy.back() * 100, r.peakBytes / 1e6,
                single.back(),
                perCore.empty() ? ""
                                : qPrintable(QStringLiteral(", vipsthumbnail per core %1 s, one process %2 s")
                                                 .arg(perCore.back(), 0, 'f', 3)
                                                 .arg(oneVips.back(), 0, 'f', 3)));
  }
  f.job = Median(job);
  f.cpuIdeal = Median(ideal);
  f.busyShare = Median(busy);
  f.perCoreSingle = Median(single);
  f.vipsPerCore = Median(perCore);
  f.vipsSingle = Median(oneVips);
  if (first.written != images.size()) std::printf("  (%s)\n", qPrintable(first.statusText));

  for (int count : {1, 2, 8}) {
    const HeadlessRun other = RunHeadless(images, folder + QStringLiteral("/workers-%1").arg(count),
                                          tools.side, tools.quality, count);
    f.identical = f.identical && SameOutputs(first, other);
  }

  if (tools.vips.isEmpty() || tools.convert.isEmpty()) return f;
  auto vipsOutput = [](const QString& out) {
    return [out](const QString& source) { return out + "/" + QFileInfo(source).completeBaseName() + ".jpg"; };
  };
  const QStringList all = images + detail;
  for (int quality : {tools.quality, 100}) {
    QualityResult& q = quality == 100 ? f.q100 : f.q80;
    const QString out = folder + QStringLiteral("/quality-%1").arg(quality);
    const HeadlessRun ours = RunHeadless(all, out + "/pelbrix", tools.side, quality);
    TimeVipsSingle(tools.vips, all, out + "/vips", tools.side, quality);
    CompareQuality(ours.sources, ours.outputs, vipsOutput(out + "/vips"), tools.vips,
                   tools.convert, out, quality, tools.maxLossDb, all.size() <= 30, q);
    std::printf("  quality %d: %d pictures, worst PSNR - vipsthumbnail's %+.2f dB (%s)\n", quality,
                q.compared, q.worstDifference, qPrintable(q.worstImage));
  }
  return f;
}

}  // namespace enginebench
