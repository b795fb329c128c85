// The preset drawer: "Preset Window" shows the preset window as a drawer below the preferences
// window and closes it again; the hidden triangle PMOpener holds whether it is shown, and the
// drawer closes with the window, however the window closes.
#include "ui/prefs/PrefWin.h"

#include "ui/presets/PresetWin.h"

namespace {

// Opened, the drawer's list takes the keys, as its open step gives it the focus; a drawer takes the
// focus from its window at no other time.
void ShowDrawer(PrefWinClass& prefs) {
  PresetWinClass& drawer = PresetWin();
  if (drawer.Visible()) return;
  drawer.ShowWithin(prefs, 1);
  drawer.SetFocus();
}

// A drawer that is not there needs no closing: none is built for it.
void CloseDrawer() {
  if (PresetWinClass* drawer = WindowInstance<PresetWinClass>::Existing()) drawer->Close();
}

}  // namespace

// What the window shows decides, not the triangle alone: a drawer that went some other way (its
// own close box) shows again on the next press. Closing clears the triangle in the drawer's own
// close step (DrawerClosed), whichever way it closes.
void PrefWinClass::PresetWinButton_Action() {
  const PresetWinClass* drawer = WindowInstance<PresetWinClass>::Existing();
  if (!drawer || !drawer->Visible()) {
    ShowDrawer(*this);
    PMOpener->SetValue(true);
  } else {
    CloseDrawer();
  }
}

void PrefWinClass::DrawerClosed() { PMOpener->SetValue(false); }

void PrefWinClass::PMOpener_Close() { CloseDrawer(); }

void PrefWinClass::PMOpener_Action() {
  if (PMOpener->Value())
    ShowDrawer(*this);
  else
    CloseDrawer();
}
