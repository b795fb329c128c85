// The "File Name" page from the settings record, one way for the opening and a preset load. Every
// rename field is written, whatever the rename mode shows: Save reads them all back, so a field
// left empty here would wipe its stored value.
#include "ui/prefs/PrefWin.h"

#include "platform/text/Text.h"
#include "ui/main/MainWin.h"

void PrefWinClass::FillRenameFields() {
  const CurrentSetting& s = MainWin().Settings();
  // From the numbered mode the form shows and no digit pattern yet, so that the fields' handlers write
  // the example as in a fresh window, whatever was shown before.
  TempValueFormat.clear();
  RenameMenu->SetListIndex(RenameModeSetting::RowOf(RenameMode::Numbered));
  IncrementFeld->SetText(Str(s.NameIncrement));
  PrefixFeld->SetText(s.NamePrefix);
  SuffixFeld->SetText(s.NameSuffix);
  FindFeld->SetText(s.NameFind);
  ReplaceFeld->SetText(s.NameReplace);
  // The box's handler writes the number, first or last, so it runs also when the box keeps its state.
  if (LastIndexBox->Value() != s.NameNrLastStatus)
    LastIndexBox->SetValue(s.NameNrLastStatus);
  else
    LastIndexBox_Action();
  // The mode's handler lays the page out and writes the example; a mode that names no row shows none.
  RenameMenu->SetListIndex(RenameModeSetting::RowOf(s.RenameMenuIndex.Rounded()));
  TempValueFormat = s.NameNummerFormat;
}
