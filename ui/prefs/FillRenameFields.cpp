// The rename fields from the settings record. All of them, whatever the rename mode shows: Save
// reads them all back, so a field left empty here would wipe its stored value.
#include "ui/prefs/PrefWin.h"

#include "platform/Text.h"
#include "ui/main/MainWin.h"

void PrefWinClass::FillRenameFields() {
  const CurrentSetting& s = MainWin().Settings();
  NummerFeld->SetText(Format(double(s.NameNummer), s.NameNummerFormat));
  IncrementFeld->SetText(Str(s.NameIncrement));
  PrefixFeld->SetText(s.NamePrefix);
  SuffixFeld->SetText(s.NameSuffix);
  FindFeld->SetText(s.NameFind);
  ReplaceFeld->SetText(s.NameReplace);
  // Last: its handler decides what the number field shows.
  LastIndexBox->SetValue(s.NameNrLastStatus);
}
