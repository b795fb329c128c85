/*
 * Logs each written file's path before calling the test's hook, and saves the settings' last
 * number to the preset file, if one is set.
 */
#include "doubles/HeadlessJobHost.h"

#include "settings/PresetRewrite.h"

namespace engine {

void HeadlessJobHost::UpdateFolder(const FolderItem& writtenFile) {
  updatedFiles.append(writtenFile.AbsolutePath());
  if (onUpdate) onUpdate(writtenFile.AbsolutePath());
}

void HeadlessJobHost::StoreLastIndexInCurrentPreset() {
  if (presetFile.IsNil()) return;
  SavePreSetForLastIDX(presetFile, settings.NameNrLast, PresetRewriteCallbacks{});
}

}  // namespace engine
