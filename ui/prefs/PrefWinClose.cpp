// Closing the preferences window: the main window's preset popup is listed again and the
// remembered preset loaded.
#include "ui/prefs/PrefWin.h"

#include "ui/main/MainWin.h"

void PrefWinClass::Event_Close() {
  MainWinClass* main = WindowInstance<MainWinClass>::Existing();
  if (!main || main->IsClosed()) return;
  main->GetPresetList();
  // The remembered row is selected again, which loads that preset; a row that no longer exists
  // leaves the popup without a selection.
  main->SelectRememberedPreset();
}
