/*
 * Checks the status file first, then the preset folder and its contents, and creates what is
 * missing. Each step catches its own exceptions and reports them in a message box, so a failed
 * status file does not keep the presets from being made.
 */
#include "app/FirstRunFiles.h"

#include "platform/files/FileFailure.h"
#include "platform/gui/Dialogs.h"
#include "platform/text/Text.h"
#include "settings/PropertyList.h"
#include "settings/SettingsFiles.h"

namespace {

void ReportFailure(const QString& headline, const FolderItem& file, const std::exception& e) {
  MsgBox(DescribeFileFailure(headline, file, e));
}

bool HoldsAPreset(const FolderItem& folder) {
  for (int i = 1; i <= folder.Count(); ++i)
    if (ListedPresetName(folder.TrueItem(i))) return true;
  return false;
}

// Renames a plain item that stands where the preset folder belongs to the first free name
// "com.Pelbrix.Presets (not a folder)", "... 2", ...
void MoveAside(FolderItem item) {
  const FolderItem parent = item.Parent();
  QString name = item.Name() + QStringLiteral(" (not a folder)");
  // A name held by an alias counts as taken too, whatever Exists says of it.
  for (int n = 2; parent.Child(name).Exists() || parent.Child(name).Alias(); ++n)
    name = item.Name() + QStringLiteral(" (not a folder) ") + Str(n);
  item.SetName(name);
}

void EnsureStatusFile() {
  FolderItem status;
  try {
    // Assigned inside the try but declared before it, so that the catch can name the file.
    status = StatusFile();
    if (!status.Exists()) FirstStatus(QStringLiteral("0"), QString(), QString());
  } catch (const std::exception& e) {
    ReportFailure(QStringLiteral("The status file could not be written:"), status, e);
  }
}

void EnsurePresetFolder() {
  FolderItem folder;
  try {
    folder = PresetFolder();
    if ((folder.Exists() || folder.Alias()) && !folder.Directory()) MoveAside(folder);
    // Asked for anew: after MoveAside the question is whether the preset folder's own name is
    // free, not whether the renamed item exists.
    folder = PresetFolder();
    if (!folder.Exists()) folder.CreateAsFolder();
  } catch (const std::exception& e) {
    ReportFailure(QStringLiteral("The preset folder could not be made:"), folder, e);
    // Without the folder there is nowhere to look for presets or put the Default Set.
    return;
  }
  FolderItem defaultSet;
  try {
    defaultSet = DefaultSetFile();
    // One listed preset of whatever name is enough: a deleted Default Set does not come back while
    // another remains.
    if (!HoldsAPreset(folder)) FirstSet();
  } catch (const std::exception& e) {
    ReportFailure(QStringLiteral("The Default Set could not be written:"), defaultSet, e);
  }
}

}  // namespace

void CreateFirstRunFiles() {
  EnsureStatusFile();
  EnsurePresetFolder();
}
