#pragma once
// What a colour profile costs the job: a 24-megapixel photo (a real one enlarged to 6000 x 4000)
// as a CMYK JPEG (Adobe's inverted form) with Ghostscript's CMYK profile, and as an Adobe RGB JPEG
// with its profile, each beside the same file with the profile's segments taken out (jpegtran,
// the pixels untouched). Each is resized by the real job, alone on one worker, to the longest side
// of 1024 (its usual work: decoded at 1/4) and to its own size (decoded whole, every pixel
// converted), quality 80; the job's processor time, best of three.
#include "EngineJob.h"
#include "EngineQuality.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace enginebench {

// The job's processor time for one image, best of three.
inline double BestJobSeconds(const QString& image, const QString& target, int side) {
  double best = 1e9;
  for (int run = 0; run < 3; ++run) {
    QDir(target).removeRecursively();
    const HeadlessRun r = RunHeadless({image}, target, side, 80, 1);
    if (r.written != 1) return -1;
    best = std::min(best, r.cpuSeconds);
  }
  return best;
}

// Prints the figures; false where the CMYK profile costs more than maxCmykShare (0.3: 30 %) more
// at either size, or where the files cannot be made.
inline bool PrintColourCosts(const QString& convert, const QString& photo, const QString& work, double maxCmykShare) {
  const QString profiles = QStringLiteral("/usr/share/color/icc/ghostscript/");
  const QString cmykProfile = profiles + QStringLiteral("default_cmyk.icc"), srgb = profiles + QStringLiteral("srgb.icc");
  const QString adobe = QStringLiteral("/usr/share/color/icc/compatibleWithAdobeRGB1998.icc");
  if (!QFileInfo::exists(cmykProfile) || !QFileInfo::exists(adobe) || convert.isEmpty()) {
    std::printf("colour: Ghostscript's and icc-profiles-free's profiles or ImageMagick missing (scripts/bench-deps)\n");
    return false;
  }
  const QString folder = work + QStringLiteral("/colour");
  QDir().mkpath(folder);
  struct Kind {
    const char* name;
    QString profile;
  } kinds[] = {{"CMYK", cmykProfile}, {"Adobe RGB", adobe}};
  bool holds = true;
  std::printf("colour profiles: a 6000 x 4000 photo, one job of one image on one worker, processor time (best of 3)\n");
  std::printf("  %-10s  %-13s  %10s  %10s  %s\n", "JPEG", "output", "profile", "none", "cost of the profile");
  for (const Kind& kind : kinds) {
    const QString tagged = folder + "/" + QString(kind.name).remove(' ') + ".jpg";
    const QString plain = folder + "/" + QString(kind.name).remove(' ') + "-plain.jpg";
    if (!RunTool(convert, {photo, QStringLiteral("-resize"), QStringLiteral("6000x4000!"), QStringLiteral("-profile"), srgb,
                              QStringLiteral("-profile"), kind.profile, QStringLiteral("-quality"), QStringLiteral("92"), tagged}) ||
        !RunTool(QStringLiteral("jpegtran"), {QStringLiteral("-copy"), QStringLiteral("none"), QStringLiteral("-outfile"), plain, tagged})) {
      std::printf("  %s: the files could not be made\n", kind.name);
      return false;
    }
    for (int side : {1024, 6000}) {
      const double with = BestJobSeconds(tagged, folder + "/out", side);
      const double without = BestJobSeconds(plain, folder + "/out", side);
      const double share = with / without - 1;
      const bool cmyk = kind.profile == cmykProfile;
      if (cmyk && share > maxCmykShare) holds = false;
      std::printf("  %-10s  %-13s  %8.0f ms  %8.0f ms  %+5.0f %%%s\n", kind.name,
                  side == 1024 ? "longest 1024" : "6000 x 4000", with * 1e3, without * 1e3, share * 100,
                  cmyk ? (share > maxCmykShare ? "  (above the target)" : "") : "");
    }
  }
  std::printf("  a CMYK profile costs at most %.0f %% more: %s\n", maxCmykShare * 100, Verdict(holds));
  return holds;
}

}  // namespace enginebench
