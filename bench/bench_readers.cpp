// The readers beside other programs' readings of the same files: each TIFF, PSD, PNG or JPEG
// named (folders walked) is read as a job reads it and composed onto white, and set beside what
// libtiff's own tiff2rgba (TIFF only) and ImageMagick's convert make of it, also onto white.
// Prints a line a file: its size or the reason it is refused, and the PSNR against each
// reference in dB ("same" when identical, "-" where the reference gives nothing or another
// size). A file read with a low PSNR against both, or refused where both read it, is worth a look.
//   bench_readers [--ours] [--save FOLDER] FILE_OR_FOLDER...
// (scripts/bench-deps installs the references); --save keeps each reading of ours there as a PNG
// named after its file (its folder's name first), for setting two commits' readings side by side;
// --ours reads with no reference, for that alone.
#include "platform/formats/ImageReader.h"
#include "platform/picture/Picture.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>

namespace {

QImage onWhite(const QImage& image) {
  QImage out(image.size(), QImage::Format_RGB32);
  out.fill(Qt::white);
  QPainter painter(&out);
  painter.drawImage(0, 0, image);
  return out;
}

double psnr(const QImage& a, const QImage& b) {
  double squares = 0;
  for (int y = 0; y < a.height(); ++y) {
    const QRgb* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
    const QRgb* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
    for (int x = 0; x < a.width(); ++x)
      for (int d : {qRed(p[x]) - qRed(q[x]), qGreen(p[x]) - qGreen(q[x]), qBlue(p[x]) - qBlue(q[x])})
        squares += d * d;
  }
  const double mean = squares / (3.0 * a.width() * a.height());
  return mean == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 / mean);
}

bool run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.setStandardErrorFile(QProcess::nullDevice());
  process.start(program, arguments);
  return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit &&
         process.exitCode() == 0;
}

// ImageMagick's reading of `file` (its first picture) onto white, as a PNG read back.
QImage byImageMagick(const QString& file, const QString& scratch) {
  const QString png = scratch + "/im.png";
  QFile::remove(png);
  if (!run("/usr/bin/convert", {file + "[0]", "-background", "white", "-alpha", "remove", "-alpha", "off",
                                "-depth", "8", "png24:" + png}))
    return QImage();
  return QImage(png).convertToFormat(QImage::Format_RGB32);
}

// libtiff's tiff2rgba of the first directory, onto white.
QImage byTiff2rgba(const QString& file, const QString& scratch) {
  const QString rgba = scratch + "/rgba.tif", png = scratch + "/rgba.png";
  QFile::remove(rgba);
  QFile::remove(png);
  if (!run("/usr/bin/tiff2rgba", {"-c", "none", file, rgba})) return QImage();
  if (!run("/usr/bin/convert", {rgba + "[0]", "-background", "white", "-alpha", "remove", "-alpha", "off",
                                "-depth", "8", "png24:" + png}))
    return QImage();
  return QImage(png).convertToFormat(QImage::Format_RGB32);
}

QString compared(const QImage& ours, const QImage& reference) {
  if (reference.isNull() || reference.size() != ours.size()) return "-";
  const double db = psnr(ours, reference);
  return std::isinf(db) ? QString("same") : QString::number(db, 'f', 1);
}

QStringList filesOf(const QStringList& arguments) {
  QStringList files;
  for (const QString& argument : arguments) {
    if (!QFileInfo(argument).isDir()) {
      files << argument;
      continue;
    }
    QDirIterator it(argument, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) files << it.next();
  }
  files.sort();
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QTemporaryDir scratch;
  QStringList arguments = app.arguments().mid(1);
  QString save;
  bool references = true;
  if (!arguments.isEmpty() && arguments[0] == "--ours") {
    references = false;
    arguments = arguments.mid(1);
  }
  if (arguments.size() >= 2 && arguments[0] == "--save") {
    save = arguments[1];
    arguments = arguments.mid(2);
  }
  std::printf("%-58s %-34s %9s %9s\n", "file", "ours", "tiff2rgba", "ImageMgk");
  for (const QString& file : filesOf(arguments)) {
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (!QStringList{"tif", "tiff", "psd", "psb", "png", "jpg", "jpeg"}.contains(suffix)) continue;
    const ImageReadResult read = ReadImage(file);
    if (!read.ok()) {
      std::printf("%-58s refused: %s\n", qPrintable(file), qPrintable(read.reason));
      const QImage im = references ? byImageMagick(file, scratch.path()) : QImage();
      if (!im.isNull()) std::printf("%-58s   (ImageMagick reads it: %d x %d)\n", "", im.width(), im.height());
      continue;
    }
    const QImage ours = onWhite(read.picture->ToImage());
    const QFileInfo info(file);
    if (!save.isEmpty()) ours.save(save + "/" + info.dir().dirName() + "-" + info.fileName() + ".png");
    const QString size = QString("%1 x %2").arg(ours.width()).arg(ours.height());
    const QString tiff =
        references && suffix.startsWith("tif") ? compared(ours, byTiff2rgba(file, scratch.path())) : "";
    const QString im = references ? compared(ours, byImageMagick(file, scratch.path())) : "";
    std::printf("%-58s %-34s %9s %9s\n", qPrintable(file), qPrintable(size), qPrintable(tiff), qPrintable(im));
  }
  return 0;
}
