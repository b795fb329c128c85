// Measures the real resize job against its targets: the factory settings with the size mode
// "Longest side" at 1024 pixels and quality 80.
//  - Speed: the whole job (headless, on the job thread as the program runs it, one worker per core
//    less one) against vipsthumbnail (--size 1024x1024, Q=80) in one process, against
//    vipsthumbnail run once per core on an equal share of the files with VIPS_CONCURRENCY=1, and
//    against the ideal: the program's own per-image work done on one thread, divided by the cores.
//    The job and the ideal are timed in turns, three times each; the targets take the medians.
//  - Memory: the job's resident high-water mark against the memory budget of its workers.
//  - Quality: for every image, and for a generated zone plate and page of small text, the PSNR of
//    the job's output and of vipsthumbnail's against ImageMagick's Lanczos resize of the full
//    decode to exactly the output's size.
//  - Responsiveness: the job in the real main window (offscreen), with a 1-millisecond timer that
//    records the longest turn of the event loop; once more with Esc pressed after 5 images,
//    timing how long the stop question takes to show.
//  - The same bytes whatever the number of workers (1, 2, 8).
//
//   bench_engine [FOLDER]     FOLDER's images, or 24 generated photos of 1.7 to 14.7 megapixels
//   bench_engine --soak       a 200-image and a 2,000-image job: peak memory and time
//   bench_engine --repeat [N] [WORKERS]  the job N times (5) in one process: time, peak memory,
//                             page faults and processor time of each run, the first one cold
//
// Generated images are kept between runs in the cache folder. scripts/bench-deps installs
// vipsthumbnail and ImageMagick.
#include "EngineJob.h"
#include "EngineMemory.h"
#include "EngineRealSets.h"
#include "EnginePeers.h"
#include "EngineQuality.h"
#include "EngineResponsiveness.h"
#include "EngineSets.h"

#include "engine/ImageLookahead.h"
#include "engine/SettingsAdapters.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace {

constexpr int kLongestSide = 1024;
constexpr int kQuality = 80;
constexpr double kMaxRatioToPerCoreVips = 0.6;
constexpr double kMaxRatioToIdeal = 1.5;
constexpr double kMaxMemoryAboveBudget = 100e6;
constexpr double kMaxPsnrLossDb = 0.1;
constexpr double kMaxTurnMs = 16;
constexpr int kEscAfterImages = 5;
constexpr int kTimedRuns = 3;  // of the job and of the ideal, for their medians
constexpr double kSoakMaxMemoryGrowth = 50e6;
constexpr double kSoakMaxPerImageGrowth = 1.25;  // "linear": per-image time within 25 %

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

const char* Verdict(bool holds) { return holds ? "holds" : "DOES NOT HOLD"; }

// ImageMagick's convert, not some other program of that name.
QString ImageMagickConvert() {
  for (const QString& candidate : {QStringLiteral("/usr/bin/convert"),
                                   QStandardPaths::findExecutable(QStringLiteral("convert"))}) {
    if (candidate.isEmpty() || !QFileInfo(candidate).isExecutable()) continue;
    QProcess process;
    process.start(candidate, {QStringLiteral("-version")});
    if (process.waitForFinished(10000) && process.readAllStandardOutput().contains("ImageMagick"))
      return candidate;
  }
  return QString();
}

double Megapixels(const QStringList& images) {
  double megapixels = 0;
  for (const QString& path : images) {
    const ImageInfo info = ReadImageInfo(path);
    if (info.ok()) megapixels += double(info.width) * info.height / 1e6;
  }
  return megapixels;
}

engine::PreparationSettings JobPreparation() {
  CurrentSetting settings;
  enginebench::BenchSettings(settings, kLongestSide, kQuality);
  return {engine::LimitSettingsOf(settings), engine::SizeSettingsOf(settings), settings.RotationVar,
          settings.ZielFotoRes, settings.BildQualitaet, nullptr};
}

// One job of the soak run, in a process of its own so that its peak memory is its own.
int SoakJob(int count) {
  const QStringList images = enginebench::SoakSet(count);
  QTemporaryDir output;
  const enginebench::HeadlessRun run =
      enginebench::RunHeadless(images, output.path() + "/out", kLongestSide, kQuality);
  std::printf("soak-result %d %d %.6f %.0f\n", count, run.written, run.seconds, run.peakBytes);
  return run.written == count ? 0 : 1;
}

