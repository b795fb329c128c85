// The default target folder on the "Options/ Saving" page: the box takes a dropped folder, the
// button asks for one, the check box tests the folder shown.
#include "ui/prefs/PrefWin.h"

void PrefWinClass::GroupBoxTargetFolder_Open() {}
void PrefWinClass::GroupBoxTargetFolder_DropObject(const QStringList& paths) {}
void PrefWinClass::UseTargetBox_Action() {}
void PrefWinClass::SetTargetFolderButton_Action() {}
