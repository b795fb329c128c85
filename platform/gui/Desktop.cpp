/*
 * Hands files, folders and addresses to the system's opener through Qt's desktop services; the
 * static calls pick the instance in use.
 */
#include "platform/gui/Desktop.h"

#include "platform/files/FolderItem.h"
#include "platform/files/NativePath.h"
#include "platform/gui/Installable.h"

#include <QDesktopServices>
#include <QUrl>

using DesktopInUse = InstallableService<Desktop, QtDesktop>;

Desktop& Desktop::Current() { return DesktopInUse::Current(); }
Desktop* Desktop::Install(Desktop* desktop) { return DesktopInUse::Install(desktop); }

bool QtDesktop::OpenItem(const QString& absolutePath) {
  const FolderItem item(absolutePath);
  // A path with nothing behind it returns false here, before the opener is asked.
  if (item.IsNil() || !item.Exists()) return false;
  return QDesktopServices::openUrl(nativepath::LocalUrl(absolutePath));
}

bool QtDesktop::ShowURL(const QString& url) { return QDesktopServices::openUrl(QUrl(url)); }

bool QtDesktop::UpdateItem(const QString& absolutePath) { return true; }
