// The text and image watermark editors: the switches, the sample letter, the colour, the picture
// and its thumbnail, the value labels and the position previews. Not built yet: the handlers are
// bound and do nothing.
#include "ui/prefs/PrefWin.h"

void PrefWinClass::WMtxtBox_Action() {}
void PrefWinClass::WMimgBox_Action() {}
void PrefWinClass::WMtxtXSlider_ValueChanged() {}
void PrefWinClass::WMtxtYSlider_ValueChanged() {}
void PrefWinClass::WMtxtFontMenu_Change() {}
void PrefWinClass::WMtxtFontStyleMenu_Change() {}
void PrefWinClass::WMtxtOpaBox_Action() {}
void PrefWinClass::WMtxtOpaSlider_ValueChanged() {}
void PrefWinClass::WMtxtSizeSlider_ValueChanged() {}
bool PrefWinClass::WMColorMuster_MouseDown(int x, int y) {
  return false;
}
void PrefWinClass::WMColorButton_Action() {}
void PrefWinClass::WMimgSizeSlider_ValueChanged() {}
void PrefWinClass::WMimgOpaSlider_ValueChanged() {}
void PrefWinClass::WMimgOpaBox_Action() {}
void PrefWinClass::WMimgButton_Action() {}
void PrefWinClass::WMimgXSlider_ValueChanged() {}
void PrefWinClass::WMimgYSlider_ValueChanged() {}

void PrefWinClass::WMimgMonitorEngine(const FolderItem& f) {}
