#pragma once
// The images bench_engine works on when no folder is given, made once and kept between runs in the
// cache folder: photo-like JPEGs of the sizes cameras and phones give (1.7 to 14.7 megapixels,
// landscape and portrait); a zone plate and a page of small text, the two hardest cases for a
// resampler; and, for the soak run, many smaller images in JPEG, PNG and TIFF. Real photographs
// come from Debian's wallpaper packages where installed (scripts/bench-deps), and the mixed set
// is made from the largest of them (EngineRealSets.h).
#include "intake/ImageFilter.h"
#include "platform/formats/jpeg/JpegExport.h"
#include "platform/picture/Picture.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QPainter>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <cmath>
#include <cstdio>

namespace enginebench {

inline QString CacheFolder(const QString& name) {
  QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
  if (cache.isEmpty()) cache = QDir::tempPath();
  const QString folder = cache + "/" + name;
  QDir().mkpath(folder);
  return folder;
}

// A photo-like picture: a smooth sky-to-ground gradient, soft shapes, hard-edged boxes and
// sensor-like noise, so the JPEG has the size and entropy of a real photo.
inline QImage PhotoLikeImage(int width, int height, quint32 seed) {
  QRandomGenerator random(seed);
  QImage image(width, height, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, height);
  sky.setColorAt(0.0, QColor::fromHsv(int(random.bounded(360)), 120, 230));
  sky.setColorAt(0.55, QColor::fromHsv(int(random.bounded(360)), 60, 200));
  sky.setColorAt(1.0, QColor::fromHsv(int(random.bounded(360)), 160, 90));
  painter.fillRect(image.rect(), sky);
  const int scale = std::max(width, height);
  for (int i = 0; i < 40; ++i) {
    const int r = scale / 80 + int(random.bounded(scale / 7));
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
                     scale / 200 + int(random.bounded(scale / 10)),
                     scale / 200 + int(random.bounded(scale / 10)));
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

// A circular zone plate: rings whose frequency grows from the centre to the corners' Nyquist.
inline QImage ZonePlate(int side) {
  QImage image(side, side, QImage::Format_RGB32);
  const double k = M_PI / (2.0 * side);
  for (int y = 0; y < side; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < side; ++x) {
      const double dx = x - side / 2.0, dy = y - side / 2.0;
      const int v = int(std::lround(127.5 + 127.5 * std::cos(k * (dx * dx + dy * dy))));
      line[x] = qRgb(v, v, v);
    }
  }
  return image;
}

// A page of small black text on white, as a scanned letter at 300 dpi.
inline QImage TextPage(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  QFont font(QStringLiteral("DejaVu Serif"));
  font.setPixelSize(28);
  painter.setFont(font);
  painter.setPen(Qt::black);
  const QString words = QStringLiteral(
      "The quick brown fox jumps over the lazy dog while five boxing wizards jump quickly; "
      "pack my box with five dozen liquor jugs. 0123456789 ");
  QString line;
  for (int y = 120; y < height - 120; y += 36) {
    line = words.mid((y / 36) % 40) + words;
    painter.drawText(QRect(120, y, width - 240, 34), Qt::AlignLeft | Qt::AlignVCenter, line);
  }
  return image;
}

inline QStringList ImagesIn(const QString& folder) {
  QStringList paths;
  const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
  for (const QFileInfo& entry : entries)
    if (HasImageEnding(entry.fileName())) paths << entry.absoluteFilePath();
  return paths;
}

inline void SaveJpegFile(const QImage& image, const QString& path, int dpi = 300) {
  Picture picture(image);
  picture.HorizontalResolution = picture.VerticalResolution = dpi;
  SaveJpeg(picture, path, 92);
}

// 24 photos of 1.7 to 14.7 megapixels, a third of them portrait.
inline QStringList PhotoSet() {
  const QString folder = CacheFolder(QStringLiteral("pelbrix-bench-engine-v2"));
  const QSize sizes[] = {{1600, 1067}, {3000, 2000}, {4000, 3000}, {4700, 3133}};
  QStringList paths;
  for (int i = 0; i < 24; ++i) {
    QSize size = sizes[i % 4];
    if (i % 3 == 2) size.transpose();
    const QString path = folder + QStringLiteral("/photo_%1.jpg").arg(i + 1, 2, 10, QChar('0'));
    if (!QFileInfo::exists(path)) {
      SaveJpegFile(PhotoLikeImage(size.width(), size.height(), quint32(i + 1)), path);
      std::printf("generated %s\n", qPrintable(path));
    }
    paths << path;
  }
  return paths;
}

// The zone plate and the text page, as lossless PNG.
inline QStringList DetailSet() {
  const QString folder = CacheFolder(QStringLiteral("pelbrix-bench-engine-detail-v1"));
  const QString zone = folder + QStringLiteral("/zone_plate.png");
  const QString text = folder + QStringLiteral("/text_page.png");
  if (!QFileInfo::exists(zone)) ZonePlate(3000).save(zone);
  if (!QFileInfo::exists(text)) TextPage(2480, 3508).save(text);
  return {text, zone};
}

// `count` images of 0.3 to 6 megapixels in JPEG, PNG and TIFF: fifteen pictures, copied as often
// as needed under names of their own.
inline QStringList SoakSet(int count) {
  const QString folder = CacheFolder(QStringLiteral("pelbrix-bench-engine-soak-v1"));
  const QSize sizes[] = {{640, 480}, {1200, 900}, {2000, 1500}, {3000, 2000}, {1024, 1536}};
  const char* endings[] = {"jpg", "png", "tif"};
  QStringList paths;
  for (int i = 0; i < count; ++i) {
    const int kind = i % 15;
    const QString ending = QLatin1String(endings[kind / 5]);
    const QString path = folder + QStringLiteral("/img_%1.%2").arg(i, 4, 10, QChar('0')).arg(ending);
    if (!QFileInfo::exists(path)) {
      const QString original = folder + QStringLiteral("/img_%1.%2").arg(kind, 4, 10, QChar('0')).arg(ending);
      if (i == kind) {
        const QSize size = sizes[kind % 5];
        const QImage image = PhotoLikeImage(size.width(), size.height(), quint32(1000 + kind));
        if (ending == QLatin1String("jpg")) SaveJpegFile(image, path, 72);
        else image.save(path);
      } else {
        QFile::copy(original, path);
      }
    }
    paths << path;
  }
  return paths;
}

}  // namespace enginebench
