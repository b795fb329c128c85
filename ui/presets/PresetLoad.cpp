// Loading a preset chosen in the preset window: its file is read into the settings record
// (MainWin().GetPrefFile), then the preferences window shows the settings as its opening does
// (PrefWin.ShowSettings), so nothing of the preset shown before stays on show and a later save
// stores exactly the loaded preset. The pages shown, the preset named for the main window and the
// font list stay as they are.
#include "ui/presets/PresetWin.h"

#include "settings/SettingsFiles.h"
#include "ui/main/MainWin.h"
#include "ui/prefs/PrefWin.h"

bool PresetWinClass::LoadPreset(int row) {
  if (row < 0 || row >= PresetList->ListCount()) return true;
  const FolderItem file = PresetFile(PresetList->Cell(row, 0));
  if (!file.Exists()) {  // gone since the list was made (or a link that leads nowhere)
    RefillPresetList();
    return false;
  }
  MainWinClass& main = MainWin();
  // A preset that cannot be read is reported there; the settings and the controls stay as they were.
  if (!main.GetPrefFile(file)) return true;
  // The preferences window shows the loaded settings on the pages it shows.
  if (PrefWinClass* prefs = WindowInstance<PrefWinClass>::Existing()) prefs->ShowSettings(false);
  Refresh(true);
  return true;
}
