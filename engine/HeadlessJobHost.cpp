/*
 * Writes the settings' last number into the preset file, using default-constructed rewrite
 * callbacks.
 */
#include "engine/HeadlessJobHost.h"

#include "settings/PresetRewrite.h"

namespace engine {

void HeadlessJobHost::StoreLastIndexInCurrentPreset() {
  if (presetFile.IsNil()) return;
  SavePreSetForLastIDX(presetFile, settings.NameNrLast, PresetRewriteCallbacks{});
}

}  // namespace engine
