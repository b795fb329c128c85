// The preset drawer: the "Preset Window" button and the hidden triangle that holds whether the
// drawer is shown.
#include "ui/prefs/PrefWin.h"

void PrefWinClass::PresetWinButton_Action() {}
void PrefWinClass::PMOpener_Close() {}
void PrefWinClass::PMOpener_Action() {}
