// Times the real resize job on a folder of images: the factory settings with the size mode
// "Longest side" at 1024 pixels, run on the job thread as the program runs it, headless, with the
// target folder given. Prints images and megapixels per second and the peak memory, and, when
// vipsthumbnail and ImageMagick's convert are installed, their times on the same images.
//
//   bench_engine [FOLDER]
//
// Without FOLDER it uses (and keeps between runs) 20 generated photo-like 12-megapixel JPEGs.
#include "engine/HeadlessJobHost.h"
#include "engine/ResizeJob.h"
#include "intake/ImageFilter.h"
#include "platform/ImageReader.h"
#include "platform/JpegExport.h"
#include "platform/Picture.h"
#include "platform/gui/Thread.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {

constexpr int kGeneratedImages = 20;
constexpr int kGeneratedWidth = 4000;
constexpr int kGeneratedHeight = 3000;
constexpr int kLongestSide = 1024;
constexpr int kQuality = 80;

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

long PeakMemoryMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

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

// Seconds the command took, or a negative value when it failed.
double TimeCommand(const QString& program, const QStringList& arguments) {
  QElapsedTimer clock;
  clock.start();
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.start(program, arguments);
  if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0)
    return -1;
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

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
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
  engine::HeadlessJobHost host;
  host.settings.ResizeMenuIndex = QStringLiteral("4");
  host.settings.LSide = kLongestSide;
  host.settings.BildQualitaet = kQuality;
  host.settings.UseTarget = true;
  host.settings.DefaultTargetFolder = output.path() + QStringLiteral("/pelbrix");
  QDir().mkpath(host.settings.DefaultTargetFolder);
  host.settings.FileArrangement = 0;
  for (const QString& path : images) host.jobs.Insert(IntakeItem::Of(GetFolderItem(path)));

  BenchJob job(host);
  QElapsedTimer clock;
  clock.start();
  job.Run();
  while (!job.done) app.processEvents(QEventLoop::WaitForMoreEvents);
  const double seconds = clock.nsecsElapsed() / 1e9;

  int written = 0;
  for (const auto& row : host.rows)
    if (row.second.endsWith(QStringLiteral("B"))) ++written;
  std::printf("pelbrix job: %d images (%.1f megapixels) -> %d written, longest side %d, quality %d\n",
              int(images.size()), megapixels, written, kLongestSide, kQuality);
  std::printf("  %.3f s, %.2f images/s, %.1f megapixels/s, peak memory %ld MiB\n", seconds,
              images.size() / seconds, megapixels / seconds, PeakMemoryMiB());
  if (written != images.size()) std::printf("  (%s)\n", qPrintable(host.statusText));

  const QString vips = QStandardPaths::findExecutable(QStringLiteral("vipsthumbnail"));
  if (!vips.isEmpty()) {
    QDir().mkpath(output.path() + QStringLiteral("/vips"));
    QStringList arguments{QStringLiteral("-s"), QString::number(kLongestSide),
                          QStringLiteral("-o"),
                          output.path() + QStringLiteral("/vips/%s.jpg[Q=%1]").arg(kQuality)};
    arguments << images;
    const double t = TimeCommand(vips, arguments);
    if (t > 0)
      std::printf("vipsthumbnail: %.3f s, %.2f images/s; pelbrix takes %.2f x its time\n", t,
                  images.size() / t, seconds / t);
    else
      std::printf("vipsthumbnail failed\n");
  } else {
    std::printf("vipsthumbnail not installed (scripts/bench-deps)\n");
  }

  const QString convert = ImageMagickConvert();
  if (!convert.isEmpty()) {
    const QString folder = output.path() + QStringLiteral("/convert");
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
                  images.size() / t, seconds / t);
    else
      std::printf("ImageMagick convert failed\n");
  } else {
    std::printf("ImageMagick convert not installed (scripts/bench-deps)\n");
  }
  return 0;
}
