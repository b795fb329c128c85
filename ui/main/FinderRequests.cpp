#include "ui/main/FinderRequests.h"

#include "platform/gui/Desktop.h"
#include "platform/gui/Dialogs.h"

QString FinderUpdateFailedMessage(const QString& absolutePath) {
  return QStringLiteral("Error updating ") + absolutePath;
}

QString FinderOpenFolderFailedMessage(const QString& pathText) {
  return QStringLiteral("Can't open folder '") + pathText +
         QStringLiteral(". 'As the AppleEvent sent to the Finder failed for some unknown reason.'");
}

QString FinderOpenFileFailedMessage(const QString& pathText) {
  return QStringLiteral("Can't open file/folder '") + pathText +
         QStringLiteral("' as the AppleEvent sent to the Finder failed for some unknown reason'");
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
