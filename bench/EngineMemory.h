#pragma once
// What one image really takes to draw against what the memory budget counts for it: each image is
// judged and drawn alone in a process of its own (bench_engine --draw-peak ...), whose resident
// high-water mark over the drawing is its peak. Images reduced to the job's longest side, and
// enlarged outputs (longest sides of 8192 and 16384, a free size of 65500 x 4096, turned, at
// quality 95); and a job of three images enlarged to 16384 against one of them alone
// (bench_engine --enlarge-job N), for the budget counts the outputs the job holds.
#include "EngineJob.h"

#include "engine/ImagePreparation.h"
#include "engine/SettingsAdapters.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <malloc.h>
#include <mutex>

namespace enginebench {

// One image drawn alone, with the settings of a job: a longest side or a free size, the quality
// and the rotation code (2: a quarter turn clockwise).
struct DrawCase {
  QString path;
  int side = 0;  // 0: the free size
  QSize freeSize = QSize();
  int quality = 80;
  int rotation = 0;
};

inline QStringList DrawArguments(const DrawCase& c) {
  return {QStringLiteral("--draw-peak"), c.path, QString::number(c.side),
          QStringLiteral("%1x%2").arg(c.freeSize.width()).arg(c.freeSize.height()),
          QString::number(c.quality), QString::number(c.rotation)};
}

// The case from the arguments after "--draw-peak"; a path alone: the job's own settings.
inline DrawCase DrawCaseOf(const QStringList& arguments) {
  DrawCase c;
  c.path = arguments.value(0);
  if (arguments.size() < 5) return c;
  c.side = arguments[1].toInt();
  const QStringList free = arguments[2].split('x');
  c.freeSize = QSize(free.value(0).toInt(), free.value(1).toInt());
  c.quality = arguments[3].toInt();
  c.rotation = arguments[4].toInt();
  return c;
}

inline engine::PreparationSettings PreparationOf(const DrawCase& c) {
  CurrentSetting settings;
  BenchSettings(settings, c.side, c.quality);
  if (c.side == 0) {
    settings.ResizeMenuIndex = SizeMode::FreeSize;
    settings.ZielFotoBreite = c.freeSize.width();
    settings.ZielFotoHoehe = c.freeSize.height();
  }
  settings.RotationVar = c.rotation;
  return {engine::LimitSettingsOf(settings), engine::SizeSettingsOf(settings), settings.RotationVar,
          settings.ZielFotoRes, settings.BildQualitaet, nullptr};
}

// The child's part: prints "draw-peak COUNTED MEASURED". The file is drawn small first, so that
// what the libraries take at their first use (their code paged in, their tables) is not taken
// for the image's.
inline int DrawPeak(const DrawCase& c) {
  std::mutex stamping;
  DrawCase small = c;
  small.side = 64;
  const engine::PreparationSettings warmUp = PreparationOf(small);
  engine::PreparedImage first = engine::JudgeImage(c.path, warmUp.limits, warmUp.size);
  if (engine::NeedsDrawing(first)) engine::DrawImage(c.path, first, warmUp, [] { return false; }, stamping);
  first = engine::PreparedImage();

  const engine::PreparationSettings settings = PreparationOf(c);
  engine::PreparedImage image = engine::JudgeImage(c.path, settings.limits, settings.size);
  if (!engine::NeedsDrawing(image)) return 1;
  const int64_t counted = engine::PreparationBytes(image.info, image.size, settings);
  malloc_trim(0);
  const double before = StatusBytes("VmRSS:");
  if (!ResetPeakMemory()) return 1;
  const std::optional<engine::Redraw> again =
      engine::DrawImage(c.path, image, settings, [] { return false; }, stamping, counted);
  // Read whole where the stream does not take it: counted as the job counts it then.
  const int64_t drawnWith = again && again->cause == engine::Redraw::MoreMemory ? again->need : counted;
  if (drawnWith != counted)
    engine::DrawImage(c.path, image, settings, [] { return false; }, stamping, drawnWith);
  const double peak = PeakMemoryBytes() - before;
  std::printf("draw-peak %lld %.0f\n", static_cast<long long>(drawnWith), peak);
  return image.output ? 0 : 1;
}

struct MemoryFigures {
  bool holds = true;  // every image's peak within what is counted for it
  double leastShare = 1e9, worstShare = 0;  // measured / counted
};

// The parent's part: a line per case, counted and measured.
inline void PrintDrawingMemory(const char* self, const std::vector<DrawCase>& cases, MemoryFigures& figures) {
  for (const DrawCase& c : cases) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QString::fromLocal8Bit(self), DrawArguments(c));
    child.waitForFinished(-1);
    const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split('\n').last().split(' ');
    const ImageInfo info = ReadImageInfo(c.path);
    const QString output = c.side ? QStringLiteral("%1").arg(c.side)
                                  : QStringLiteral("%1x%2").arg(c.freeSize.width()).arg(c.freeSize.height());
    const QString how = QStringLiteral("%1 q%2%3").arg(output).arg(c.quality).arg(c.rotation ? " turned" : "");
    if (f.size() != 3 || f[0] != "draw-peak") {
      std::printf("  %-16s %s: not drawn\n", qPrintable(QFileInfo(c.path).fileName()), qPrintable(how));
      figures.holds = false;
      continue;
    }
    const double counted = f[1].toDouble(), measured = f[2].toDouble();
    figures.worstShare = std::max(figures.worstShare, measured / counted);
    figures.leastShare = std::min(figures.leastShare, measured / counted);
    figures.holds = figures.holds && measured <= counted;
    std::printf("  %-16s %-4s %5d x %-5d %5.1f MP -> %-20s %7.1f MB / %7.1f MB (%.2f)\n",
                qPrintable(QFileInfo(c.path).fileName()), qPrintable(info.format), info.width,
                info.height, info.width * double(info.height) / 1e6, qPrintable(how), counted / 1e6,
                measured / 1e6, measured / counted);
  }
}

