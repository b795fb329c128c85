#pragma once
// Which of the JPEG decoder's fast scales (1/8, 1/4, 1/2, 1) an output can be drawn from without
// losing quality: for real photos and two output sizes, each scale that gives at least the
// output's pixels is drawn (streamed, as the job draws) and timed on one thread (processor time,
// best of three), and its output, before any JPEG encoding, is compared with a Lanczos reference
// of the full picture; vipsthumbnail's lossless (PNG) output of the same size beside it. The
// job's margin (SourceDecode.h) is right when the scale it picks is never below vipsthumbnail.
#include "EngineQuality.h"

#include "engine/SourceDecode.h"
#include "platform/formats/jpeg/ImageReaderJpeg.h"

#include <QFileInfo>
#include <array>
#include <ctime>
#include <map>

namespace enginebench {

inline double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

// The largest photo of each wallpaper (a folder of sizes of one photo) among `photos`.
inline QStringList OnePerWallpaper(const QStringList& photos) {
  std::map<QString, std::pair<qint64, QString>> largest;
  for (const QString& path : photos) {
    const ImageInfo info = ReadImageInfo(path);
    const QString key = path.contains(QStringLiteral("/contents/images")) ? path.section('/', 0, -4) : path;
    const qint64 pixels = qint64(info.width) * info.height;
    if (pixels > largest[key].first) largest[key] = {pixels, path};
  }
  QStringList result;
  for (const auto& [key, best] : largest) result << best.second;
  return result;
}

struct ScaleCase {
  double ratio = 0;    // decoded pixels per output pixel along the longer side
  double seconds = 0;  // processor time of the streamed decode and resample
  double fullSeconds = 0;  // the same at 8/8
  double psnr = 0;
  double vipsPsnr = 0;
};

// One case per photo, output and usable scale; keyed by the scale in eighths.
inline std::map<int, std::vector<ScaleCase>> MeasureScales(const QStringList& photos,
                                                            const QString& vips,
                                                            const QString& convert,
                                                            const QString& work) {
  std::map<int, std::vector<ScaleCase>> cases;
  const QString folder = work + QStringLiteral("/scales");
  QDir().mkpath(folder);
  int n = 0;
  for (const QString& path : photos) {
    const ImageInfo info = ReadImageInfo(path);
    if (!info.ok() || info.format != QLatin1String("jpeg")) continue;
    for (int side : {1024, 700}) {
      const double longer = std::max(info.width, info.height);
      if (longer <= side) continue;
      const QSize out(int(std::lround(info.width * side / longer)),
                      int(std::lround(info.height * side / longer)));
      const QString stem = folder + QStringLiteral("/%1").arg(n++);
      const QImage reference = LanczosReference(convert, path, out, stem + "-reference.png");
      if (!RunTool(vips, {path, QStringLiteral("--size"),
                          QStringLiteral("%1x%2!").arg(out.width()).arg(out.height()),
                          QStringLiteral("-o"), stem + QStringLiteral("-vips.png")}))
        continue;
      const double vipsPsnr = Psnr(LoadRgb(stem + "-vips.png"), reference);
      double fullSeconds = 0;
      for (int eighths : {8, 4, 2, 1}) {
        auto scaled = [eighths](int s) { return (s * eighths + 7) / 8; };
        const double ratio = scaled(int(longer)) / double(side);
        if (ratio < 1.0) continue;
        jpegread::Resampled drawn;
        double best = 1e9;
        for (int run = 0; run < 3; ++run) {
          const double start = ThreadSeconds();
          drawn = jpegread::DecodeResampled(path, scaled(info.width), scaled(info.height),
                                            Picture::kMaxBytes, jpegread::Steps::PowersOfTwo,
                                            QRectF(0, 0, info.width, info.height), out);
          best = std::min(best, ThreadSeconds() - start);
        }
        if (!drawn.streamed || drawn.eighths != eighths) continue;
        if (eighths == 8) fullSeconds = best;
        cases[eighths].push_back({ratio, best, fullSeconds, Psnr(drawn.image, reference), vipsPsnr});
      }
    }
  }
  return cases;
}

// Prints the table per scale and the margin's verdict; whether the margin holds.
inline bool PrintScales(const std::map<int, std::vector<ScaleCase>>& cases, int photos, double maxLossDb) {
  std::printf("decode scales: %d real photos, longest side 1024 and 700, streamed on one thread, "
              "PSNR before encoding against a Lanczos reference (vipsthumbnail: PNG output)\n",
              photos);
  std::printf("  scale  cases  decoded/output  ms (mean)  time / 8/8's  PSNR - vipsthumbnail's (mean / worst)\n");
  for (auto it = cases.rbegin(); it != cases.rend(); ++it) {
    double lo = 1e9, hi = 0, ms = 0, share = 0, mean = 0, worst = 1e9;
    for (const ScaleCase& c : it->second) {
      share += c.seconds / c.fullSeconds;
      lo = std::min(lo, c.ratio);
      hi = std::max(hi, c.ratio);
      ms += c.seconds * 1e3;
      mean += c.psnr - c.vipsPsnr;
      worst = std::min(worst, c.psnr - c.vipsPsnr);
    }
    const double count = double(it->second.size());
    std::printf("  %d/8  %6d    %4.2f .. %4.2f   %8.1f   %11.2f   %+6.2f / %+6.2f dB\n", it->first,
                int(count), lo, hi, ms / count, share / count, mean / count, worst);
  }
  // By the decoded/output ratio: where the margin must lie.
  std::printf("  by decoded/output ratio (all scales):\n");
  const double edges[] = {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 4.0, 1e9};
  bool holds = true;
  for (int b = 0; b + 1 < int(std::size(edges)); ++b) {
    int count = 0;
    double worst = 1e9, mean = 0;
    for (const auto& [eighths, list] : cases)
      for (const ScaleCase& c : list)
        if (c.ratio >= edges[b] && c.ratio < edges[b + 1]) {
          ++count;
          mean += c.psnr - c.vipsPsnr;
          worst = std::min(worst, c.psnr - c.vipsPsnr);
        }
    if (count == 0) continue;
    const bool used = edges[b] >= engine::kDecodeMargin;
    if (used && worst < -maxLossDb) holds = false;
    std::printf("    %4.2f .. %4.2f: %4d cases, PSNR - vipsthumbnail's mean %+6.2f, worst %+6.2f dB%s\n",
                edges[b], std::min(edges[b + 1], 99.0), count, mean / count, worst,
                used ? "  (the job decodes here)" : "");
  }
  std::printf("  margin %.2f: every scale the job picks at least vipsthumbnail's - %.1f dB: %s\n",
              engine::kDecodeMargin, maxLossDb, holds ? "holds" : "DOES NOT HOLD");
  return holds;
}

}  // namespace enginebench
