// Times taking in a generated tree of 20,000 image files: one folder dropped with the option to
// search subfolders, through the whole intake step (scan, job list, modification-date order), with
// the event loop let run as in the program.
#include "intake/Intake.h"
#include "intake/JobListOrder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/stat.h>
#include <sys/time.h>

namespace {

constexpr int kFiles = 20000;
constexpr int kFolders = 40;

// kFolders folders of kFiles / kFolders files each, every tenth file something else; modification
// dates spread over 100 distinct days so the date order has long runs of equal dates.
int MakeTree(const QString& root) {
  int images = 0;
  for (int f = 0; f < kFolders; ++f) {
    const QString folder = root + QStringLiteral("/set%1/inner").arg(f, 2, 10, QChar('0'));
    QDir().mkpath(folder);
    for (int i = 0; i < kFiles / kFolders; ++i) {
      const bool image = i % 10 != 0;
      const QString path = folder + QStringLiteral("/img_%1.%2").arg(i, 4, 10, QChar('0')).arg(image ? "jpg" : "txt");
      QFile file(path);
      if (!file.open(QIODevice::WriteOnly)) return -1;
      file.close();
      const timeval times[2] = {{1600000000 + (i * 7919 % 100) * 86400, 0}, {1600000000 + (i * 7919 % 100) * 86400, 0}};
      ::utimes(QFile::encodeName(path).constData(), times);
      images += image ? 1 : 0;
    }
  }
  return images;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir temp;
  const QString root = temp.path() + QStringLiteral("/tree");
  QElapsedTimer clock;
  clock.start();
  const int images = MakeTree(root);
  if (images < 0) {
    std::fprintf(stderr, "cannot create the tree\n");
    return 1;
  }
  std::printf("generated %d files (%d images) in %lld ms\n", kFiles, images, static_cast<long long>(clock.elapsed()));

  JobList jobs;
  DropBuffer drops;
  AppDropBuffer appDrops;
  IntakeDisplay display;
  int yields = 0;
  display.yield = [&] {
    ++yields;
    QCoreApplication::processEvents();
  };
  Intake intake(jobs, drops, appDrops, display, [] { return IntakeSettings{false, true, 2, true}; });

  clock.restart();
  intake.Event_DropObject({GetFolderItem(root)});
  const qint64 intakeMs = clock.elapsed();
  std::printf("scan and sort by modification date: %lld ms for %d images (%d yields)\n",
              static_cast<long long>(intakeMs), jobs.AnzahlDatei(), yields);

  clock.restart();
  OrderJobList(jobs, 2, false);
  std::printf("sort again, ascending: %lld ms\n", static_cast<long long>(clock.elapsed()));
  clock.restart();
  OrderJobList(jobs, 0, false);
  std::printf("sort by name: %lld ms\n", static_cast<long long>(clock.elapsed()));
  return jobs.AnzahlDatei() == images ? 0 : 1;
}