// The cases of --memory: every image of the set reduced to the job's side, and enlargements of
// the mixed set's 12-megapixel photo (stored upright and turned) and its 12-megapixel PNG.
inline std::vector<DrawCase> MemoryCases(const QStringList& images, int side, bool enlarged) {
  std::vector<DrawCase> cases;
  if (!enlarged) {
    for (const QString& path : images) cases.push_back({.path = path, .side = side});
    return cases;
  }
  auto named = [&](const QString& name) {
    for (const QString& path : images)
      if (QFileInfo(path).fileName() == name) return path;
    return QString();
  };
  const QString upright = named(QStringLiteral("turned_1.jpg")), turned = named(QStringLiteral("turned_6.jpg")),
                png = named(QStringLiteral("png_rgb.png"));
  cases = {{.path = upright, .side = 8192},
           {.path = upright, .side = 16384},
           {.path = upright, .side = 16384, .rotation = 2},
           {.path = upright, .side = 16384, .quality = 95},
           {.path = upright, .side = 16384, .quality = 95, .rotation = 2},
           {.path = turned, .side = 16384},
           {.path = png, .side = 16384},
           {.path = upright, .freeSize = {65500, 4096}}};
  std::erase_if(cases, [](const DrawCase& c) { return c.path.isEmpty(); });
  return cases;
}

// enlarged: the enlargements too.
inline MemoryFigures PrintMemory(const char* self, const QStringList& images, int side, bool enlarged) {
  MemoryFigures figures;
  std::printf("memory of one image drawn alone (longest side %d): counted by the budget / measured "
              "peak (resident growth)\n", side);
  PrintDrawingMemory(self, MemoryCases(images, side, false), figures);
  if (enlarged) {
    std::printf("enlarged, drawn alone:\n");
    PrintDrawingMemory(self, MemoryCases(images, side, true), figures);
  }
  std::printf("  measured / counted: %.2f to %.2f; within the count: %s\n", figures.leastShare,
              figures.worstShare, Verdict(figures.holds));
  return figures;
}

// The child's part of a job of `count` copies of `path` enlarged to a longest side of 16384:
// prints "enlarge-job COUNT WRITTEN PEAK SECONDS".
inline int EnlargeJob(const QString& path, int count) {
  QTemporaryDir work;
  QStringList images;
  for (int i = 0; i < count; ++i) {
    const QString copy = work.path() + QStringLiteral("/%1.%2").arg(i).arg(QFileInfo(path).suffix());
    QFile::copy(path, copy);
    images << copy;
  }
  const HeadlessRun run = RunHeadless(images, work.path() + "/out", 16384, 80);
  std::printf("enlarge-job %d %d %.0f %.3f\n", count, run.written, run.peakBytes, run.seconds);
  return run.written == count ? 0 : 1;
}

// The parent's part: one image alone and three in one job, each in a process of its own.
inline void PrintEnlargedJobs(const char* self, const QString& path, double maxRatio) {
  std::printf("a job of images enlarged to 16384 (%s), peak memory of the whole process:\n",
              qPrintable(QFileInfo(path).fileName()));
  double one = 0, three = 0;
  for (int count : {1, 3}) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QString::fromLocal8Bit(self),
                {QStringLiteral("--enlarge-job"), path, QString::number(count)});
    child.waitForFinished(-1);
    const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split('\n').last().split(' ');
    if (f.size() != 5 || f[0] != "enlarge-job" || f[1].toInt() != f[2].toInt()) {
      std::printf("  %d images: not done\n", count);
      return;
    }
    (count == 1 ? one : three) = f[3].toDouble();
    std::printf("  %d image%s: peak %.0f MB, %.1f s\n", count, count == 1 ? "" : "s",
                f[3].toDouble() / 1e6, f[4].toDouble());
  }
  std::printf("  three / one: %.2f (at most %.1f): %s\n", three / one, maxRatio,
              Verdict(three <= maxRatio * one));
}

}  // namespace enginebench
