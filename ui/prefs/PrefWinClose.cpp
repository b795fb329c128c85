// Closing the preferences window, by any road: the main window's preset popup is listed again from
// the preset folder (presets may have been added, renamed or deleted meanwhile) and the remembered
// preset loaded, which also drops what the window wrote into the settings at once.
#include "ui/prefs/PrefWin.h"

#include "platform/files/FileFailure.h"
#include "platform/gui/Dialogs.h"
#include "platform/text/Text.h"
#include "settings/PropertyList.h"
#include "settings/SettingsFiles.h"
#include "ui/main/MainWin.h"

void PrefWinClass::Event_Close() {
  MainWinClass* main = WindowInstance<MainWinClass>::Existing();
  if (!main || main->IsClosed()) return;
  FolderItem folder;
  try {
    folder = PresetFolder();
    main->GetPresetList();
  } catch (const std::exception& e) {
    MsgBox(DescribeFileFailure(QStringLiteral("The presets could not be listed:"), folder, e));
    return;
  }
  // The remembered row; when it is gone, the Default Set; without one, the first preset.
  if (main->SelectRememberedPreset() || main->SelectDefaultSet()) return;
  main->PreS = 0;
  if (main->SelectRememberedPreset()) return;
  MsgBox(QStringLiteral("No preset could be found in the preset folder:") + EndOfLine() + folder.AbsolutePath());
}
