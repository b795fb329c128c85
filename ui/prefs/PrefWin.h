#pragma once
// The preferences window, for now only what the main window needs of it: showing and closing it
// (closing refills the main window's preset popup and selects the remembered row again) and Save,
// which writes the current settings as the Default Set and selects "Default Set". It says that the
// full editor of the options is not available yet.
#include "platform/gui/FormBinding.h"

class PrefWinClass : public Window {
public:
#define PELBRIX_CONTROLS "ui/prefs/PrefWinControls.def"
#include "platform/gui/FormMembers.inc"

  // Shows the window and brings it to the front.
  void Show();
  void SaveButton_Action();
  void CloseButton_Action();
  void Event_Close() override;

protected:
  void Layout() override;
  void CreateControls() override;
};

// The open preferences window, or a new one.
PrefWinClass& PrefWin();
