#pragma once
// The add dialog ("Add a Preset"): saves the options the preferences window shows as a preset under
// the name typed, which starts as the preset selected in the preset window. It asks before it
// replaces a preset of that name, refuses a width or height of 0 as Save does, makes the settings
// those options (PrefWin.SetPref), writes the file, lists the folder anew and closes. A save that
// fails is reported naming the file, and the dialog stays open.
#include "platform/gui/FormBinding.h"

class AddWinClass : public Window {
public:
#define PELBRIX_CONTROLS "ui/presets/AddWinControls.def"
#include "platform/gui/FormMembers.inc"
#define PELBRIX_CONTROLS "ui/presets/AddWinControls.def"
#include "platform/gui/FormHandlers.inc"

  // Offers the selected preset's name.
  void Event_Open() override;
  // The focus back to the preset window.
  void Event_Close() override;

protected:
  void Layout() override;
  void CreateControls() override;
};

// The add dialog, built and shown on first use.
AddWinClass& AddWin();
