/*
 * Tests the JPEG codec and words what fails for the user: one function turns the codec's faults
 * into a list, the other formats such a list without testing anything itself.
 */
#include "ui/main/ImageCodecs.h"

#include "platform/formats/jpeg/JpegCodecCheck.h"
#include "platform/text/Text.h"

#include <QStringList>

QList<MissingCodec> MissingImageCodecs() {
  const JpegCodecCheck jpeg = CheckJpegCodec();
  QList<MissingCodec> missing;
  // An empty fault text means that direction works. One check can give two entries, write before
  // read.
  if (!jpeg.writeFault.isEmpty()) missing << MissingCodec{QStringLiteral("JPEG write"), jpeg.writeFault};
  if (!jpeg.readFault.isEmpty()) missing << MissingCodec{QStringLiteral("JPEG read"), jpeg.readFault};
  return missing;
}

// Expects at least one entry: an empty list would still announce missing codecs, without a name.
QString MissingCodecsMessage(const QList<MissingCodec>& missing) {
  const QString eol = EndOfLine();
  QStringList names;
  QString reasons;
  for (const MissingCodec& codec : missing) {
    names << codec.name;
    reasons += codec.name + QStringLiteral(": ") + codec.reason + eol;
  }
  return QStringLiteral("The image codecs for ") + names.join(QStringLiteral(", ")) +
         QStringLiteral(" are NOT installed!") + eol + reasons + eol +
         QStringLiteral("Please install them before running Pelbrix!") + eol + eol +
         QStringLiteral("On Debian they come with the packages:") + eol +
         QStringLiteral("libjpeg62-turbo, libpng16-16, libtiff6");
}
