#include "platform/gui/Desktop.h"

#include "platform/gui/Installable.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

using DesktopInUse = InstallableService<Desktop, QtDesktop>;

Desktop& Desktop::Current() { return DesktopInUse::Current(); }
Desktop* Desktop::Install(Desktop* desktop) { return DesktopInUse::Install(desktop); }

bool QtDesktop::OpenItem(const QString& absolutePath) {
  if (!QFileInfo::exists(absolutePath)) return false;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(absolutePath));
}

bool QtDesktop::ShowURL(const QString& url) { return QDesktopServices::openUrl(QUrl(url)); }

bool QtDesktop::UpdateItem(const QString& absolutePath) { return true; }
