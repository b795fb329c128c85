#pragma once
// The preset window, shown as a drawer below the preferences window (its "Preset Window" button).
// For now it only says where presets are chosen; a click on its background closes it.
#include "platform/gui/FormBinding.h"

class PresetWinClass : public Window {
public:
#define PELBRIX_CONTROLS "ui/presets/PresetWinControls.def"
#include "platform/gui/FormMembers.inc"

  // A click on the background closes the drawer and tells the preferences window so.
  bool Event_MouseDown(int x, int y) override;

protected:
  void Layout() override;
  void CreateControls() override;
};

// The preset window, built hidden on first use.
PresetWinClass& PresetWin();
