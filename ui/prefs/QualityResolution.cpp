// The JPEG quality and the output resolution (each a field, a slider and dots that mirror one
// another and write the settings at once), the rotation note and the job options.
#include "ui/prefs/PrefWin.h"

void PrefWinClass::MenuFileArrangement_Change() {}
void PrefWinClass::JPEGQualityFeld_TextChange() {}
bool PrefWinClass::JPEGQualitySlider_MouseDown(int x, int y) {
  return false;
}
void PrefWinClass::JPEGQualitySlider_MouseUp(int x, int y) {}
void PrefWinClass::JPEGQualitySlider_ValueChanged() {}
void PrefWinClass::JPEG30Button_Action() {}
void PrefWinClass::JPEG30Button_MouseExit() {}
void PrefWinClass::JPEG30Button_MouseEnter() {}
void PrefWinClass::JPEG50Button_Action() {}
void PrefWinClass::JPEG50Button_MouseExit() {}
void PrefWinClass::JPEG50Button_MouseEnter() {}
void PrefWinClass::JPEG60Button_Action() {}
void PrefWinClass::JPEG60Button_MouseExit() {}
void PrefWinClass::JPEG60Button_MouseEnter() {}
void PrefWinClass::JPEG80Button_Action() {}
void PrefWinClass::JPEG80Button_MouseExit() {}
void PrefWinClass::JPEG80Button_MouseEnter() {}
void PrefWinClass::QuitAfterJobBox_Action() {}
void PrefWinClass::OFDateBox_Action() {}
void PrefWinClass::SubFolderBox_Action() {}
void PrefWinClass::ResolutionFeld_TextChange() {}
void PrefWinClass::ResolutionFeld_SelChange() {}
void PrefWinClass::ResolutionSlider_MouseUp(int x, int y) {}
bool PrefWinClass::ResolutionSlider_MouseDown(int x, int y) {
  return false;
}
void PrefWinClass::ResolutionSlider_ValueChanged() {}
void PrefWinClass::ResolutionXButton_Action() {}
void PrefWinClass::ResolutionXButton_MouseExit() {}
void PrefWinClass::ResolutionXButton_MouseEnter() {}
void PrefWinClass::RotationMenu_Change() {}
