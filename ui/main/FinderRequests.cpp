#include "ui/main/FinderRequests.h"

#include "platform/gui/Desktop.h"
#include "platform/gui/Dialogs.h"

QString FinderUpdateFailedMessage(const QString& absolutePath) {
  return QStringLiteral("Error updating ") + absolutePath;
}

// What a refused request means here: the item is not there, or the desktop's opener (xdg-open or
// the desktop's own) could not be started for it.
QString FinderOpenFolderFailedMessage(const QString& pathText) {
  return QStringLiteral("Can't open folder '") + pathText +
         QStringLiteral("': it is not there, or the desktop's file opener could not be started.");
}

QString FinderOpenFileFailedMessage(const QString& pathText) {
  return QStringLiteral("Can't open file/folder '") + pathText +
         QStringLiteral("': it is not there, or the desktop's file opener could not be started.");
}

void FinderUpdateRequest(const FolderItem& item) {
  const QString path = item.AbsolutePath();  // a nil item raises NilObjectException
  if (!Desktop::Current().UpdateItem(path)) MsgBox(FinderUpdateFailedMessage(path));
}

void FinderOpenFolderRequest(const FolderItem& folder, const QString& pathText) {
  const bool sent = !folder.IsNil() && Desktop::Current().OpenItem(folder.AbsolutePath());
  if (!sent) MsgBox(FinderOpenFolderFailedMessage(pathText));
}

void FinderOpenFileRequest(const FolderItem& file, const QString& pathText) {
  const bool sent = !file.IsNil() && Desktop::Current().OpenItem(file.AbsolutePath());
  if (!sent) MsgBox(FinderOpenFileFailedMessage(pathText));
}
