#pragma once
// The rename dialog ("Rename a Preset"): gives the preset selected in the preset window the name
// typed. The file is renamed within the preset folder and keeps its bytes; a name that another
// item of the folder has already is refused with a message and replaces nothing. The settings and
// the preferences window stay as they are.
#include "platform/gui/FormBinding.h"

class RenameWinClass : public Window {
public:
#define PELBRIX_CONTROLS "ui/presets/RenameWinControls.def"
#include "platform/gui/FormMembers.inc"
#define PELBRIX_CONTROLS "ui/presets/RenameWinControls.def"
#include "platform/gui/FormHandlers.inc"

  // Offers the selected preset's name.
  void Event_Open() override;
  // The focus back to the preset window.
  void Event_Close() override;

protected:
  void Layout() override;
  void CreateControls() override;
};

// The rename dialog, built and shown on first use.
RenameWinClass& RenameWin();
