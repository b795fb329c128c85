#include "platform/gui/Fonts.h"

#include "platform/Graphics.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>

namespace {

constexpr int kSystemSize = 13;
constexpr int kSmallSystemSize = 11;

}  // namespace

QFont ResolveFont(const QString& name, int size, bool bold, bool italic, bool underline) {
  QFont font;
  int systemSize = kSystemSize;
  if (name.isEmpty() || name.compare("System", Qt::CaseInsensitive) == 0) {
    font = QApplication::font();
  } else if (name.compare("SmallSystem", Qt::CaseInsensitive) == 0) {
    font = QApplication::font();
    systemSize = kSmallSystemSize;
  } else if (QFontDatabase::hasFamily(name)) {
    font.setFamily(name);
  } else {
    font.setFamily(DefaultSansFamily());
  }
  font.setPixelSize(size > 0 ? size : systemSize);
  font.setBold(bold);
  font.setItalic(italic);
  font.setUnderline(underline);
  return font;
}

int FontCount() { return int(QFontDatabase::families().size()); }

QString Font(int index) {
  const QStringList families = QFontDatabase::families();
  return index >= 0 && index < families.size() ? families[index] : QString();
}

QStringList FontFamilies() { return QFontDatabase::families(); }
