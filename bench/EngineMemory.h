#pragma once
// What one image really takes to draw against what the memory budget counts for it: each image is
// judged and drawn alone in a process of its own (bench_engine --draw-peak FILE), whose resident
// high-water mark over the drawing is its peak.
#include "EngineJob.h"

#include "engine/ImagePreparation.h"

#include <QFileInfo>
#include <QProcess>
#include <cstdio>
#include <malloc.h>
#include <mutex>

namespace enginebench {

// The child's part: prints "draw-peak COUNTED MEASURED".
inline int DrawPeak(const QString& path, const engine::PreparationSettings& settings) {
  engine::PreparedImage image = engine::JudgeImage(path, settings.limits, settings.size);
  if (!engine::NeedsDrawing(image)) return 1;
  const int64_t counted = engine::DrawingBytes(image.info, image.size);
  std::mutex stamping;
  malloc_trim(0);
  const double before = StatusBytes("VmRSS:");
  if (!ResetPeakMemory()) return 1;
  std::optional<int64_t> more =
      engine::DrawImage(path, image, settings, [] { return false; }, stamping, counted);
  // Read whole where the stream does not take it: counted as the job counts it then.
  if (more) engine::DrawImage(path, image, settings, [] { return false; }, stamping, *more);
  const double peak = PeakMemoryBytes() - before;
  std::printf("draw-peak %lld %.0f\n", static_cast<long long>(more.value_or(counted)), peak);
  return image.output ? 0 : 1;
}

struct MemoryFigures {
  bool holds = true;  // every image's peak within what is counted for it
  double worstShare = 0;  // the largest measured / counted
};

// The parent's part: a line per image, counted and measured.
inline MemoryFigures PrintDrawingMemory(const char* self, const QStringList& images) {
  MemoryFigures figures;
  std::printf("memory of one image drawn alone (longest side 1024): counted by the budget / "
              "measured peak (resident growth)\n");
  for (const QString& path : images) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QString::fromLocal8Bit(self), {QStringLiteral("--draw-peak"), path});
    child.waitForFinished(-1);
    const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split('\n').last().split(' ');
    const ImageInfo info = ReadImageInfo(path);
    if (f.size() != 3 || f[0] != "draw-peak") {
      std::printf("  %s: not drawn\n", qPrintable(QFileInfo(path).fileName()));
      figures.holds = false;
      continue;
    }
    const double counted = f[1].toDouble(), measured = f[2].toDouble();
    figures.worstShare = std::max(figures.worstShare, measured / counted);
    figures.holds = figures.holds && measured <= counted;
    std::printf("  %-16s %-4s %5d x %-5d %5.1f MP: %7.1f MB / %7.1f MB (%.2f)\n",
                qPrintable(QFileInfo(path).fileName()), qPrintable(info.format), info.width,
                info.height, info.width * double(info.height) / 1e6, counted / 1e6,
                measured / 1e6, measured / counted);
  }
  return figures;
}

}  // namespace enginebench
