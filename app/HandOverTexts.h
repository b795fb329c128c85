#pragma once
// What a start of the program says on standard error about documents handed from one start to
// another: the later start, of those the window already open did not take; the window, of those
// it took and a signal left undone. A line that names an item gives its path with the bytes it
// came with.
#include "intake/DocumentCheck.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace handovertexts {

// The window open cannot open these items, each with why, as its message names them; it took the
// others, when there were (`othersTaken`).
QByteArray RefusedItems(const QList<UnopenableItem>& items, bool othersTaken);
// The window open took none of them (`reason`: it is quitting, ...), or did not answer in time;
// or the socket's file was left alone (`reason` says why, whole); this start opens a window of its
// own.
QByteArray NotTaken(const QString& reason);
QByteArray NoAnswer(const QString& reason);
QByteArray LeftAlone(const QString& reason);
// How the program ended before a job had done items handed over by later starts.
enum class Ending { Signal, Quit };
// It ended before a job had done these items, handed over by later starts: the heading, then the
// items, one a line.
QByteArray UndoneHandedItems(Ending ending, const QStringList& paths);
QByteArray UndoneHeading(Ending ending);
QByteArray ItemLines(const QStringList& paths);

// Writes the text on standard error, whole.
void WriteToStandardError(const QByteArray& text);

}  // namespace handovertexts
