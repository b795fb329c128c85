// Measures the real resize job on a folder of images against its three targets: the factory
// settings with the size mode "Longest side" at 1024 pixels and quality 80.
//  - Speed and memory: the job run on the job thread as the program runs it, headless, with the
//    target folder given; its time against vipsthumbnail's (--size 1024x1024, Q=80) on the same
//    images in the same run (and ImageMagick's convert for comparison), and its peak memory.
//  - Quality: for every image, the PSNR of the job's output and of vipsthumbnail's against a
//    reference made by ImageMagick from the full decode with a Lanczos filter to the output's
//    exact size (vipsthumbnail made to give exactly that size where its own differs).
//  - Responsiveness: the job in the real main window (offscreen) with a 1-millisecond timer that
//    records the longest turn of the event loop; once more with Esc pressed after 5 images, timing
//    how long the stop question takes to show.
//
//   bench_engine [FOLDER]
//
// Without FOLDER it uses (and keeps between runs) 20 generated photo-like 12-megapixel JPEGs.
// scripts/bench-deps installs vipsthumbnail and ImageMagick.
#include "EngineQuality.h"
#include "EngineResponsiveness.h"

#include "engine/HeadlessJobHost.h"
#include "engine/ResizeJob.h"
#include "intake/ImageFilter.h"
#include "intake/JobListOrder.h"
#include "platform/ImageReader.h"
#include "platform/JpegExport.h"
#include "platform/Picture.h"
#include "platform/gui/Thread.h"
#include "settings/ApplyPreset.h"
#include "settings/PresetKeys.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

