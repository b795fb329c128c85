/*
 * Builds the factory values through the same text setter that presets use.
 */
#include "settings/CurrentSetting.h"

#include "settings/PresetKeys.h"

CurrentSetting::CurrentSetting() {
  for (const PresetKey& key : PresetKeys()) SetSettingFromText(*this, key, key.factory.toString());
}
