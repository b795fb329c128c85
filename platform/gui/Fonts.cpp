#include "platform/gui/Fonts.h"

#include "platform/picture/Graphics.h"

#include <QFontDatabase>
#include <QFontInfo>

namespace {

constexpr int kSystemSize = 13;
constexpr int kSmallSystemSize = 11;

}  // namespace

QFont ResolveFont(const QString& name, int size, bool bold, bool italic, bool underline) {
  QFont font;
  int systemSize = kSystemSize;
  // The system fonts are the same sans family as the Mac fonts the forms name: the desktop's own
  // font (often DejaVu Sans) is wider, and fixed texts would overflow the labels made for them.
  if (name.isEmpty() || name.compare("System", Qt::CaseInsensitive) == 0) {
    font.setFamily(DefaultSansFamily());
  } else if (name.compare("SmallSystem", Qt::CaseInsensitive) == 0) {
    font.setFamily(DefaultSansFamily());
    systemSize = kSmallSystemSize;
  } else if (FontFamilyInstalled(name)) {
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