namespace {

constexpr int kGeneratedImages = 20;
constexpr int kGeneratedWidth = 4000;
constexpr int kGeneratedHeight = 3000;
constexpr int kLongestSide = 1024;
constexpr int kQuality = 80;
constexpr double kMaxLongestTurnMs = 50;
constexpr double kMaxPeakBytes = 300e6;
constexpr double kMaxPsnrLossDb = 1.0;
constexpr int kEscAfterImages = 5;

// A photo-like picture: a smooth sky-to-ground gradient, soft shapes, and sensor-like noise, so
// the JPEG has the size and entropy of a real photo.
QImage PhotoLikeImage(int width, int height, quint32 seed) {
  QRandomGenerator random(seed);
  QImage image(width, height, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, height);
  sky.setColorAt(0.0, QColor::fromHsv(int(random.bounded(360)), 120, 230));
  sky.setColorAt(0.55, QColor::fromHsv(int(random.bounded(360)), 60, 200));
  sky.setColorAt(1.0, QColor::fromHsv(int(random.bounded(360)), 160, 90));
  painter.fillRect(image.rect(), sky);
  for (int i = 0; i < 40; ++i) {
    const int r = 50 + int(random.bounded(600));
    QRadialGradient blob(random.bounded(width), random.bounded(height), r);
    const QColor c = QColor::fromHsv(int(random.bounded(360)), 40 + int(random.bounded(200)),
                                     40 + int(random.bounded(215)));
    blob.setColorAt(0, c);
    blob.setColorAt(1, QColor(c.red(), c.green(), c.blue(), 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(blob);
    painter.drawEllipse(blob.center(), r, r);
  }
  for (int i = 0; i < 25; ++i) {
    painter.setBrush(QColor::fromHsv(int(random.bounded(360)), int(random.bounded(255)),
                                     int(random.bounded(255))));
    painter.drawRect(int(random.bounded(width)), int(random.bounded(height)),
                     20 + int(random.bounded(400)), 20 + int(random.bounded(400)));
  }
  painter.end();
  quint32 state = seed * 2654435761u + 1;
  for (int y = 0; y < height; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      state = state * 1664525u + 1013904223u;
      const int n = int((state >> 24) % 17) - 8;
      const QRgb p = line[x];
      line[x] = qRgb(qBound(0, qRed(p) + n, 255), qBound(0, qGreen(p) + n, 255),
                     qBound(0, qBlue(p) + n, 255));
    }
  }
  return image;
}

QString GeneratedFolder() {
  QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
  if (cache.isEmpty()) cache = QDir::tempPath();
  return cache + QStringLiteral("/pelbrix-bench-engine-v1");
}

QStringList GenerateSet(const QString& folder) {
  QDir().mkpath(folder);
  QStringList paths;
  for (int i = 0; i < kGeneratedImages; ++i) {
    const QString path = folder + QStringLiteral("/photo_%1.jpg").arg(i + 1, 2, 10, QChar('0'));
    if (!QFileInfo::exists(path)) {
      Picture picture(PhotoLikeImage(kGeneratedWidth, kGeneratedHeight, quint32(i + 1)));
      picture.HorizontalResolution = picture.VerticalResolution = 300;
      SaveJpeg(picture, path, 92 * 1024 / 100);
      std::printf("generated %s\n", qPrintable(path));
    }
    paths << path;
  }
  return paths;
}

QStringList ImagesIn(const QString& folder) {
  QStringList paths;
  const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
  for (const QFileInfo& entry : entries)
    if (HasImageEnding(entry.fileName())) paths << entry.absoluteFilePath();
  return paths;
}

long PeakMemoryKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

const char* Verdict(bool holds) { return holds ? "holds" : "DOES NOT HOLD"; }

// The job as the program runs it: on the cooperative job thread, the event loop going.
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
  long peakKiB = 0;
  QStringList sources;  // in the job's order
  QStringList outputs;  // the file written for each source; empty where none was
  QString statusText;
};

HeadlessRun RunHeadless(QApplication& app, const QStringList& images, const QString& target) {
  engine::HeadlessJobHost host;
  ApplyPresetSlots(FactorySlots(), host.settings);
  host.settings.ResizeMenuIndex = QStringLiteral("4");
  host.settings.LSide = kLongestSide;
  host.settings.BildQualitaet = kQuality;
  host.settings.UseTarget = true;
  host.settings.DefaultTargetFolder = target;
  QDir().mkpath(target);
  for (const QString& path : images) host.jobs.Insert(IntakeItem::Of(GetFolderItem(path)));
  OrderJobList(host.jobs, host.settings.FileArrangement, host.settings.DateSorterDesc);

  HeadlessRun run;
  run.sources = host.jobs.DateiPfadListeArray;
  BenchJob job(host);
  QElapsedTimer clock;
  clock.start();
  job.Run();
  while (!job.done) app.processEvents(QEventLoop::WaitForMoreEvents);
  run.seconds = clock.nsecsElapsed() / 1e9;
  run.peakKiB = PeakMemoryKiB();
  run.statusText = host.statusText;
  // One row per image, in the job's order; a written image's row ends in its size ("... KB").
  for (int i = 0; i < run.sources.size(); ++i) {
    const bool written = i < host.rows.size() && host.rows[i].second.endsWith(QStringLiteral("B"));
    run.outputs << (written ? target + "/" + host.rows[i].first : QString());
  }
  return run;
}

// Seconds the command took, or a negative value when it failed.
double TimeCommand(const QString& program, const QStringList& arguments) {
  QElapsedTimer clock;
  clock.start();
  if (!enginebench::RunTool(program, arguments)) return -1;
  return clock.nsecsElapsed() / 1e9;
}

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

QString VipsOutputPattern(const QString& folder) {
  return folder + QStringLiteral("/%s.jpg[Q=%1]").arg(kQuality);
}

// vipsthumbnail's output for a source of the timed run.
QString VipsOutput(const QString& folder, const QString& source) {
  return folder + "/" + QFileInfo(source).completeBaseName() + ".jpg";
}

struct QualityResult {
  bool measured = false;
  bool holds = true;
  double worstDifference = std::numeric_limits<double>::infinity();
  QString worstImage;
};

// PSNR of our output and vipsthumbnail's for every image against the Lanczos reference.
QualityResult CompareQuality(const HeadlessRun& run, const QString& vips, const QString& vipsFolder,
                             const QString& convert, const QString& work) {
  QualityResult result;
  const QString referenceFolder = work + QStringLiteral("/reference");
  const QString exactFolder = work + QStringLiteral("/vips-exact");
  QDir().mkpath(referenceFolder);
  QDir().mkpath(exactFolder);
  std::printf("quality: PSNR against ImageMagick's full decode + Lanczos resize to the output's size\n");
  for (int i = 0; i < run.sources.size(); ++i) {
    const QString source = run.sources[i];
    const QString name = QFileInfo(source).fileName();
    const QImage ours = enginebench::LoadRgb(run.outputs[i]);
    if (ours.isNull()) {
      std::printf("  %s: no output to compare\n", qPrintable(name));
      result.holds = false;
      continue;
    }
    const QSize size = ours.size();
    const QImage reference = enginebench::LanczosReference(
        convert, source, size, referenceFolder + "/" + QFileInfo(source).completeBaseName() + ".png");
    QImage theirs = enginebench::LoadRgb(VipsOutput(vipsFolder, source));
    QString note;
    if (theirs.size() != size) {
      // Compared at the same size only: vipsthumbnail made to give exactly our size ("!").
      enginebench::RunTool(vips, {source, QStringLiteral("--size"),
                                  QStringLiteral("%1x%2!").arg(size.width()).arg(size.height()),
                                  QStringLiteral("-o"), VipsOutputPattern(exactFolder)});
      theirs = enginebench::LoadRgb(VipsOutput(exactFolder, source));
      note = QStringLiteral(" (vipsthumbnail at exactly this size)");
    }
    if (reference.isNull() || theirs.size() != size) {
      std::printf("  %s: no reference or vipsthumbnail output of %dx%d\n", qPrintable(name),
                  size.width(), size.height());
      result.holds = false;
      continue;
    }
    const double psnrOurs = enginebench::Psnr(ours, reference);
    const double psnrVips = enginebench::Psnr(theirs, reference);
    const double difference = psnrOurs - psnrVips;
    result.measured = true;
    if (!(difference >= -kMaxPsnrLossDb)) result.holds = false;
    if (difference < result.worstDifference) {
      result.worstDifference = difference;
      result.worstImage = name;
    }
    std::printf("  %s %dx%d: pelbrix %.2f dB, vipsthumbnail %.2f dB, difference %+.2f dB%s\n",
                qPrintable(name), size.width(), size.height(), psnrOurs, psnrVips, difference,
                qPrintable(note));
  }
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
  // The main window writes its first-run presets into a preferences folder of the benchmark's own.
  QTemporaryDir preferences;
  qputenv("XDG_CONFIG_HOME", preferences.path().toUtf8());
  QApplication app(argc, argv);

  const QStringList images =
      argc > 1 ? ImagesIn(QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath())
               : GenerateSet(GeneratedFolder());
  if (images.isEmpty()) {
    std::fprintf(stderr, "no images found\n");
    return 1;
  }
  double megapixels = 0;
  for (const QString& path : images) {
    const ImageInfo info = ReadImageInfo(path);
    if (info.ok()) megapixels += double(info.width) * info.height / 1e6;
  }
  QTemporaryDir output;
  const QString work = output.path();

  // Speed and memory.
  const HeadlessRun run = RunHeadless(app, images, work + QStringLiteral("/pelbrix"));
  const int written = int(std::count_if(run.outputs.begin(), run.outputs.end(),
                                        [](const QString& o) { return !o.isEmpty(); }));
  const double peakBytes = run.peakKiB * 1024.0;
  std::printf("pelbrix job: %d images (%.1f megapixels) -> %d written, longest side %d, quality %d\n",
              int(images.size()), megapixels, written, kLongestSide, kQuality);
  std::printf("  %.3f s, %.2f images/s, %.1f megapixels/s, peak memory %.0f MB (%ld MiB)\n",
              run.seconds, images.size() / run.seconds, megapixels / run.seconds, peakBytes / 1e6,
              run.peakKiB / 1024);
  if (written != images.size()) std::printf("  (%s)\n", qPrintable(run.statusText));

  const QString vips = QStandardPaths::findExecutable(QStringLiteral("vipsthumbnail"));
  const QString vipsFolder = work + QStringLiteral("/vips");
  double vipsSeconds = -1;
  if (!vips.isEmpty()) {
    QDir().mkpath(vipsFolder);
    QStringList arguments{QStringLiteral("--size"),
                          QStringLiteral("%1x%1").arg(kLongestSide), QStringLiteral("-o"),
                          VipsOutputPattern(vipsFolder)};
    arguments << images;
    vipsSeconds = TimeCommand(vips, arguments);
    if (vipsSeconds > 0)
      std::printf("vipsthumbnail: %.3f s, %.2f images/s; pelbrix takes %.2f x its time\n",
                  vipsSeconds, images.size() / vipsSeconds, run.seconds / vipsSeconds);
    else
      std::printf("vipsthumbnail failed\n");
  } else {
    std::printf("vipsthumbnail not installed (scripts/bench-deps)\n");
  }

  const QString convert = ImageMagickConvert();
  if (!convert.isEmpty()) {
    const QString folder = work + QStringLiteral("/convert");
    QDir().mkpath(folder);
    QElapsedTimer convertClock;
    convertClock.start();
    bool ok = true;
    for (const QString& path : images) {
      const QString target = folder + "/" + QFileInfo(path).completeBaseName() + ".jpg";
      ok = ok && TimeCommand(convert, {path, QStringLiteral("-resize"),
                                       QStringLiteral("%1x%1").arg(kLongestSide),
                                       QStringLiteral("-quality"), QString::number(kQuality),
                                       target}) > 0;
    }
    const double t = convertClock.nsecsElapsed() / 1e9;
    if (ok)
      std::printf("ImageMagick convert: %.3f s, %.2f images/s; pelbrix takes %.2f x its time\n", t,
                  images.size() / t, run.seconds / t);
    else
      std::printf("ImageMagick convert failed\n");
  } else {
    std::printf("ImageMagick convert not installed (scripts/bench-deps)\n");
  }

  // Quality.
  QualityResult quality;
  if (vipsSeconds > 0 && !convert.isEmpty())
    quality = CompareQuality(run, vips, vipsFolder, convert, work);
  if (quality.measured)
    std::printf("  worst difference %+.2f dB (%s)\n", quality.worstDifference,
                qPrintable(quality.worstImage));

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
  const double ratio = vipsSeconds > 0 ? run.seconds / vipsSeconds : NAN;
  const bool fastEnough = vipsSeconds > 0 && ratio <= 1.0 && written == images.size();
  const bool smallEnough = peakBytes < kMaxPeakBytes;
  const double longestTurn = std::max(full.longestTurnMs, esc.longestTurnMs);
  const bool responsive = full.finished && esc.finished && longestTurn <= kMaxLongestTurnMs &&
                          esc.escAnsweredMs && *esc.escAnsweredMs <= kMaxLongestTurnMs;
  std::printf("targets:\n");
  std::printf("  time: pelbrix / vipsthumbnail = %.3f s / %.3f s = %.2f (at most 1): %s\n",
              run.seconds, vipsSeconds, ratio, Verdict(fastEnough));
  std::printf("  peak memory: %.0f MB (under 300 MB): %s\n", peakBytes / 1e6, Verdict(smallEnough));
  std::printf("  quality: pelbrix's PSNR at least vipsthumbnail's - 1 dB on every image (worst "
              "%+.2f dB): %s\n",
              quality.worstDifference, Verdict(quality.measured && quality.holds));
  std::printf("  responsiveness: longest event-loop turn %.1f ms, Esc answered in %.1f ms (each at "
              "most 50 ms): %s\n",
              longestTurn, esc.escAnsweredMs.value_or(NAN), Verdict(responsive));
  return 0;
}
