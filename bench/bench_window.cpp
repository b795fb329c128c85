// Measures what a job costs the window thread, in the real main window (offscreen):
//  - Start: a folder of 100,000 tiny JPEGs (8 x 8) dropped on the window, then Resize pressed, with
//    a 1-millisecond timer recording the longest turn of the event loop: during the drop (scan and
//    order), and from Resize to the first results row. Esc is pressed after the first row and the
//    stop question answered No, so the job ends there (its end is timed too).
//  - Per image: a job of 3,000 small JPEGs (640 x 480 to a longest side of 256, one worker per
//    core), with the window thread's own processor time (CLOCK_THREAD_CPUTIME_ID) over the job
//    divided by the images. No timer ticks meanwhile; they would count.
//
//  - Preferences: the window opened with a watermark picture in the settings (a small PNG, and
//    pictures that take seconds to draw as a thumbnail), a preset of it loaded in the preset
//    drawer, and the window closed while its thumbnail is drawn: the longest turn of each, and when
//    the thumbnail showed (WindowPreferences.h).
//
//   bench_window                 start and per image
//   bench_window --start [N]     the start alone, on N tiny images (100,000)
//   bench_window --per-image [N] [FOLDER]  the per-image cost alone, on N small images (3,000);
//                                FOLDER keeps the outputs (to compare the bytes of two builds)
//   bench_window --preferences   the preferences window alone
//
// The sets are made once and kept in the cache folder.
#include "EngineResponsiveness.h"
#include "WindowPreferences.h"
#include "WindowSets.h"

#include "engine/ImageLookahead.h"
#include "support/HostileImages.h"
#include "support/HostileInputs.h"
#include "support/ImageFixtures.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kTinyImages = 100000;
constexpr int kSmallImages = 3000;
constexpr int kSmallSide = 256;
constexpr double kMaxStartTurnMs = 400;
constexpr double kMaxWindowCpuMsPerImage = 0.4;
// Opening the preferences window with a picture that takes seconds to draw as the watermark costs
// the window at most this much more than with a small one.
constexpr double kMaxPreferencesExtraTurnMs = 300;

using enginebench::Verdict;

// The longest turn from the drop to the first output.
std::optional<double> Start(int images, const QString& work) {
  const QString folder = windowbench::TinySet(images);
  if (folder.isEmpty()) return std::nullopt;
  enginebench::WindowJobSettings settings;
  settings.longestSide = kSmallSide;
  settings.targetFolder = work + QStringLiteral("/start");
  settings.escAfterRows = 1;
  QDir().mkpath(settings.targetFolder);
  const enginebench::WindowJobFigures f = enginebench::RunJobInMainWindow({folder}, settings);
  std::printf("start: a folder of %d tiny JPEGs dropped, Resize pressed, Esc after the first row\n",
              images);
  std::printf("  drop (scan and order): %.2f s, longest event-loop turn %.1f ms\n", f.dropSeconds,
              f.dropLongestTurnMs);
  if (!f.firstRowSeconds) {
    std::printf("  no results row (%d rows)\n", f.rows);
    return std::nullopt;
  }
  std::printf("  Resize to the first row: %.2f s, longest event-loop turn %.1f ms\n",
              *f.firstRowSeconds, f.longestTurnToFirstRowMs);
  std::printf("  to the end of the stopped job: %.2f s, %d rows, longest event-loop turn %.1f ms%s\n",
              f.seconds, f.rows, f.longestTurnMs, f.finished ? "" : " (did not end)");
  return std::max(f.dropLongestTurnMs, f.longestTurnToFirstRowMs);
}

// The window thread's processor time per image.
std::optional<double> PerImage(int images, const QString& target) {
  const QStringList set = windowbench::SmallSet(images);
  enginebench::WindowJobSettings settings;
  settings.longestSide = kSmallSide;
  settings.targetFolder = target;
  settings.tickMs = 0;
  QDir().mkpath(target);
  const enginebench::WindowJobFigures f = enginebench::RunJobInMainWindow(set, settings);
  const double perImageMs = f.windowCpuSeconds * 1e3 / std::max(1, int(set.size()));
  std::printf("per image: %d JPEGs of 640 x 480 to %d, %d workers: %.2f s, %d rows%s\n",
              int(set.size()), kSmallSide, engine::ImageLookahead::DefaultWorkerCount(), f.seconds,
              f.rows, f.finished ? "" : " (did not end)");
  std::printf("  window thread processor time %.3f s: %.3f ms an image\n", f.windowCpuSeconds,
              perImageMs);
  if (!f.finished || f.rows != set.size()) return std::nullopt;
  return perImageMs;
}

