// The size-mode editors of the "Image Size" page: the mode switch, the size fields of each mode and
// their couplings, the common-size menus and the crop preview. Not built yet: the handlers are bound
// and do nothing.
#include "ui/prefs/PrefWin.h"

void PrefWinClass::ResizerMenu_Change() {}
void PrefWinClass::LongFotoBreiteFeld_LostFocus() {}
void PrefWinClass::LongFotoBreiteFeld_GotFocus() {}
void PrefWinClass::LongFotoBreiteFeld_TextChange() {}
void PrefWinClass::LongFotoHoeheFeld_LostFocus() {}
void PrefWinClass::LongFotoHoeheFeld_GotFocus() {}
void PrefWinClass::LongFotoHoeheFeld_TextChange() {}
void PrefWinClass::FixFotoBreiteFeld_LostFocus() {}
void PrefWinClass::FixFotoBreiteFeld_GotFocus() {}
void PrefWinClass::FixFotoBreiteFeld_TextChange() {}
void PrefWinClass::FixFotoHoeheFeld_LostFocus() {}
void PrefWinClass::FixFotoHoeheFeld_GotFocus() {}
void PrefWinClass::FixFotoHoeheFeld_TextChange() {}
void PrefWinClass::FixHCheckBox_Action() {}
void PrefWinClass::FixWCheckBox_Action() {}
void PrefWinClass::FreeFotoBreiteFeld_TextChange() {}
void PrefWinClass::FreeFotoHoeheFeld_TextChange() {}
void PrefWinClass::FotoBreiteFeld_LostFocus() {}
void PrefWinClass::FotoBreiteFeld_GotFocus() {}
void PrefWinClass::FotoBreiteFeld_TextChange() {}
void PrefWinClass::FotoHoeheFeld_LostFocus() {}
void PrefWinClass::FotoHoeheFeld_GotFocus() {}
void PrefWinClass::FotoHoeheFeld_TextChange() {}
void PrefWinClass::ResMenu_Open() {}
void PrefWinClass::ResMenu_Change() {}
void PrefWinClass::LPPwFeld_LostFocus() {}
void PrefWinClass::LPPwFeld_GotFocus() {}
void PrefWinClass::LPPwFeld_TextChange() {}
void PrefWinClass::LPPhFeld_LostFocus() {}
void PrefWinClass::LPPhFeld_GotFocus() {}
void PrefWinClass::LPPhFeld_TextChange() {}
void PrefWinClass::LPPwBox_Action() {}
void PrefWinClass::LPPhBox_Action() {}
void PrefWinClass::LPLhFeld_LostFocus() {}
void PrefWinClass::LPLhFeld_GotFocus() {}
void PrefWinClass::LPLhFeld_TextChange() {}
void PrefWinClass::LPLwFeld_LostFocus() {}
void PrefWinClass::LPLwFeld_GotFocus() {}
void PrefWinClass::LPLwFeld_TextChange() {}
void PrefWinClass::LPLwBox_Action() {}
void PrefWinClass::LPLhBox_Action() {}
void PrefWinClass::PhotoSizeSlider_ValueChanged() {}
void PrefWinClass::CropFotoBreiteFeld_LostFocus() {}
void PrefWinClass::CropFotoBreiteFeld_GotFocus() {}
void PrefWinClass::CropFotoBreiteFeld_TextChange() {}
void PrefWinClass::CropFotoHoeheFeld_LostFocus() {}
void PrefWinClass::CropFotoHoeheFeld_GotFocus() {}
void PrefWinClass::CropFotoHoeheFeld_TextChange() {}
void PrefWinClass::CropMonitor_Open() {}
void PrefWinClass::CropFactorSlider_ValueChanged() {}
void PrefWinClass::CropResMenu_Open() {}
void PrefWinClass::CropResMenu_Change() {}

void PrefWinClass::CropMonitorEngine() {}
