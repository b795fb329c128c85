#pragma once
// The three requests to the desktop shell: update its view of a file the job has written, open a
// folder in a file manager window, open a file as a double-click in the file manager would. Each is
// handed over once; only whether it could be handed over is tested, and a request that could not
// is reported in a message box with one OK button, after which the caller goes on.
#include "platform/files/FolderItem.h"

#include <QString>

// The update request for a written file (the main window's UpdateFolder). File managers on this
// desktop watch their folders themselves, so the desktop takes it at once and nothing is shown.
void FinderUpdateRequest(const FolderItem& item);
// Opens `folder`; `pathText` is the text the item was made from, for the failure message.
void FinderOpenFolderRequest(const FolderItem& folder, const QString& pathText);
// Opens `file` (a nil item counts as a request that cannot be handed over); `pathText` as above.
void FinderOpenFileRequest(const FolderItem& file, const QString& pathText);

// The failure messages, as the user sees them.
QString FinderUpdateFailedMessage(const QString& absolutePath);
QString FinderOpenFolderFailedMessage(const QString& pathText);
QString FinderOpenFileFailedMessage(const QString& pathText);
