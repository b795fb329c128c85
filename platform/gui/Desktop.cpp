#include "platform/gui/Desktop.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {
Desktop* installed = nullptr;
}

Desktop& Desktop::Current() {
  if (installed) return *installed;
  static QtDesktop qtDesktop;
  return qtDesktop;
}

Desktop* Desktop::Install(Desktop* desktop) {
  Desktop* previous = installed;
  installed = desktop;
  return previous;
}

bool QtDesktop::OpenItem(const QString& absolutePath) {
  if (!QFileInfo::exists(absolutePath)) return false;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(absolutePath));
}

bool QtDesktop::ShowURL(const QString& url) { return QDesktopServices::openUrl(QUrl(url)); }

bool QtDesktop::UpdateItem(const QString& absolutePath) { return true; }
