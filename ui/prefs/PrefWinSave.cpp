// The button row and the tab panel: "Save as Default Set", "Factory Reset", "Close Preferences".
#include "ui/prefs/PrefWin.h"

#include "platform/gui/Dialogs.h"
#include "settings/PropertyList.h"
#include "settings/SettingsFiles.h"
#include "ui/main/MainWin.h"

void PrefWinClass::SaveButton_Action() {
  MainWinClass& main = MainWin();
  FolderItem file;
  try {
    file = DefaultSetFile();
    SavePref(main.Settings(), file);
  } catch (const std::exception& e) {
    MsgBox(DescribeFileFailure(QStringLiteral("The Default Set could not be saved:"), file, e));
    return;
  }
  Close();
  main.SelectDefaultSet();
}

void PrefWinClass::ResetButton_Action() {}

void PrefWinClass::CancelButton_Action() { Close(); }

void PrefWinClass::PrefMenuTab_Close() {}

void PrefWinClass::PrefMenuTab_Open() {}

void PrefWinClass::PrefMenuTab_Change() {}