// The longest turn of opening the preferences window with a large watermark picture less that with
// a small one: the most of the large pictures.
std::optional<double> Preferences(const QString& work) {
  const QString folder = work + QStringLiteral("/marks");
  QDir().mkpath(folder);
  const auto written = [&folder](const char* name, const QByteArray& bytes) {
    const QString path = folder + "/" + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return QString();
    return path;
  };
  const QByteArray opaque("\x28\x50\x78", 3), clear("\x28\x50\x78\x64", 4);
  testsupport::WritePng(folder + "/small.png", enginebench::PhotoLikeImage(400, 300, 11));
  const struct {
    const char* label;
    QString path;
  } marks[] = {
      {"PNG of 400 x 300", folder + "/small.png"},
      {"PNG of 8000 x 6000", written("8000x6000.png", testsupport::FlatPng(8000, 6000, 2, 8, opaque))},
      {"PSD of 16384 x 16384 (RLE)", written("16384.psd", testsupport::BandedRlePsd(16384, 16384))},
      {"PNG of 16384 x 16384 RGBA", written("16384.png", testsupport::FlatPng(16384, 16384, 6, 8, clear))},
  };
  std::printf("preferences: opened with the watermark picture, a preset of it loaded in the drawer, closed "
              "while it is drawn\n");
  double smallTurnMs = 0, mostExtraMs = 0;
  bool shown = true;
  for (const auto& mark : marks) {
    const windowbench::PreferencesFigures f = windowbench::OpenPreferencesWith(mark.path);
    std::printf("  %-28s open: longest turn %6.1f ms, thumbnail after %.2f s; load: %6.1f ms, %.2f s; "
                "close while drawn: %6.1f ms\n",
                mark.label, f.openTurnMs, f.openThumbnailSeconds, f.loadTurnMs, f.loadThumbnailSeconds,
                f.closeTurnMs);
    shown = shown && f.shown;
    if (&mark == &marks[0]) smallTurnMs = std::max(f.openTurnMs, f.loadTurnMs);
    else mostExtraMs = std::max(mostExtraMs, std::max(f.openTurnMs, f.loadTurnMs) - smallTurnMs);
  }
  if (!shown) return std::nullopt;
  return mostExtraMs;
}

}  // namespace

int main(int argc, char** argv) {
  enginebench::OffscreenWithOwnPreferences environment;
  QApplication app(argc, argv);
  const QStringList arguments = app.arguments();
  const QString mode = arguments.size() > 1 ? arguments[1] : QString();
  const bool start = mode.isEmpty() || mode == QLatin1String("--start");
  const bool perImage = mode.isEmpty() || mode == QLatin1String("--per-image");
  const bool preferences = mode == QLatin1String("--preferences");
  if (!start && !perImage && !preferences) {
    std::fprintf(stderr, "usage: bench_window [--start [N] | --per-image [N] [FOLDER] | --preferences]\n");
    return 2;
  }
  const int count = arguments.size() > 2 ? arguments[2].toInt() : 0;
  QTemporaryDir work;

  std::optional<double> startTurn, perImageMs, preferencesExtraMs;
  if (start) startTurn = Start(count > 0 ? count : kTinyImages, work.path());
  if (perImage)
    perImageMs = PerImage(count > 0 ? count : kSmallImages,
                          arguments.size() > 3 ? arguments[3] : work.path() + QStringLiteral("/small"));
  if (preferences) preferencesExtraMs = Preferences(work.path());

  std::printf("targets (load average at the end: %s):\n", enginebench::LoadAverage().constData());
  if (start)
    std::printf("  longest event-loop turn from the drop to the first output %.1f ms (at most %.0f "
                "ms): %s\n",
                startTurn.value_or(NAN), kMaxStartTurnMs,
                Verdict(startTurn && *startTurn <= kMaxStartTurnMs));
  if (perImage)
    std::printf("  window thread processor time %.3f ms an image (at most %.1f ms): %s\n",
                perImageMs.value_or(NAN), kMaxWindowCpuMsPerImage,
                Verdict(perImageMs && *perImageMs <= kMaxWindowCpuMsPerImage));
  if (preferences)
    std::printf("  longest turn opening or loading a large watermark picture, less that of a small one: %.1f ms "
                "(at most %.0f ms): %s\n",
                preferencesExtraMs.value_or(NAN), kMaxPreferencesExtraTurnMs,
                Verdict(preferencesExtraMs && *preferencesExtraMs <= kMaxPreferencesExtraTurnMs));
  return 0;
}