int Soak(const char* self) {
  struct Result {
    int count = 0, written = 0;
    double seconds = 0, peak = 0;
  };
  std::vector<Result> results;
  for (int count : {200, 2000}) {
    enginebench::SoakSet(count);  // made before the timed run
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QString::fromLocal8Bit(self), {QStringLiteral("--soak-job"), QString::number(count)});
    child.waitForFinished(-1);
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
      const QList<QByteArray> f = line.split(' ');
      if (f.size() == 5 && f[0] == "soak-result")
        results.push_back({f[1].toInt(), f[2].toInt(), f[3].toDouble(), f[4].toDouble()});
    }
  }
  if (results.size() != 2) {
    std::printf("soak: a job did not report\n");
    return 1;
  }
  for (const Result& r : results)
    std::printf("soak: %d images (%d written): %.2f s, %.2f ms an image, peak memory %.0f MB\n",
                r.count, r.written, r.seconds, r.seconds * 1e3 / r.count, r.peak / 1e6);
  const double growth = results[1].peak - results[0].peak;
  const double perImage = (results[1].seconds / results[1].count) / (results[0].seconds / results[0].count);
  std::printf("targets:\n");
  std::printf("  memory: 2,000-image peak - 200-image peak = %+.0f MB (at most %.0f MB): %s\n",
              growth / 1e6, kSoakMaxMemoryGrowth / 1e6, Verdict(growth <= kSoakMaxMemoryGrowth));
  std::printf("  time: per-image time of the 2,000-image job / the 200-image job's = %.2f (at most "
              "%.2f): %s\n",
              perImage, kSoakMaxPerImageGrowth, Verdict(perImage <= kSoakMaxPerImageGrowth));
  return 0;
}

double CpuSeconds(const rusage& usage) {
  return usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
         usage.ru_stime.tv_usec / 1e6;
}

