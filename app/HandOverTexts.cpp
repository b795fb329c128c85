/*
 * Composes the lines that starts of the program print about handed-over documents, and writes them
 * to standard error. The texts are built as bytes, since paths go out in their native form while
 * reasons are turned into UTF-8.
 */
#include "app/HandOverTexts.h"

#include "platform/files/NativePath.h"

#include <cstdio>

namespace handovertexts {

// Each path ends with a newline, the last too: "/a" and "/b" give "/a\n/b\n", and an empty list
// gives nothing.
QByteArray ItemLines(const QStringList& paths) {
  QByteArray text;
  for (const QString& path : paths) text += nativepath::ToNative(path) + '\n';
  return text;
}

QByteArray RefusedItems(const QList<UnopenableItem>& items, bool othersTaken) {
  return QByteArray("Pelbrix: the window already open ") +
         (othersTaken ? "took the other files, but cannot open these items:\n" : "cannot open these items:\n") +
         ItemLines(UnopenableItemLines(items));
}

namespace {

QByteArray OwnWindow(const QString& why) { return "Pelbrix: " + why.toUtf8() + "; this start opens a window of its own.\n"; }

}  // namespace

QByteArray NotTaken(const QString& reason) {
  return OwnWindow("the window already open did not take the files (" + reason + ")");
}

QByteArray NoAnswer(const QString& reason) { return OwnWindow("the window already open did not answer (" + reason + ")"); }

QByteArray LeftAlone(const QString& reason) { return OwnWindow(reason); }

// Kept apart from the items because a signal's handler is given the heading and each item's line
// separately, ahead of time.
QByteArray UndoneHeading(Ending ending) {
  return QByteArray("Pelbrix: ") + (ending == Ending::Signal ? "ended by a signal" : "quit") +
         " before a job had done these items, which other starts handed over:\n";
}

QByteArray UndoneHandedItems(Ending ending, const QStringList& paths) { return UndoneHeading(ending) + ItemLines(paths); }

void WriteToStandardError(const QByteArray& text) {
  // Written by its size, not as a format string, so a percent sign in a path comes out unchanged.
  std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
  std::fflush(stderr);
}

}  // namespace handovertexts
