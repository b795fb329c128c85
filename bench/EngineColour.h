#pragma once
// What a colour profile costs the job: six real photos (one of each wallpaper, enlarged to
// 6000 x 4000, 24 megapixels) as JPEGs of three kinds: Adobe RGB and ProPhoto (their pixels turned
// into the profile's colours by ImageMagick, so that each shows the photo as it was) and CMYK
// with Ghostscript's CMYK printer profile (Adobe's inverted form); each beside the same files
// untagged (jpegtran, the pixels untouched). The real job, on every worker as the program runs it,
// resizes the six to the longest side of 1024 (decoded at 1/2) and to their own size (every pixel
// converted), quality 80, tagged and untagged in turns, three rounds in one run after a job not
// counted; the figures are the medians of the wall time, the processor time and the peak memory
// of the jobs.
#include "EngineJob.h"
#include "EngineQuality.h"
#include "EngineResponsiveness.h"
#include "EngineScales.h"
#include "EngineSets.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace enginebench {

// The most a profile may cost: its job's wall time over the untagged job's at the longest side of
// 1024 and at the photos' own size, and its peak memory over the untagged job's.
struct ColourTargets {
  double rgbAt1024 = 1.15, rgbOwnSize = 1.25;
  double cmyk = 1.3;
  double memory = 1.5;
};

namespace colourbench {

struct Kind {
  const char* name;
  QString profile;
  bool cmyk;
};

struct Figures {
  std::vector<double> wall, cpu, peak;  // a value a round
};

// The six photos as JPEGs of `kind`, tagged and untagged, made once into the cache folder.
inline bool MakeFiles(const QString& convert, const QStringList& photos, const Kind& kind, const QString& srgb,
                      QStringList& tagged, QStringList& plain) {
  const QString folder = CacheFolder(QStringLiteral("pelbrix-bench-engine-colour-v1"));
  const QString stem = QString(kind.name).remove(' ');
  for (int i = 0; i < photos.size(); ++i) {
    const QString with = folder + QStringLiteral("/%1-%2.jpg").arg(stem).arg(i);
    const QString without = folder + QStringLiteral("/%1-%2-untagged.jpg").arg(stem).arg(i);
    if (!QFileInfo::exists(with) &&
        !RunTool(convert, {photos[i], QStringLiteral("-resize"), QStringLiteral("6000x4000!"), QStringLiteral("-profile"),
                           srgb, QStringLiteral("-profile"), kind.profile, QStringLiteral("-quality"),
                           QStringLiteral("92"), with}))
      return false;
    if (!QFileInfo::exists(without) &&
        !RunTool(QStringLiteral("jpegtran"), {QStringLiteral("-copy"), QStringLiteral("none"), QStringLiteral("-outfile"),
                                              without, with}))
      return false;
    tagged << with;
    plain << without;
  }
  return true;
}

inline void Measure(const QStringList& images, const QString& target, int side, Figures& figures) {
  QDir(target).removeRecursively();
  const HeadlessRun r = RunHeadless(images, target, side, 80);
  const bool whole = r.written == images.size();
  figures.wall.push_back(whole ? r.seconds : -1);
  figures.cpu.push_back(whole ? r.cpuSeconds : -1);
  figures.peak.push_back(r.peakBytes);
}

}  // namespace colourbench