// The same job again and again in one process: how much the first run pays for what later runs
// find ready (heaps, caches).
int Repeat(int runs, int workers) {
  const QStringList images = enginebench::PhotoSet();
  QTemporaryDir output;
  for (int i = 0; i < runs; ++i) {
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    const enginebench::HeadlessRun run = enginebench::RunHeadless(
        images, output.path() + QStringLiteral("/run-%1").arg(i), kLongestSide, kQuality, workers);
    getrusage(RUSAGE_SELF, &after);
    std::printf("run %d: %.3f s, peak memory %.0f MB, %ld page faults, processor time %.3f s\n", i + 1,
                run.seconds, run.peakBytes / 1e6, after.ru_minflt - before.ru_minflt,
                CpuSeconds(after) - CpuSeconds(before));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
  // The main window writes its first-run presets into a preferences folder of the benchmark's own.
  QTemporaryDir preferences;
  qputenv("XDG_CONFIG_HOME", preferences.path().toUtf8());
  QApplication app(argc, argv);
  const QStringList arguments = app.arguments();
  if (arguments.size() > 2 && arguments[1] == QLatin1String("--soak-job"))
    return SoakJob(arguments[2].toInt());
  if (arguments.size() > 1 && arguments[1] == QLatin1String("--soak")) return Soak(argv[0]);
  if (arguments.size() > 2 && arguments[1] == QLatin1String("--draw-peak"))
    return enginebench::DrawPeak(arguments[2], JobPreparation());
  if (arguments.size() > 1 && arguments[1] == QLatin1String("--memory")) {
    QStringList images = enginebench::MixedSet(ImageMagickConvert());
    const QStringList photos = enginebench::RealPhotos();
    if (!photos.isEmpty()) images << photos.front() << photos.back();
    enginebench::PrintDrawingMemory(argv[0], images);
    return 0;
  }
  if (arguments.size() > 1 && arguments[1] == QLatin1String("--repeat"))
    return Repeat(arguments.size() > 2 ? arguments[2].toInt() : 5, arguments.size() > 3 ? arguments[3].toInt() : 0);

  const QStringList images =
      arguments.size() > 1 ? enginebench::ImagesIn(QFileInfo(arguments[1]).absoluteFilePath())
                           : enginebench::PhotoSet();
  const QStringList detail = enginebench::DetailSet();
  if (images.isEmpty()) {
    std::fprintf(stderr, "no images found\n");
    return 1;
  }
  const int cores = std::max(1, int(std::thread::hardware_concurrency()));
  const double megapixels = Megapixels(images);
  QTemporaryDir output;
  const QString work = output.path();

  // The job, and the same job with other numbers of workers.
  const enginebench::HeadlessRun run =
      enginebench::RunHeadless(images, work + "/pelbrix", kLongestSide, kQuality);
  const int workers = engine::ImageLookahead::DefaultWorkerCount();
  std::printf("pelbrix job: %d images (%.1f megapixels) -> %d written, longest side %d, quality "
              "%d, %d workers\n",
              int(images.size()), megapixels, run.written, kLongestSide, kQuality, workers);
  std::printf("  %.3f s, %.2f images/s, %.1f megapixels/s, peak memory %.0f MB (budget %.0f MB)\n",
              run.seconds, images.size() / run.seconds, megapixels / run.seconds,
              run.peakBytes / 1e6, engine::kDefaultMemoryBudget / 1e6);
  if (run.written != images.size()) std::printf("  (%s)\n", qPrintable(run.statusText));
  // One run is at the mercy of whatever else the machine does: the job and the ideal are timed in
  // turns, three times each, and the targets take the medians. The first job is the process's
  // first (its heaps still to be grown).
  std::vector<double> jobTimes = {run.seconds}, singleTimes;
  for (int again = 0; again < kTimedRuns; ++again) {
    singleTimes.push_back(enginebench::SingleThreadSeconds(
        images, JobPreparation(), work + QStringLiteral("/single-%1").arg(again)));
    if (again + 1 == kTimedRuns) break;
    jobTimes.push_back(enginebench::RunHeadless(images, work + QStringLiteral("/again-%1").arg(again),
                                                kLongestSide, kQuality)
                           .seconds);
  }
  const double jobSeconds = Median(jobTimes);
  std::printf("  median of %d runs: %.3f s\n", kTimedRuns, jobSeconds);
  bool identical = true;
  for (int count : {1, 2, 8}) {
    const enginebench::HeadlessRun other = enginebench::RunHeadless(
        images, work + QStringLiteral("/pelbrix-%1").arg(count), kLongestSide, kQuality, count);
    const bool same = enginebench::SameOutputs(run, other);
    identical = identical && same;
    std::printf("  with %d worker%s: %.3f s, %s outputs\n", count, count == 1 ? "" : "s",
                other.seconds, same ? "the same" : "DIFFERENT");
  }

  // The peers and the ideal.
  const double single = Median(singleTimes);
  const double ideal = single / cores;
  std::printf("ideal: the program's own work on one thread %.3f s (median of %d) / %d cores = "
              "%.3f s; the job takes %.2f x the ideal\n",
              single, kTimedRuns, cores, ideal, jobSeconds / ideal);
  const QString vips = QStandardPaths::findExecutable(QStringLiteral("vipsthumbnail"));
  double vipsSingle = -1, vipsPerCore = -1;
  if (!vips.isEmpty()) {
    vipsSingle = enginebench::TimeVipsSingle(vips, images, work + "/vips", kLongestSide, kQuality);
    vipsPerCore = enginebench::TimeVipsPerCore(vips, images, work + "/vips-per-core", kLongestSide,
                                               kQuality, cores);
    std::printf("vipsthumbnail, one process: %.3f s; the job takes %.2f x its time\n", vipsSingle,
                jobSeconds / vipsSingle);
    std::printf("vipsthumbnail, %d single-threaded processes on a share each: %.3f s; the job "
                "takes %.2f x its time\n",
                cores, vipsPerCore, jobSeconds / vipsPerCore);
  } else {
    std::printf("vipsthumbnail not installed (scripts/bench-deps)\n");
  }

  // Quality, the detail pictures included.
  const QString convert = ImageMagickConvert();
  enginebench::QualityResult quality;
  if (vipsSingle > 0 && !convert.isEmpty()) {
    std::printf("quality: PSNR against ImageMagick's full decode + Lanczos resize to the output's size\n");
    auto vipsOutput = [](const QString& folder) {
      return [folder](const QString& source) {
        return folder + "/" + QFileInfo(source).completeBaseName() + ".jpg";
      };
    };
    enginebench::CompareQuality(run.sources, run.outputs, vipsOutput(work + "/vips"), vips,
                                convert, work, kMaxPsnrLossDb, quality);
    const enginebench::HeadlessRun details =
        enginebench::RunHeadless(detail, work + "/pelbrix-detail", kLongestSide, kQuality);
    enginebench::TimeVipsSingle(vips, detail, work + "/vips-detail", kLongestSide, kQuality);
    enginebench::CompareQuality(details.sources, details.outputs, vipsOutput(work + "/vips-detail"),
                                vips, convert, work, kMaxPsnrLossDb, quality);
    std::printf("  worst difference %+.2f dB (%s)\n", quality.worstDifference,
                qPrintable(quality.worstImage));
  } else {
    std::printf("quality not measured: vipsthumbnail or ImageMagick missing (scripts/bench-deps)\n");
  }

  // Responsiveness.
  std::printf("responsiveness: the job in the main window (offscreen), 1 ms timer\n");
  enginebench::WindowJobSettings whole;
  whole.longestSide = kLongestSide;
  whole.quality = kQuality;
  whole.targetFolder = work + QStringLiteral("/window");
  QDir().mkpath(whole.targetFolder);
  const enginebench::WindowJobFigures full = enginebench::RunJobInMainWindow(images, whole);
  std::printf("  whole job: %.3f s, %d rows, longest event-loop turn %.1f ms%s\n", full.seconds,
              full.rows, full.longestTurnMs, full.finished ? "" : " (did not end)");
  enginebench::WindowJobSettings stopped = whole;
  stopped.targetFolder = work + QStringLiteral("/window-esc");
  stopped.escAfterRows = kEscAfterImages;
  QDir().mkpath(stopped.targetFolder);
  const enginebench::WindowJobFigures esc = enginebench::RunJobInMainWindow(images, stopped);
  if (esc.escAnsweredMs)
    std::printf("  Esc after %d images: stop question after %.1f ms, answered No: %d rows, "
                "longest event-loop turn %.1f ms\n",
                kEscAfterImages, *esc.escAnsweredMs, esc.rows, esc.longestTurnMs);
  else
    std::printf("  Esc after %d images: no stop question (%d rows)\n", kEscAfterImages, esc.rows);

  // The targets.
  const bool allWritten = run.written == images.size();
  const double toPerCore = vipsPerCore > 0 ? jobSeconds / vipsPerCore : NAN;
  const double toIdeal = jobSeconds / ideal;
  const double memoryLimit = engine::kDefaultMemoryBudget + kMaxMemoryAboveBudget;
  const double longestTurn = std::max(full.longestTurnMs, esc.longestTurnMs);
  QFile loadAverage(QStringLiteral("/proc/loadavg"));
  loadAverage.open(QIODevice::ReadOnly);
  std::printf("targets (load average at the end: %s):\n",
              loadAverage.readAll().split(' ').mid(0, 3).join(' ').constData());
  std::printf("  time: job / per-core vipsthumbnail = %.3f s / %.3f s = %.2f (at most %.1f): %s\n",
              jobSeconds, vipsPerCore, toPerCore, kMaxRatioToPerCoreVips,
              Verdict(allWritten && toPerCore <= kMaxRatioToPerCoreVips));
  std::printf("  time: job / ideal = %.3f s / %.3f s = %.2f (at most %.1f): %s\n", jobSeconds,
              ideal, toIdeal, kMaxRatioToIdeal, Verdict(allWritten && toIdeal <= kMaxRatioToIdeal));
  std::printf("  peak memory: %.0f MB (at most the budget + 100 MB = %.0f MB): %s\n",
              run.peakBytes / 1e6, memoryLimit / 1e6,
              Verdict(run.peakBytes > 0 && run.peakBytes <= memoryLimit));
  std::printf("  quality: PSNR at least vipsthumbnail's - %.1f dB on all %d pictures (worst "
              "%+.2f dB): %s\n",
              kMaxPsnrLossDb, quality.compared, quality.worstDifference,
              Verdict(quality.compared > 0 && quality.holds));
  std::printf("  responsiveness: longest event-loop turn %.1f ms (at most %.0f ms): %s\n",
              longestTurn, kMaxTurnMs,
              Verdict(full.finished && esc.finished && longestTurn <= kMaxTurnMs));
  std::printf("  Esc answered in %.1f ms (at most %.0f ms): %s\n", esc.escAnsweredMs.value_or(NAN),
              kMaxTurnMs, Verdict(esc.escAnsweredMs && *esc.escAnsweredMs <= kMaxTurnMs));
  std::printf("  the same bytes with 1, 2 and 8 workers: %s\n", Verdict(identical));
  return 0;
}
