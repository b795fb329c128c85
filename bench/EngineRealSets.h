#pragma once
// Real photographs, and a mixed set made from them. The photographs are the JPEG wallpapers of
// Debian's KDE Plasma and MATE packages (plasma-workspace-wallpapers, mate-backgrounds; installed
// by scripts/bench-deps): every size of each from 1600 pixels on. The mixed set, made once into
// the cache folder from the largest of them (or from a generated photo where none is installed):
// JPEGs of 24 and 50 megapixels; PNG in RGB, RGBA and 16 bits; TIFF uncompressed, LZW and deflate
// (written by ImageMagick); and a 12-megapixel photo of odd sides stored in each of the eight
// EXIF orientations, turned so that each shows the same upright picture.
#include "EngineSets.h"
#include "support/ImageFixtures.h"

#include "platform/formats/ImageReader.h"
#include "platform/formats/ImageReaderTags.h"

#include <QDirIterator>
#include <QImageWriter>
#include <QProcess>

namespace enginebench {

inline const QStringList kPhotoFolders = {QStringLiteral("/usr/share/wallpapers"),
                                          QStringLiteral("/usr/share/backgrounds/mate")};

// The wallpapers' JPEGs whose longer side is at least 1600 pixels, by path; empty when none is
// installed.
inline QStringList RealPhotos() {
  QStringList paths;
  for (const QString& folder : kPhotoFolders) {
    QDirIterator it(folder, {QStringLiteral("*.jpg"), QStringLiteral("*.jpeg")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      if (path.contains(QStringLiteral("/screenshot."))) continue;
      const ImageInfo info = ReadImageInfo(path);
      if (info.ok() && std::max(info.width, info.height) >= 1600) paths << path;
    }
  }
  paths.sort();
  return paths;
}

// The photos under names of their own: links in the cache folder named by their paths, for the
// wallpapers share file names ("2560x1600.jpg"), and the outputs of a tool that names them after
// their sources (vipsthumbnail) would overwrite one another.
inline QStringList UniquelyNamed(const QStringList& photos) {
  const QString folder = CacheFolder(QStringLiteral("pelbrix-bench-engine-real-photos"));
  QStringList links;
  for (const QString& path : photos) {
    QString name = path;
    for (const QString& root : kPhotoFolders)
      if (name.startsWith(root + "/")) name = name.mid(root.size() + 1);
    const QString link = folder + "/" + name.replace('/', '-');
    if (!QFileInfo(link).isSymLink()) QFile::link(path, link);
    links << link;
  }
  return links;
}

// The largest real photo as a picture, or a generated one.
inline QImage LargestPhoto() {
  QString largest;
  qint64 most = 0;
  for (const QString& path : RealPhotos()) {
    const ImageInfo info = ReadImageInfo(path);
    if (qint64(info.width) * info.height > most) {
      most = qint64(info.width) * info.height;
      largest = path;
    }
  }
  if (!largest.isEmpty()) {
    const ImageReadResult read = ReadImage(largest);
    if (read.ok()) return read.picture->ToImage().convertToFormat(QImage::Format_RGB32);
  }
  return PhotoLikeImage(4000, 3000, 77);
}

// The photo cut to the shape of `size` about its centre and scaled to it.
inline QImage Fitted(const QImage& photo, QSize size) {
  const QSize shape = size.scaled(photo.size(), Qt::KeepAspectRatio);
  const QRect cut(QPoint((photo.width() - shape.width()) / 2, (photo.height() - shape.height()) / 2), shape);
  return photo.copy(cut).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

inline bool Convert(const QString& convert, const QStringList& arguments) {
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.start(convert, arguments);
  return process.waitForFinished(-1) && process.exitCode() == 0;
}

// The mixed set; `convert` is ImageMagick's, for the TIFFs (left out without it).
inline QStringList MixedSet(const QString& convert) {
  const QString folder = CacheFolder(QStringLiteral("pelbrix-bench-engine-mixed-v1"));
  QStringList paths;
  QImage photo;
  auto made = [&](const QString& name, const std::function<bool(const QString&)>& make) {
    const QString path = folder + "/" + name;
    if (!QFileInfo::exists(path)) {
      if (photo.isNull()) photo = LargestPhoto();
      if (!make(path)) return;
      std::printf("generated %s\n", qPrintable(path));
    }
    paths << path;
  };
  auto jpeg = [&](QSize size) {
    return [&, size](const QString& path) {
      SaveJpegFile(Fitted(photo, size), path);
      return true;
    };
  };
  made(QStringLiteral("jpeg_24mp.jpg"), jpeg({6000, 4000}));
  made(QStringLiteral("jpeg_50mp.jpg"), jpeg({8660, 5773}));
  made(QStringLiteral("png_rgb.png"), [&](const QString& path) {
    return Fitted(photo, {4000, 3000}).save(path);
  });
  made(QStringLiteral("png_rgba.png"), [&](const QString& path) {
    QImage image = Fitted(photo, {3000, 2000}).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
      QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x)  // opaque on the left, fading out to the right
        row[x] = qRgba(qRed(row[x]), qGreen(row[x]), qBlue(row[x]),
                       std::clamp(255 - (x - image.width() / 2) * 255 / (image.width() / 2), 0, 255));
    }
    return image.save(path);
  });
  made(QStringLiteral("png_16bit.png"), [&](const QString& path) {
    return Fitted(photo, {3000, 2000}).convertToFormat(QImage::Format_RGBX64).save(path);
  });
  if (!convert.isEmpty()) {
    const QString source = folder + QStringLiteral("/tiff_source.png");
    for (const char* compression : {"None", "LZW", "Zip"})
      made(QStringLiteral("tiff_%1.tif").arg(QString::fromLatin1(compression).toLower()),
           [&](const QString& path) {
             if (!QFileInfo::exists(source) && !Fitted(photo, {6000, 4000}).save(source)) return false;
             return Convert(convert, {source, QStringLiteral("-compress"),
                                      QLatin1String(compression), path});
           });
  }
  const QSize odd(4031, 3023);
  for (int orientation = 1; orientation <= 8; ++orientation)
    made(QStringLiteral("turned_%1.jpg").arg(orientation), [&](const QString& path) {
      // Stored so that turning it as the orientation asks shows the upright picture.
      const int back = orientation == 6 ? 8 : orientation == 8 ? 6 : orientation;
      testsupport::WriteJpeg(path, imagetags::ApplyOrientation(Fitted(photo, odd), back),
                             {.quality = 92, .dpi = 300, .orientation = orientation});
      return true;
    });
  return paths;
}

}  // namespace enginebench
