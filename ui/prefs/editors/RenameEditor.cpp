// The rename editor of the "File Name" page: the boxes of the chosen rename mode, filled from the
// settings record; the example of the new names after every edit; the digit pattern of the number;
// "Use last index"; the characters a name cannot hold.
#include "ui/prefs/PrefWin.h"

#include "platform/text/Text.h"
#include "ui/main/MainWin.h"
#include "ui/prefs/editors/NameExample.h"


namespace {

using prefedit::ExampleTrigger;

prefedit::NameFields FieldsOf(const PrefWinClass& w) {
  return {.prefix = w.PrefixFeld->Text(),
          .suffix = w.SuffixFeld->Text(),
          .number = w.NummerFeld->Text(),
          .increment = w.IncrementFeld->Text(),
          .find = w.FindFeld->Text(),
          .replace = w.ReplaceFeld->Text()};
}

// The stored digit pattern. Never builds the main window that holds the settings (the menu's Open
// runs as the window is built): without one (the program quitting) no pattern is stored.
QString StoredPattern() {
  const MainWinClass* main = WindowInstance<MainWinClass>::Existing();
  return main ? main->Settings().NameNummerFormat : QString();
}

// Writes the example a handler shows in the mode the menu shows, and redraws as that handler does.
void ShowExample(PrefWinClass& w, ExampleTrigger trigger) {
  if (const auto choice = prefedit::ExampleFor(trigger, w.RenameMenu->ListIndex())) {
    const QString pattern = choice->pattern == prefedit::ExamplePattern::Stored ? StoredPattern() : w.TempValueFormat;
    w.NameMonitorFeld->SetText(prefedit::NameExampleText(*choice, FieldsOf(w), pattern));
  }
  if (prefedit::ExampleRedraws(trigger)) w.Refresh(true);
}

// The prefix and suffix box of every mode but find and replace: its top and height and the tops of
// the two fields (each label one pixel above its field); while it is not shown it keeps the tops of
// the numbered mode.
struct PreSufLayout {
  int top;
  int height;
  bool prefix;
  bool suffix;
  int prefixTop;
  int suffixTop;
};
constexpr PreSufLayout kRestingPreSuf = {138, 60, false, false, 146, 172};

std::optional<PreSufLayout> PreSufOf(RenameMode mode) {
  switch (mode) {
    case RenameMode::Numbered: return PreSufLayout{138, 60, true, true, 146, 172};
    case RenameMode::PrefixSuffix: return PreSufLayout{90, 80, true, true, 108, 134};
    case RenameMode::Prefix: return PreSufLayout{103, 55, true, false, 122, 172};
    case RenameMode::Suffix: return PreSufLayout{103, 55, false, true, 146, 122};
    case RenameMode::FindReplace: return std::nullopt;
  }
  return std::nullopt;
}

void PlacePreSuf(PrefWinClass& w, const PreSufLayout& layout) {
  w.GroupBoxPreSuf->SetTop(layout.top);
  w.GroupBoxPreSuf->SetHeight(layout.height);
  w.PrefixFeld->SetTop(layout.prefixTop);
  w.PrefixText->SetTop(layout.prefixTop - 1);
  w.SuffixFeld->SetTop(layout.suffixTop);
  w.SuffixText->SetTop(layout.suffixTop - 1);
  for (RectControl* c : {static_cast<RectControl*>(w.PrefixFeld), static_cast<RectControl*>(w.PrefixText)})
    c->SetVisible(layout.prefix);
  for (RectControl* c : {static_cast<RectControl*>(w.SuffixFeld), static_cast<RectControl*>(w.SuffixText)})
    c->SetVisible(layout.suffix);
}

// The number field's text as code writes it: a text that is not the user's keeps the pattern.
void SetNumberByCode(PrefWinClass& w, const QString& text) {
  struct Lowered {
    bool& flag;
    ~Lowered() { flag = false; }
  } lowered{w.TempStatusNummerByCode = true};
  w.NummerFeld->SetText(text);
  w.TempNummerShown = w.NummerFeld->Text();  // as the field took it
}

}  // namespace