// Prints the figures; false where a target does not hold, or where the files cannot be made.
inline bool PrintColourCosts(const QString& convert, const QStringList& realPhotos, const QString& work,
                             const ColourTargets& targets) {
  using namespace colourbench;
  const QString ghostscript = QStringLiteral("/usr/share/color/icc/ghostscript/");
  const Kind kinds[] = {
      {"Adobe RGB", QStringLiteral("/usr/share/color/icc/compatibleWithAdobeRGB1998.icc"), false},
      {"ProPhoto", QStringLiteral("/usr/share/color/icc/colord/ProPhotoRGB.icc"), false},
      {"CMYK", ghostscript + QStringLiteral("default_cmyk.icc"), true},
  };
  const QString srgb = ghostscript + QStringLiteral("srgb.icc");
  bool present = !convert.isEmpty() && QFileInfo::exists(srgb);
  for (const Kind& kind : kinds) present = present && QFileInfo::exists(kind.profile);
  if (!present) {
    std::printf("colour: Ghostscript's, colord's and icc-profiles-free's profiles or ImageMagick missing (scripts/bench-deps)\n");
    return false;
  }
  const QStringList photos = OnePerWallpaper(realPhotos).mid(0, 6);
  constexpr int kKinds = int(std::size(kinds)), kRounds = 3;
  const int sides[] = {1024, 6000};
  QStringList tagged[kKinds], plain[kKinds];
  for (int k = 0; k < kKinds; ++k)
    if (!MakeFiles(convert, photos, kinds[k], srgb, tagged[k], plain[k])) {
      std::printf("  %s: the files could not be made\n", kinds[k].name);
      return false;
    }
  // [kind][side][0 tagged, 1 untagged]
  Figures figures[kKinds][2][2];
  const QString target = work + QStringLiteral("/colour-out");
  // The first job of the process starts its workers and the libraries' first use; measured, it
  // would count against whichever kind came first.
  Figures warmUp;
  Measure(plain[0], target, sides[0], warmUp);
  for (int round = 0; round < kRounds; ++round)
    for (int s = 0; s < 2; ++s)
      for (int k = 0; k < kKinds; ++k) {
        Measure(tagged[k], target, sides[s], figures[k][s][0]);
        Measure(plain[k], target, sides[s], figures[k][s][1]);
      }

  std::printf("colour profiles: %d real photos at 6000 x 4000, one job of them on every worker, tagged and "
              "untagged in turns, %d rounds (medians; load average at the end: %s)\n",
              int(photos.size()), kRounds, LoadAverage().constData());
  std::printf("  %-9s  %-12s  %15s  %15s  %13s  %6s  %6s  %6s  %s\n", "JPEG", "output", "wall s", "processor s",
              "peak MB", "wall", "proc.", "memory", "wall a round");
  bool rgbHolds = true, cmykHolds = true, memoryHolds = true, ran = true;
  for (int k = 0; k < kKinds; ++k)
    for (int s = 0; s < 2; ++s) {
      const Figures& with = figures[k][s][0];
      const Figures& without = figures[k][s][1];
      for (double seconds : with.wall) ran = ran && seconds > 0;
      for (double seconds : without.wall) ran = ran && seconds > 0;
      const double wall = Median(with.wall) / Median(without.wall);
      const double cpu = Median(with.cpu) / Median(without.cpu);
      const double memory = Median(with.peak) / Median(without.peak);
      const double limit = kinds[k].cmyk ? targets.cmyk : s == 0 ? targets.rgbAt1024 : targets.rgbOwnSize;
      (kinds[k].cmyk ? cmykHolds : rgbHolds) &= wall <= limit;
      memoryHolds &= memory <= targets.memory;
      QString rounds;
      for (int r = 0; r < kRounds; ++r) rounds += QStringLiteral(" %1").arg(with.wall[r] / without.wall[r], 0, 'f', 2);
      std::printf("  %-9s  %-12s  %6.2f / %6.2f  %6.2f / %6.2f  %5.0f / %5.0f  %5.2fx  %5.2fx  %5.2fx %s\n",
                  kinds[k].name, s == 0 ? "longest 1024" : "own size", Median(with.wall), Median(without.wall),
                  Median(with.cpu), Median(without.cpu), Median(with.peak) / 1e6, Median(without.peak) / 1e6, wall,
                  cpu, memory, qPrintable(rounds));
    }
  std::printf("  an RGB profile (Adobe RGB, ProPhoto) costs at most %.2f x the wall time at longest 1024, %.2f x at "
              "their own size: %s\n",
              targets.rgbAt1024, targets.rgbOwnSize, Verdict(ran && rgbHolds));
  std::printf("  a CMYK printer profile costs at most %.2f x the wall time at both: %s\n", targets.cmyk,
              Verdict(ran && cmykHolds));
  std::printf("  the peak memory at most %.2f x the untagged job's: %s\n", targets.memory, Verdict(ran && memoryHolds));
  return ran && rgbHolds && cmykHolds && memoryHolds;
}

}  // namespace enginebench
