/*
 * Copies all slot texts into the record first, then checks the result for missing items and an
 * empty rename mode, collecting messages for the caller.
 */
#include "settings/ApplyPreset.h"

#include "platform/files/FolderItem.h"
#include "platform/text/Text.h"

bool NamesMissingItem(const QString& path) {
  if (path.isEmpty()) return false;
  const FolderItem item = GetFolderItem(path);
  // The nil test comes first, so Exists() is asked only of a real item.
  return item.IsNil() || !item.Exists();
}

QString FolderMissingMessage() {
  return QStringLiteral("FOLDER does NOT exist!") + EndOfLine() +
         QStringLiteral("Please set a NEW Default Folder!");
}

QString ImageMissingMessage() {
  return QStringLiteral("The Image does NOT exist!") + EndOfLine() +
         QStringLiteral("Please choose a NEW image!");
}

QStringList ApplyPresetSlots(const PresetSlots& values, CurrentSetting& record) {
  for (const PresetKey& key : PresetKeys())
    SetSettingFromText(record, key, values[static_cast<size_t>(key.Slot())]);

  // These checks read the record, so they must follow the loop; folder before image fixes the
  // message order.
  QStringList messages;
  if (NamesMissingItem(record.DefaultTargetFolder)) {
    record.UseTarget = false;
    messages << FolderMissingMessage();
  }
  if (NamesMissingItem(record.WMimgPath)) messages << ImageMissingMessage();
  if (record.RenameMenuIndex.Text().isEmpty()) record.RenameMenuIndex = RenameMode::Numbered;
  return messages;
}
