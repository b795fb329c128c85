// The rename editor of the "File Name" page: the boxes of the chosen rename mode, the number
// pattern, the refused characters and the example of the new names. Not built yet: the handlers
// are bound and do nothing.
#include "ui/prefs/PrefWin.h"

void PrefWinClass::RenameMenu_Change() {}
void PrefWinClass::RenameMenu_Open() {}
void PrefWinClass::PrefixFeld_SelChange() {}
bool PrefWinClass::PrefixFeld_KeyDown(const QString& key) {
  return false;
}
void PrefWinClass::SuffixFeld_SelChange() {}
bool PrefWinClass::SuffixFeld_KeyDown(const QString& key) {
  return false;
}
void PrefWinClass::NummerFeld_SelChange() {}
void PrefWinClass::IncrementFeld_SelChange() {}
void PrefWinClass::LastIndexBox_Action() {}
void PrefWinClass::FindFeld_SelChange() {}
bool PrefWinClass::FindFeld_KeyDown(const QString& key) {
  return false;
}
void PrefWinClass::ReplaceFeld_SelChange() {}
bool PrefWinClass::ReplaceFeld_KeyDown(const QString& key) {
  return false;
}
