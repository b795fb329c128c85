/*
 * Decides whether dragged items match the kinds a window accepts, using one table from file type
 * name to name endings that DeclareFileType fills and Accepts reads.
 */
#include "platform/gui/DropKinds.h"

#include "platform/files/FolderItem.h"

#include <map>

namespace dropkinds {

namespace {

// Declared at start-up and read by window events, all on the GUI thread.
std::map<QString, QStringList>& Declared() {
  static std::map<QString, QStringList> types;
  return types;
}

}  // namespace

void DeclareFileType(const QString& typeName, const QString& endings) {
  // Endings aren't trimmed, so a space after a ";" becomes part of the ending.
  Declared()[typeName] = endings.split(u';', Qt::SkipEmptyParts);
}

bool Accepts(const std::set<QString>& kinds, const QString& path) {
  const FolderItem item(path);
  if (item.IsNil()) return false;
  // Folders never reach the endings: one named "a.jpg" counts only as kFolder.
  if (item.Directory()) return kinds.count(kFolder) > 0;
  const QString name = item.Name();
  for (const QString& kind : kinds) {
    const auto type = Declared().find(kind);
    if (type == Declared().end()) continue;
    for (const QString& ending : type->second)
      if (name.endsWith(ending, Qt::CaseInsensitive)) return true;
  }
  return false;
}

bool AcceptsAny(const std::set<QString>& kinds, const QStringList& paths) {
  for (const QString& path : paths)
    if (Accepts(kinds, path)) return true;
  return false;
}

}  // namespace dropkinds
