#pragma once
// Items handed to the program (named on its command line or by a later start, dropped on its
// window) that it cannot take in: a missing item, a file the image filter leaves out by its name,
// a folder it may not read or enter, and a folder below one that a search met and could not read
// or enter. The job list would pass them over without a word; the user is told which and why
// instead. What is merely no image inside a folder is not named.
#include "intake/IntakeDisplay.h"

#include <QList>
#include <QString>
#include <QStringList>

// An item that cannot be taken in, and why.
struct UnopenableItem {
  QString path;
  QString why;
};

// Why an item cannot be opened, from the system's error number ("it does not exist",
// "Permission denied").
QString OpenFailureReason(int error);

// Why the item at path, handed to the program itself, cannot be taken in ("it does not exist",
// "Permission denied", "not a JPEG, PNG, TIFF or PSD file name"); empty when it can. A file is not
// read here: an unreadable image is reported when the job reaches it.
QString WhyNotOpenable(const QString& path);

// The items of paths that cannot be taken in, in their order, with why.
QList<UnopenableItem> UnopenableDocuments(const QStringList& paths);
// The folders a search could not read or enter, with why.
QList<UnopenableItem> UnopenableFolders(const QList<UnreadableFolder>& folders);

// The items, a line each: its path and its reason. The window's message and a later start's
// words on standard error name them so.
QStringList UnopenableItemLines(const QList<UnopenableItem>& items);
// One message naming the items, each with its reason; empty when there are none.
QString UnopenableItemsMessage(const QList<UnopenableItem>& items);
