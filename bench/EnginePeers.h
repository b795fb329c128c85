#pragma once
// The times bench_engine compares the job with: vipsthumbnail over all the files in one process;
// vipsthumbnail run once per core, each process single-threaded on an equal share of the files
// (the way a user scripts it); and the program's own per-image work done on one thread, image
// after image, alone or as one copy per core on equal shares.
#include "EngineQuality.h"

#include "engine/ImagePreparation.h"
#include "engine/OutputFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace enginebench {

inline QStringList VipsArguments(const QStringList& images, const QString& folder, int side,
                                 int quality) {
  QStringList arguments{QStringLiteral("--size"), QStringLiteral("%1x%1").arg(side),
                        QStringLiteral("-o"), VipsOutputPattern(folder, quality)};
  return arguments + images;
}

// Seconds one vipsthumbnail took over all the images; negative when it failed.
inline double TimeVipsSingle(const QString& vips, const QStringList& images, const QString& folder,
                             int side, int quality) {
  QDir().mkpath(folder);
  QElapsedTimer clock;
  clock.start();
  if (!RunTool(vips, VipsArguments(images, folder, side, quality))) return -1;
  return clock.nsecsElapsed() / 1e9;
}

// Seconds until `cores` single-threaded vipsthumbnail processes, started together, each on every
// cores-th image, have all ended; negative when one failed.
inline double TimeVipsPerCore(const QString& vips, const QStringList& images, const QString& folder,
                              int side, int quality, int cores) {
  QDir().mkpath(folder);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("VIPS_CONCURRENCY"), QStringLiteral("1"));
  std::vector<std::unique_ptr<QProcess>> processes;
  QElapsedTimer clock;
  clock.start();
  for (int core = 0; core < cores; ++core) {
    QStringList share;
    for (int i = core; i < images.size(); i += cores) share << images[i];
    if (share.isEmpty()) continue;
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(vips, VipsArguments(share, folder, side, quality));
    processes.push_back(std::move(process));
  }
  bool ok = true;
  for (auto& process : processes)
    ok = process->waitForFinished(-1) && process->exitCode() == 0 && ok;
  return ok ? clock.nsecsElapsed() / 1e9 : -1;
}

// The program's own work for every image (judging, decoding, drawing, encoding, writing) on one
// thread, image after image: the seconds it took in all.
inline double SingleThreadSeconds(const QStringList& images, const engine::PreparationSettings& settings,
                                  const QString& folder) {
  QDir().mkpath(folder);
  std::mutex stamping;
  QElapsedTimer clock;
  clock.start();
  for (const QString& path : images) {
    engine::PreparedImage image = engine::JudgeImage(path, settings.limits, settings.size);
    if (!engine::NeedsDrawing(image)) continue;
    if (engine::DrawImage(path, image, settings, [] { return false; }, stamping)) continue;
    const FolderItem target(folder + "/" + QFileInfo(path).completeBaseName() + ".jpg");
    if (!image.jpeg.isEmpty()) engine::WriteOutputFile(image.jpeg, target, std::nullopt);
  }
  return clock.nsecsElapsed() / 1e9;
}

// The same single-threaded work run as one copy per core at once, each on every cores-th image:
// seconds until all have ended. The ideal the way vipsthumbnail per core is run.
inline double PerCoreSingleSeconds(const QStringList& images,
                                   const engine::PreparationSettings& settings,
                                   const QString& folder, int cores) {
  QElapsedTimer clock;
  clock.start();
  std::vector<std::thread> copies;
  for (int core = 0; core < cores; ++core) {
    QStringList share;
    for (int i = core; i < images.size(); i += cores) share << images[i];
    copies.emplace_back([&, share] { SingleThreadSeconds(share, settings, folder); });
  }
  for (std::thread& copy : copies) copy.join();
  return clock.nsecsElapsed() / 1e9;
}

}  // namespace enginebench
