// Measures the real resize job against its targets: the factory settings with the size mode
// "Longest side" at 1024 pixels, quality 80 (and 100 for quality).
//  - Sets: 24 generated photo-like JPEGs (1.7 to 14.7 megapixels); real photographs (Debian's
//    wallpaper packages, where installed); and a mixed set made from them (large JPEGs, PNG in RGB,
//    RGBA and 16 bits, TIFF in three compressions, photos in all eight EXIF orientations at odd
//    sizes). Or the images of one FOLDER.
//  - Speed (EngineSetRun.h): the whole job (headless, on the job thread as the program runs it)
//    against vipsthumbnail once per core on equal shares and in one process, and against its
//    ideal, measured in the same runs: the job's processor time / its workers, and the program's
//    single-threaded work as one copy per core. Job and peers run in turns, three times; the
//    targets take the medians.
//  - The workers' busy share, the peak memory, the same bytes with 1, 2 and 8 workers.
//  - Quality: for every image (and a zone plate and a page of small text) the PSNR of the job's
//    output and vipsthumbnail's against a Lanczos resize of the full picture, at 80 and at 100.
//  - Decode scales (EngineScales.h): per fast scale the time and the PSNR on real photos.
//  - Colour (EngineColour.h): what converting through an Adobe RGB, a ProPhoto or a CMYK printer
//    profile costs a job of six 24-megapixel JPEGs.
//  - Memory (EngineMemory.h): each mixed image's count against its measured peak; with --memory
//    also enlarged outputs, and a job of three images enlarged to 16384 against one alone.
//  - Responsiveness: the job in the real main window (offscreen) with every core busy, with a
//    1-millisecond timer recording the longest turn of the event loop; once more with Esc pressed
//    after 5 images, timing how long the stop question takes to show.
//
//   bench_engine [FOLDER]     FOLDER's images, or the three sets above
//   bench_engine --soak       a 200-image and a 2,000-image job: peak memory and time
//   bench_engine --repeat [N] [WORKERS]  the job N times (5) in one process: time, peak memory,
//                             page faults and processor time of each run, the first one cold
//   bench_engine --scales     the decode scales alone
//   bench_engine --memory     the memory counts alone, of reduced and of enlarged outputs
//   bench_engine --colour     what an Adobe RGB, a ProPhoto and a CMYK profile cost a job of six
//                             24-megapixel JPEGs
//
// Generated images are kept between runs in the cache folder. scripts/bench-deps installs
// vipsthumbnail, ImageMagick and the wallpaper packages.
#include "EngineColour.h"
#include "EngineJob.h"
#include "EngineMemory.h"
#include "EngineRealSets.h"
#include "EngineScales.h"
#include "EnginePeers.h"
#include "EngineQuality.h"
#include "EngineResponsiveness.h"
#include "EngineSetRun.h"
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
#include <vector>

