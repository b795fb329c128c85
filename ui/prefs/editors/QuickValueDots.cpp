// The quick-value dots beside the size, crop and watermark sliders: a press sets the slider, the
// pointer resting on a dot grows it so its value can be read. Not built yet: the handlers are
// bound and do nothing.
#include "ui/prefs/PrefWin.h"

void PrefWinClass::WMtxtXButton_Action() {}
void PrefWinClass::WMtxtXButton_MouseExit() {}
void PrefWinClass::WMtxtXButton_MouseEnter() {}
void PrefWinClass::WMtxtYButton_Action() {}
void PrefWinClass::WMtxtYButton_MouseExit() {}
void PrefWinClass::WMtxtYButton_MouseEnter() {}
void PrefWinClass::WMtxtSizeButton_Action() {}
void PrefWinClass::WMtxtSizeButton_MouseExit() {}
void PrefWinClass::WMtxtSizeButton_MouseEnter() {}
void PrefWinClass::WMtxtOpaButton_Action() {}
void PrefWinClass::WMtxtOpaButton_MouseExit() {}
void PrefWinClass::WMtxtOpaButton_MouseEnter() {}
void PrefWinClass::WMimgOpaButton_Action() {}
void PrefWinClass::WMimgOpaButton_MouseExit() {}
void PrefWinClass::WMimgOpaButton_MouseEnter() {}
void PrefWinClass::WMimgSizeButton_Action() {}
void PrefWinClass::WMimgSizeButton_MouseExit() {}
void PrefWinClass::WMimgSizeButton_MouseEnter() {}
void PrefWinClass::WMimgYButton_Action() {}
void PrefWinClass::WMimgYButton_MouseExit() {}
void PrefWinClass::WMimgYButton_MouseEnter() {}
void PrefWinClass::WMimgXButton_Action() {}
void PrefWinClass::WMimgXButton_MouseExit() {}
void PrefWinClass::WMimgXButton_MouseEnter() {}
void PrefWinClass::Proc80Button_Action() {}
void PrefWinClass::Proc80Button_MouseExit() {}
void PrefWinClass::Proc80Button_MouseEnter() {}
void PrefWinClass::Proc75Button_Action() {}
void PrefWinClass::Proc75Button_MouseExit() {}
void PrefWinClass::Proc75Button_MouseEnter() {}
void PrefWinClass::Proc60Button_Action() {}
void PrefWinClass::Proc60Button_MouseExit() {}
void PrefWinClass::Proc60Button_MouseEnter() {}
void PrefWinClass::Proc50Button_Action() {}
void PrefWinClass::Proc50Button_MouseExit() {}
void PrefWinClass::Proc50Button_MouseEnter() {}
void PrefWinClass::Proc31Button_Action() {}
void PrefWinClass::Proc31Button_MouseExit() {}
void PrefWinClass::Proc31Button_MouseEnter() {}
void PrefWinClass::Proc25Button_Action() {}
void PrefWinClass::Proc25Button_MouseExit() {}
void PrefWinClass::Proc25Button_MouseEnter() {}
void PrefWinClass::Crop25Button_Action() {}
void PrefWinClass::Crop25Button_MouseExit() {}
void PrefWinClass::Crop25Button_MouseEnter() {}
void PrefWinClass::Crop50Button_Action() {}
void PrefWinClass::Crop50Button_MouseExit() {}
void PrefWinClass::Crop50Button_MouseEnter() {}
void PrefWinClass::Crop75Button_Action() {}
void PrefWinClass::Crop75Button_MouseExit() {}
void PrefWinClass::Crop75Button_MouseEnter() {}
