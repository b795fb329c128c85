/*
 * Lists, deletes and renames preset files, leaving the Default Set out of the list and refusing to
 * delete or rename it. Single edits report a refusal by throwing; the batch delete turns each
 * failure into a line of text. Links are handled as items in their own right, whatever the state
 * of their target.
 */
#include "settings/PresetFolderEdits.h"

#include "platform/Exceptions.h"
#include "platform/files/FolderItem.h"
#include "platform/files/NativePath.h"
#include "settings/SettingsFiles.h"

namespace {

[[noreturn]] void Refuse(const FolderItem& file, const char* why) {
  throw IOException(nativepath::Shown(file.AbsolutePath()).toStdString(), why);
}

}  // namespace

QStringList ListedPresetNames() {
  QStringList names;
  const FolderItem folder = PresetFolder();
  // Items are numbered from 1, so the last index is Count() itself.
  for (int i = 1; i <= folder.Count(); ++i) {
    // An item under its own name: a link is listed as the link.
    const auto name = ListedPresetName(folder.TrueItem(i));
    if (name && *name != kDefaultSetName) names << *name;
  }
  return names;
}

bool PresetNameTaken(const QString& name) {
  const FolderItem item = PresetFile(name);
  return item.Alias() || item.Exists();
}

void DeletePresetFile(const QString& name) {
  const FolderItem file = PresetFile(name);
  if (name == kDefaultSetName) Refuse(file, "the Default Set is never deleted");
  const bool link = file.Alias();
  // A file already gone counts as deleted, so this returns without an error.
  if (!link && !file.Exists()) return;
  if (!link && file.Directory()) Refuse(file, "a folder, not a Preset file: it is not deleted");
  file.Delete();
}

QStringList DeletePresetFiles(const QStringList& names) {
  QStringList stayed;
  for (const QString& name : names) {
    // The try sits inside the loop so that one failure does not stop the remaining names.
    try {
      DeletePresetFile(name);
    } catch (const IOException& e) {
      stayed << QString::fromStdString(e.path()) + QStringLiteral(": ") + QString::fromStdString(e.reason());
    } catch (const std::exception& e) {
      stayed << name + QStringLiteral(": ") + QString::fromStdString(e.what());
    }
  }
  return stayed;
}

void RenamePresetFile(const QString& from, const QString& to) {
  // The new name is checked before the old file is even looked up.
  if (!IsUsablePresetName(to)) throw InvalidArgumentException("not a usable preset name");
  FolderItem file = PresetFile(from);
  if (from == kDefaultSetName) Refuse(file, "the Default Set keeps its name");
  if (!file.Alias() && !file.Exists()) Refuse(file, "the Preset file is gone");
  file.SetName(to + kPresetFileExtension);
}
