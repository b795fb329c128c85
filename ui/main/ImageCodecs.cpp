#include "ui/main/ImageCodecs.h"

#include "platform/ImageReader.h"
#include "platform/JpegExport.h"
#include "platform/Text.h"

#include <QTemporaryDir>

namespace {

// Writes a small JPEG and reads it back: both halves of the JPEG codec at work.
void CheckJpeg(QStringList& missing) {
  QTemporaryDir dir;
  if (!dir.isValid()) {
    missing << QStringLiteral("JPEG write") << QStringLiteral("JPEG read");
    return;
  }
  const QString path = dir.filePath(QStringLiteral("check.jpg"));
  try {
    Picture picture(8, 8);
    SaveJpeg(picture, path, 50);
  } catch (const std::exception&) {
    missing << QStringLiteral("JPEG write") << QStringLiteral("JPEG read");
    return;
  }
  const ImageReadResult read = ReadImage(path);
  if (!read.ok() || read.picture->Width() != 8) missing << QStringLiteral("JPEG read");
}

}  // namespace

QStringList MissingImageCodecs() {
  QStringList missing;
  CheckJpeg(missing);
  return missing;
}

QString MissingCodecsMessage(const QStringList& missing) {
  const QString eol = EndOfLine();
  return QStringLiteral("The image codecs for ") + missing.join(QStringLiteral(", ")) +
         QStringLiteral(" are NOT installed!") + eol + eol +
         QStringLiteral("Please install them before running Pelbrix!") + eol + eol +
         QStringLiteral("On Debian they come with the packages:") + eol +
         QStringLiteral("libjpeg62-turbo, libpng16-16, libtiff6");
}
