#pragma once
// The image codecs the program cannot work without: JPEG reading and writing (the job reads and
// writes JPEG files). Checked when the main window opens; without them the program tells the user
// which are missing and quits. PNG and TIFF are read by libpng and libtiff, which the program is
// linked with: it does not start without them.
#include <QString>
#include <QStringList>

// The names of the missing codecs ("JPEG read", "JPEG write"); empty when all work.
QStringList MissingImageCodecs();

// The message for missing codecs, one line after another: what is missing, an empty line, what to
// do, an empty line, where to get them.
QString MissingCodecsMessage(const QStringList& missing);