void PrefWinClass::RenameMenu_Change() {
  const CurrentSetting& s = MainWin().Settings();
  const std::optional<RenameMode> mode = ShownRenameMode();
  const std::optional<PreSufLayout> preSuf = mode ? PreSufOf(*mode) : std::nullopt;
  GroupBoxIDX->SetVisible(false);
  GroupBoxPreSuf->SetVisible(false);
  GroupBoxFind->SetVisible(false);
  PlacePreSuf(*this, kRestingPreSuf);
  if (mode == RenameMode::Numbered) {
    LastIndexBox->SetValue(s.NameNrLastStatus);
    NummerFeld->SetEnabled(!s.NameNrLastStatus);
    GroupBoxIDX->SetVisible(true);
  }
  if (preSuf) {
    PlacePreSuf(*this, *preSuf);
    GroupBoxPreSuf->SetVisible(true);
  }
  if (mode == RenameMode::Numbered) IncrementFeld->SetText(Str(s.NameIncrement));
  if (preSuf && preSuf->prefix) PrefixFeld->SetText(s.NamePrefix);
  if (preSuf && preSuf->suffix) SuffixFeld->SetText(s.NameSuffix);
  if (mode == RenameMode::FindReplace) {
    GroupBoxFind->SetVisible(true);
    FindFeld->SetText(s.NameFind);
    ReplaceFeld->SetText(s.NameReplace);
  }
  ShowExample(*this, ExampleTrigger::ModeChosen);
}

void PrefWinClass::RenameMenu_Open() { ShowExample(*this, ExampleTrigger::MenuBuilt); }

void PrefWinClass::PrefixFeld_SelChange() { ShowExample(*this, ExampleTrigger::PrefixEdited); }
void PrefWinClass::PrefixFeld_TextChange() { PrefixFeld_SelChange(); }
void PrefWinClass::SuffixFeld_SelChange() { ShowExample(*this, ExampleTrigger::SuffixEdited); }
void PrefWinClass::SuffixFeld_TextChange() { SuffixFeld_SelChange(); }
void PrefWinClass::IncrementFeld_SelChange() { ShowExample(*this, ExampleTrigger::IncrementEdited); }
void PrefWinClass::IncrementFeld_TextChange() { IncrementFeld_SelChange(); }
void PrefWinClass::FindFeld_SelChange() { ShowExample(*this, ExampleTrigger::FindEdited); }
void PrefWinClass::FindFeld_TextChange() { FindFeld_SelChange(); }
void PrefWinClass::ReplaceFeld_SelChange() { ShowExample(*this, ExampleTrigger::FindEdited); }
void PrefWinClass::ReplaceFeld_TextChange() { ReplaceFeld_SelChange(); }

void PrefWinClass::NummerFeld_SelChange() {
  if (ShownRenameMode() == RenameMode::Numbered) {
    const QString increment = IncrementFeld->Text();
    if (increment.isEmpty() || increment == u"0") IncrementFeld->SetText(QStringLiteral("1"));
    // Only the user's own number sets the pattern; a number that code shows keeps it.
    if (!TempStatusNummerByCode) FormatMe(NummerFeld->Text());
  }
  ShowExample(*this, ExampleTrigger::NumberEdited);
}
void PrefWinClass::NummerFeld_TextChange() { NummerFeld_SelChange(); }

void PrefWinClass::FormatMe(const QString& numberText) {
  TempValueFormat = prefedit::DigitPatternOf(numberText, TempValueFormat);
}

bool PrefWinClass::PrefixFeld_KeyDown(const QString& key) { return prefedit::IsRefusedNameKey(key); }
bool PrefWinClass::SuffixFeld_KeyDown(const QString& key) { return prefedit::IsRefusedNameKey(key); }
bool PrefWinClass::FindFeld_KeyDown(const QString& key) { return prefedit::IsRefusedNameKey(key); }
bool PrefWinClass::ReplaceFeld_KeyDown(const QString& key) { return prefedit::IsRefusedNameKey(key); }

// On: the field shows the last number reached (the first number while there is none yet, which is
// then stored at once) and takes no edit; off: the first number. Both in the stored pattern.
void PrefWinClass::LastIndexBox_Action() {
  CurrentSetting& s = MainWin().Settings();
  const bool useLast = LastIndexBox->Value();
  NummerFeld->SetEnabled(!useLast);
  if (useLast && s.NameNrLast == 0) s.NameNrLast = s.NameNummer;
  SetNumberByCode(*this, Format(double(useLast ? s.NameNrLast : s.NameNummer), s.NameNummerFormat));
}
