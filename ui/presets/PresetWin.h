#pragma once
// The preset window: a drawer below the preferences window that lists the user's presets, every
// preset of the preset folder but the Default Set, in the folder's order. A click on a row or a
// key that moves in the list (an arrow, Home, End, Page Up, Page Down) loads that preset into the
// settings and the whole preferences window; the buttons save the options shown as a preset (AddWin), give the selected preset a new name
// (RenameWin), and delete the selected preset or all of them. A click on the drawer's background
// closes it. It never touches the main window's preset popup, which lists the folder again when the
// preferences window closes.
//
// Where things are: the window, its list and its buttons' states here; choosing and deleting
// presets in PresetChoice.cpp; loading a preset into the preferences window in PresetLoad.cpp.
#include "platform/gui/FormBinding.h"
#include "platform/picture/Graphics.h"

class PresetWinClass : public Window {
public:
  // --- Controls in the order they are built, and their handlers: PresetWinControls.def ---
#define PELBRIX_CONTROLS "ui/presets/PresetWinControls.def"
#include "platform/gui/FormMembers.inc"
#define PELBRIX_CONTROLS "ui/presets/PresetWinControls.def"
#include "platform/gui/FormHandlers.inc"

  // --- Window events ---
  // The focus to the list.
  void Event_Open() override;
  // The buttons by the list (ApplyButtonRule).
  void Event_Activate() override;
  // A click on the background closes the drawer.
  bool Event_MouseDown(int x, int y) override;
  // Rename and Delete off: the next drawer starts without a selection; the preferences window
  // takes the drawer as closed.
  void Event_Close() override;

  // --- Methods ---
  // Lists the preset folder anew: no row selected, nothing loaded; Rename and Delete off with the
  // selection, the other buttons as they were.
  void RefillPresetList();
  // Rename and Delete enabled exactly while a row is selected, "Delete all Presets" while the list
  // has rows. "Save as Preset ..." is always enabled.
  void ApplyButtonRule();
  // Reads the preset of a row into the settings (MainWin().GetPrefFile, which reports a file it
  // cannot read; the controls then stay as they were) and shows the settings in every control of
  // the preferences window. False when the row's file has gone: the list is then refilled and
  // nothing is loaded.
  bool LoadPreset(int row);

  // The row tints: even rows (0, 2, ...) white, odd rows light green.
  static Color RowTint(int row);

protected:
  void Layout() override;
  void CreateControls() override;

private:
  // "Loading Preset ..." on show while the row's preset loads, then the focus back to the list.
  // Answers as LoadPreset.
  bool LoadSequence(int row);
};

// The preset window, built hidden on first use.
PresetWinClass& PresetWin();
