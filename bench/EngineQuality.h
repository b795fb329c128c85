#pragma once
// How close a resized image is to the best resize of its source: the peak signal-to-noise ratio
// against a reference made by ImageMagick from the fully decoded source with a Lanczos filter to
// exactly the same size, kept at 16 bits a sample. Used by bench_engine for its output and
// vipsthumbnail's.
#include "platform/formats/ImageReader.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QStandardPaths>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSize>
#include <QString>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <optional>

namespace enginebench {

// vipsthumbnail's output name pattern: a JPEG of the quality, laid on white where transparent.
inline QString VipsOutputPattern(const QString& folder, int quality) {
  return folder + QStringLiteral("/%s.jpg[Q=%1,background=255]").arg(quality);
}

// The picture in an image file, as RGB32; null when it cannot be read.
inline QImage LoadRgb(const QString& path) {
  const ImageReadResult read = ReadImage(path);
  if (!read.ok()) return QImage();
  return read.picture->ToImage().convertToFormat(QImage::Format_RGB32);
}

// PSNR in dB of an 8-bit picture against a reference over the red, green and blue samples; the
// reference may hold 16-bit samples (Format_RGBA64), which count at their full precision. Infinity
// for identical pictures, NaN when the sizes differ.
inline double Psnr(const QImage& picture, const QImage& reference) {
  if (picture.isNull() || picture.size() != reference.size())
    return std::numeric_limits<double>::quiet_NaN();
  const QImage a = picture.convertToFormat(QImage::Format_RGB32);
  const QImage b = reference.convertToFormat(QImage::Format_RGBA64);
  double squares = 0;
  for (int y = 0; y < a.height(); ++y) {
    const QRgb* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const QRgba64* q = reinterpret_cast<const QRgba64*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x) {
      const double dr = qRed(p[x]) - q[x].red() / 257.0, dg = qGreen(p[x]) - q[x].green() / 257.0,
                   db = qBlue(p[x]) - q[x].blue() / 257.0;
      squares += dr * dr + dg * dg + db * db;
    }
  }
  const double mse = squares / (3.0 * a.width() * a.height());
  if (mse == 0) return std::numeric_limits<double>::infinity();
  return 10.0 * std::log10(255.0 * 255.0 / mse);
}

// Runs a program to its end; whether it succeeded.
inline bool RunTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.start(program, arguments);
  return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit &&
         process.exitCode() == 0;
}

// The reference for an output of `size`: the whole source decoded, turned upright, laid on white
// where it is transparent and resized by ImageMagick's Lanczos filter (computed in floating point)
// to exactly that size, stored losslessly at 16 bits a sample (PNG48): ImageMagick's 8-bit PNG
// writer cuts off the fraction, which would make the reference half a level too dark. Kept in the
// cache folder between runs, by source, its time and the size.
inline QImage LanczosReference(const QString& convert, const QString& source, QSize size,
                               const QString& referencePath) {
  const QFileInfo file(source);
  const QByteArray key = QCryptographicHash::hash(
      (file.absoluteFilePath() + QString::number(file.lastModified().toMSecsSinceEpoch()) +
       QStringLiteral("%1x%2").arg(size.width()).arg(size.height()))
          .toUtf8(),
      QCryptographicHash::Sha1);
  const QString cached = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                         QStringLiteral("/pelbrix-bench-engine-references-v1/") +
                         QString::fromLatin1(key.toHex()) + QStringLiteral(".png");
  QDir().mkpath(QFileInfo(cached).absolutePath());
  if (!QFileInfo::exists(cached)) {
    const QString geometry = QStringLiteral("%1x%2!").arg(size.width()).arg(size.height());
    if (!RunTool(convert, {source, QStringLiteral("-auto-orient"), QStringLiteral("-background"),
                           QStringLiteral("white"), QStringLiteral("-flatten"),
                           QStringLiteral("-filter"), QStringLiteral("Lanczos"),
                           QStringLiteral("-resize"), geometry, QStringLiteral("-depth"),
                           QStringLiteral("16"), QStringLiteral("PNG48:") + referencePath}) ||
        !QFile::copy(referencePath, cached))
      return QImage();
  }
  return QImage(cached).convertToFormat(QImage::Format_RGBA64);
}

struct QualityResult {
  int compared = 0;
  bool holds = true;
  double worstDifference = std::numeric_limits<double>::infinity();
  QString worstImage;
};

// PSNR of our output and vipsthumbnail's for every image against the Lanczos reference; prints a
// line per image. vipsOutput(source) names vipsthumbnail's output; where its size differs from
// ours, vipsthumbnail is run again to give exactly ours.
inline void CompareQuality(const QStringList& sources, const QStringList& outputs,
                           const std::function<QString(const QString&)>& vipsOutput,
                           const QString& vips, const QString& convert, const QString& work,
                           int quality, double maxLossDb, bool verbose, QualityResult& result) {
  const QString referenceFolder = work + QStringLiteral("/reference");
  const QString exactFolder = work + QStringLiteral("/vips-exact");
  QDir().mkpath(referenceFolder);
  QDir().mkpath(exactFolder);
  for (int i = 0; i < sources.size(); ++i) {
    const QString source = sources[i];
    const QString name = QFileInfo(source).fileName();
    const QString stem = QFileInfo(source).completeBaseName();
    const QImage ours = LoadRgb(outputs[i]);
    if (ours.isNull()) {
      std::printf("  %s: no output to compare\n", qPrintable(name));
      result.holds = false;
      continue;
    }
    const QSize size = ours.size();
    const QImage reference =
        LanczosReference(convert, source, size, referenceFolder + "/" + stem + ".png");
    QImage theirs = LoadRgb(vipsOutput(source));
    QString note;
    if (theirs.size() != size) {
      RunTool(vips, {source, QStringLiteral("--size"),
                     QStringLiteral("%1x%2!").arg(size.width()).arg(size.height()),
                     QStringLiteral("-o"), VipsOutputPattern(exactFolder, quality)});
      theirs = LoadRgb(exactFolder + "/" + stem + ".jpg");
      note = QStringLiteral(" (vipsthumbnail at exactly this size)");
    }
    if (reference.isNull() || theirs.size() != size) {
      std::printf("  %s: no reference or vipsthumbnail output of %dx%d\n", qPrintable(name),
                  size.width(), size.height());
      result.holds = false;
      continue;
    }
    const double psnrOurs = Psnr(ours, reference);
    const double psnrVips = Psnr(theirs, reference);
    const double difference = psnrOurs - psnrVips;
    ++result.compared;
    if (!(difference >= -maxLossDb)) result.holds = false;
    if (difference < result.worstDifference) {
      result.worstDifference = difference;
      result.worstImage = name;
    }
    if (verbose || difference < -maxLossDb)
      std::printf("  Q%d %s %dx%d: pelbrix %.2f dB, vipsthumbnail %.2f dB, difference %+.2f dB%s\n",
                  quality, qPrintable(name), size.width(), size.height(), psnrOurs, psnrVips,
                  difference, qPrintable(note));
  }
}

}  // namespace enginebench
