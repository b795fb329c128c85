#pragma once
// The image codecs the program cannot work without: JPEG reading and writing (the job reads and
// writes JPEG files). Checked in memory when the main window opens; without them the program
// tells the user which are missing and why, and quits. PNG and TIFF are read by libpng and
// libtiff, which the program is linked with: it does not start without them.
#include <QList>
#include <QString>

// A codec that does not work ("JPEG read", "JPEG write"), with the reason in the codec's words.
struct MissingCodec {
  QString name;
  QString reason;
};

// The codecs that do not work; empty when all do.
QList<MissingCodec> MissingImageCodecs();

// The message for missing codecs, one line after another: what is missing, each one's reason,
// an empty line, what to do, an empty line, where to get them.
QString MissingCodecsMessage(const QList<MissingCodec>& missing);