namespace {

constexpr int kLongestSide = 1024;
constexpr int kQuality = 80;
constexpr double kMaxRatioToPerCoreVipsOnPhotos = 0.6;
constexpr double kMaxRatioToPerCoreVipsMixed = 0.8;
constexpr double kMaxRatioToIdeal = 1.25;
constexpr double kMinBusyShare = 0.9;
constexpr double kMaxMemoryAboveBudget = 100e6;
constexpr double kMaxPsnrLossDb = 0.1;
constexpr double kMaxTurnMs = 16;
constexpr int kEscAfterImages = 5;
constexpr double kSoakMaxMemoryGrowth = 50e6;
constexpr double kSoakMaxPerImageGrowth = 1.25;  // "linear": per-image time within 25 %
// Outputs larger than the budget are drawn one at a time, whatever the job's length.
constexpr double kMaxEnlargedJobToOne = 1.5;

using enginebench::Verdict;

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

engine::PreparationSettings JobPreparation(int quality = kQuality) {
  CurrentSetting settings;
  enginebench::BenchSettings(settings, kLongestSide, quality);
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

// The same job again and again in one process: how much the first run pays for what later runs
// find ready (heaps, caches).
// set: "real" (the real photographs), "mixed", a folder, or empty (the generated photos).
int Repeat(int runs, int workers, const QString& set) {
  const QStringList images = set == QLatin1String("real")    ? enginebench::RealPhotos()
                             : set == QLatin1String("mixed") ? enginebench::MixedSet(ImageMagickConvert())
                             : !set.isEmpty() ? enginebench::ImagesIn(QFileInfo(set).absoluteFilePath())
                                              : enginebench::PhotoSet();
  QTemporaryDir output;
  for (int i = 0; i < runs; ++i) {
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    const enginebench::HeadlessRun run = enginebench::RunHeadless(
        images, output.path() + QStringLiteral("/run-%1").arg(i), kLongestSide, kQuality, workers);
    getrusage(RUSAGE_SELF, &after);
    std::printf("run %d: %.3f s, peak memory %.0f MB, %ld page faults, processor time %.3f s, "
                "workers busy %.0f %%\n",
                i + 1, run.seconds, run.peakBytes / 1e6, after.ru_minflt - before.ru_minflt,
                enginebench::CpuSeconds(after) - enginebench::CpuSeconds(before),
                100 * run.workers.busySeconds /
                    std::max(1e-9, run.workers.workers * run.workers.seconds));
  }
  return 0;
}

// The targets of one set.
void PrintTargets(const enginebench::SetFigures& f, double maxToVips) {
  const double toVips = f.job / f.vipsPerCore, toIdeal = f.job / f.cpuIdeal;
  const double memoryLimit = engine::kDefaultMemoryBudget + kMaxMemoryAboveBudget;
  std::printf("  %s (%d images):\n", qPrintable(f.name), f.images);
  std::printf("    job / per-core vipsthumbnail = %.3f s / %.3f s = %.2f (at most %.1f): %s; one "
              "vipsthumbnail %.3f s (%.2f)\n",
              f.job, f.vipsPerCore, toVips, maxToVips, Verdict(f.allWritten && toVips <= maxToVips),
              f.vipsSingle, f.job / f.vipsSingle);
  std::printf("    job / ideal (processor time / workers) = %.3f s / %.3f s = %.2f (at most %.2f): "
              "%s; single-threaded copies per core %.3f s (%.2f)\n",
              f.job, f.cpuIdeal, toIdeal, kMaxRatioToIdeal, Verdict(toIdeal <= kMaxRatioToIdeal),
              f.perCoreSingle, f.job / f.perCoreSingle);
  std::printf("    workers busy %.0f %% of the job (at least %.0f %%): %s\n", f.busyShare * 100,
              kMinBusyShare * 100, Verdict(f.busyShare >= kMinBusyShare));
  std::printf("    peak memory %.0f MB (at most the budget + 100 MB = %.0f MB): %s\n",
              f.peakBytes / 1e6, memoryLimit / 1e6, Verdict(f.peakBytes <= memoryLimit));
  std::printf("    PSNR at least vipsthumbnail's - %.1f dB: Q80 worst %+.2f dB (%s), Q100 worst "
              "%+.2f dB (%s): %s\n",
              kMaxPsnrLossDb, f.q80.worstDifference, qPrintable(f.q80.worstImage),
              f.q100.worstDifference, qPrintable(f.q100.worstImage),
              Verdict(f.q80.compared > 0 && f.q80.holds && f.q100.holds));
  std::printf("    the same bytes with 1, 2 and 8 workers: %s\n", Verdict(f.identical));
}

}  // namespace

int main(int argc, char** argv) {
  enginebench::OffscreenWithOwnPreferences environment;
  QApplication app(argc, argv);
  const QStringList arguments = app.arguments();
  const QString mode = arguments.size() > 1 ? arguments[1] : QString();
  if (arguments.size() > 2 && mode == QLatin1String("--soak-job")) return SoakJob(arguments[2].toInt());
  if (mode == QLatin1String("--soak")) return Soak(argv[0]);
  if (arguments.size() > 2 && mode == QLatin1String("--draw-peak")) {
    enginebench::DrawCase c = enginebench::DrawCaseOf(arguments.mid(2));
    if (arguments.size() == 3) c.side = kLongestSide;
    return enginebench::DrawPeak(c);
  }
  if (arguments.size() > 3 && mode == QLatin1String("--enlarge-job"))
    return enginebench::EnlargeJob(arguments[2], arguments[3].toInt());
  if (mode == QLatin1String("--repeat"))
    return Repeat(arguments.size() > 2 ? arguments[2].toInt() : 5,
                  arguments.size() > 3 ? arguments[3].toInt() : 0,
                  arguments.size() > 4 ? arguments[4] : QString());

  QTemporaryDir output;
  const QString work = output.path();
  const QString convert = ImageMagickConvert();
  enginebench::SetTools tools;
  tools.vips = QStandardPaths::findExecutable(QStringLiteral("vipsthumbnail"));
  tools.convert = convert;
  tools.side = kLongestSide;
  tools.quality = kQuality;
  tools.maxLossDb = kMaxPsnrLossDb;
  tools.cores = engine::ImageLookahead::DefaultWorkerCount();
  tools.preparation = [](int quality) { return JobPreparation(quality); };
  if (tools.vips.isEmpty() || convert.isEmpty())
    std::printf("vipsthumbnail or ImageMagick missing (scripts/bench-deps): no peers, no quality\n");
  const QStringList photos = enginebench::RealPhotos();
  if (mode == QLatin1String("--colour")) {
    if (photos.isEmpty()) {
      std::printf("no real photos (scripts/bench-deps)\n");
      return 1;
    }
    return enginebench::PrintColourCosts(convert, photos, work, enginebench::ColourTargets{}) ? 0 : 1;
  }
  if (mode == QLatin1String("--scales") || (mode.isEmpty() && !photos.isEmpty() && !convert.isEmpty())) {
    const QStringList one = enginebench::UniquelyNamed(enginebench::OnePerWallpaper(photos));
    enginebench::PrintScales(enginebench::MeasureScales(one, tools.vips, convert, work), int(one.size()),
                             kMaxPsnrLossDb);
    if (!mode.isEmpty()) return 0;
  }
  // Made (once, into the cache folder) only where it is measured.
  const QStringList mixed = mode.isEmpty() || mode == QLatin1String("--memory") ? enginebench::MixedSet(convert)
                                                                               : QStringList();
  if (mode.isEmpty()) enginebench::PrintMemory(argv[0], mixed, kLongestSide, false);
  if (mode == QLatin1String("--memory")) {
    enginebench::PrintMemory(argv[0], mixed, kLongestSide, true);
    const auto photo = std::find_if(mixed.begin(), mixed.end(), [](const QString& path) {
      return path.endsWith(QLatin1String("/turned_1.jpg"));
    });
    if (photo != mixed.end()) enginebench::PrintEnlargedJobs(argv[0], *photo, kMaxEnlargedJobToOne);
    return 0;
  }

  struct Set {
    QString name;
    QStringList images;
    QStringList detail;
    double maxToVips;
  };
  std::vector<Set> sets;
  if (!mode.isEmpty()) {
    sets.push_back({QFileInfo(mode).fileName(), enginebench::ImagesIn(QFileInfo(mode).absoluteFilePath()),
                    {}, kMaxRatioToPerCoreVipsMixed});
  } else {
    sets.push_back({QStringLiteral("generated photos"), enginebench::PhotoSet(),
                    enginebench::DetailSet(), kMaxRatioToPerCoreVipsOnPhotos});
    if (!photos.isEmpty())
      sets.push_back({QStringLiteral("real photos"), enginebench::UniquelyNamed(photos), {},
                      kMaxRatioToPerCoreVipsOnPhotos});
    sets.push_back({QStringLiteral("mixed"), mixed, {}, kMaxRatioToPerCoreVipsMixed});
  }
  std::vector<enginebench::SetFigures> figures;
  for (const Set& set : sets) {
    if (set.images.isEmpty()) continue;
    figures.push_back(enginebench::MeasureSet(set.name, set.images, set.detail, tools, work));
  }
  if (figures.empty()) {
    std::fprintf(stderr, "no images found\n");
    return 1;
  }

  // Responsiveness, with every core busy: the last set (the mixed one) in the main window.
  const QStringList busiest = sets.back().images;
  std::printf("responsiveness: the job in the main window (offscreen), 1 ms timer, %d workers\n",
              tools.cores);
  enginebench::WindowJobSettings whole;
  whole.longestSide = kLongestSide;
  whole.quality = kQuality;
  whole.targetFolder = work + QStringLiteral("/window");
  QDir().mkpath(whole.targetFolder);
  const enginebench::WindowJobFigures full = enginebench::RunJobInMainWindow(busiest, whole);
  std::printf("  whole job: %.3f s, %d rows, longest event-loop turn %.1f ms%s\n", full.seconds,
              full.rows, full.longestTurnMs, full.finished ? "" : " (did not end)");
  enginebench::WindowJobSettings stopped = whole;
  stopped.targetFolder = work + QStringLiteral("/window-esc");
  stopped.escAfterRows = kEscAfterImages;
  QDir().mkpath(stopped.targetFolder);
  const enginebench::WindowJobFigures esc = enginebench::RunJobInMainWindow(busiest, stopped);
  if (esc.escAnsweredMs)
    std::printf("  Esc after %d images: stop question after %.1f ms, answered No: %d rows, "
                "longest event-loop turn %.1f ms\n",
                kEscAfterImages, *esc.escAnsweredMs, esc.rows, esc.longestTurnMs);
  else
    std::printf("  Esc after %d images: no stop question (%d rows)\n", kEscAfterImages, esc.rows);

  std::printf("targets (load average at the end: %s; %d cores for the process):\n",
              enginebench::LoadAverage().constData(), tools.cores);
  for (size_t i = 0; i < figures.size(); ++i) PrintTargets(figures[i], sets[i].maxToVips);
  const double longestTurn = std::max(full.longestTurnMs, esc.longestTurnMs);
  std::printf("  responsiveness: longest event-loop turn %.1f ms (at most %.0f ms): %s\n",
              longestTurn, kMaxTurnMs,
              Verdict(full.finished && esc.finished && longestTurn <= kMaxTurnMs));
  // The stop question waits for the image under way (the job asks between two images), so its
  // time is that image's; what must hold is that no further image is begun before it.
  std::printf("  Esc asked about at the next image's start, %.1f ms later, after %d more rows (at most 1): %s\n",
              esc.escAnsweredMs.value_or(NAN), esc.rowsAtQuestion - esc.rowsAtEsc,
              Verdict(esc.escAnsweredMs && esc.rowsAtQuestion - esc.rowsAtEsc <= 1));
  return 0;
}
