#pragma once
// Files and folders named for the program to open (on its command line, or by a later start) that
// it cannot open: a missing item, a folder it may not read. The job list would pass them over
// without a word; the user is told which and why instead.
#include <QString>
#include <QStringList>

// Why the item at path cannot be opened ("it does not exist", "Permission denied"); empty when
// it can. A file is not read here: an unreadable image is reported when the job reaches it.
QString WhyNotOpenable(const QString& path);

// One message naming every item of paths that cannot be opened, with its reason; empty when
// all can.
QString UnopenableDocumentsMessage(const QStringList& paths);
