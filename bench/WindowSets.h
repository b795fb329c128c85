#pragma once
// The image sets bench_window works on, made once and kept between runs in the cache folder: a
// folder of 100,000 tiny JPEGs (8 x 8), where the window thread's work per image is all there is,
// and 3,000 small photo-like JPEGs (640 x 480).
#include "EngineSets.h"

#include <QFile>
#include <cstdio>

namespace windowbench {

// A marker written once a set is complete, so that a run broken off is made again.
inline bool SetComplete(const QString& folder) { return QFileInfo::exists(folder + "/.complete"); }

inline void MarkComplete(const QString& folder) {
  QFile marker(folder + "/.complete");
  if (marker.open(QIODevice::WriteOnly)) marker.write("done\n");
}

// `count` JPEGs of 8 x 8 pixels in one folder, 64 distinct pictures under names of their own.
inline QString TinySet(int count) {
  const QString folder =
      enginebench::CacheFolder(QStringLiteral("pelbrix-bench-window-tiny-%1-v1").arg(count));
  if (SetComplete(folder)) return folder;
  std::printf("generating %d tiny JPEGs in %s\n", count, qPrintable(folder));
  std::fflush(stdout);
  QList<QByteArray> pictures;
  for (int i = 0; i < 64; ++i) {
    const QString path = folder + QStringLiteral("/seed.jpg");
    enginebench::SaveJpegFile(enginebench::PhotoLikeImage(8, 8, quint32(7000 + i)), path, 72);
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    pictures << file.readAll();
    file.remove();
  }
  for (int i = 0; i < count; ++i) {
    QFile file(folder + QStringLiteral("/tiny_%1.jpg").arg(i, 6, 10, QChar('0')));
    if (!file.open(QIODevice::WriteOnly) || file.write(pictures[i % 64]) != pictures[i % 64].size()) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
      return QString();
    }
  }
  MarkComplete(folder);
  return folder;
}

// `count` photo-like JPEGs of 640 x 480, each a picture of its own.
inline QStringList SmallSet(int count) {
  const QString folder =
      enginebench::CacheFolder(QStringLiteral("pelbrix-bench-window-small-%1-v1").arg(count));
  if (!SetComplete(folder)) {
    std::printf("generating %d small JPEGs in %s\n", count, qPrintable(folder));
    std::fflush(stdout);
    for (int i = 0; i < count; ++i)
      enginebench::SaveJpegFile(enginebench::PhotoLikeImage(640, 480, quint32(9000 + i)),
                                folder + QStringLiteral("/small_%1.jpg").arg(i, 4, 10, QChar('0')),
                                72);
    MarkComplete(folder);
  }
  return enginebench::ImagesIn(folder);
}

}  // namespace windowbench
