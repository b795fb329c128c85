// The fixed-side, free-size, longest-side and landscape-and-portrait boxes: the exclusive pairs of
// side boxes that show only the chosen side's field, the fields that carry their text to the next
// size mode, and the two longest-side fields that mirror each other while typed.
#include "ui/prefs/PrefWin.h"
#include "ui/prefs/editors/SizeFieldLinks.h"

namespace {

// One box of an exclusive pair changed (by a click, or by code that really changed it). Turned on,
// it turns its partner off and shows only its own field; turned off, it turns its partner on, whose
// own handler then shows the partner's field. So a click always moves the side, and no click
// leaves both boxes off.
void SideBoxChanged(PrefWinClass& window, SizeMode mode, const CheckBox& box, TextField& field, CheckBox& partner,
                    TextField& partnerField) {
  if (window.ShownSizeMode() != mode) return;
  if (box.Value()) {
    partner.SetValue(false);
    partnerField.SetVisible(false);
    field.SetVisible(true);
  } else {
    partner.SetValue(true);
    field.SetVisible(false);
  }
}

// A field of a box without coupling: while its mode shows, its text as it stands becomes the
// carried width or height.
void CarryText(PrefWinClass& window, SizeMode mode, const TextField& field, QString& carried) {
  if (window.ShownSizeMode() == mode) carried = field.Text();
  window.Refresh(true);
}

// The two longest-side fields hold one value: a change typed into one (its focus flag raised) is
// repeated in the other, which repeats nothing back.
void MirrorLongestSide(PrefWinClass& window, const TextField& field, bool hasFocus, TextField& other) {
  if (window.ShownSizeMode() == SizeMode::LongestSide && hasFocus && !WritingPartner(window))
    WritePartner(window, other, field.Text());
  window.Refresh(true);
}

}  // namespace

void PrefWinClass::FixWCheckBox_Action() {
  SideBoxChanged(*this, SizeMode::FixedSide, *FixWCheckBox, *FixFotoBreiteFeld, *FixHCheckBox, *FixFotoHoeheFeld);
}
void PrefWinClass::FixHCheckBox_Action() {
  SideBoxChanged(*this, SizeMode::FixedSide, *FixHCheckBox, *FixFotoHoeheFeld, *FixWCheckBox, *FixFotoBreiteFeld);
}
void PrefWinClass::LPLwBox_Action() {
  SideBoxChanged(*this, SizeMode::LandscapePortrait, *LPLwBox, *LPLwFeld, *LPLhBox, *LPLhFeld);
}
void PrefWinClass::LPLhBox_Action() {
  SideBoxChanged(*this, SizeMode::LandscapePortrait, *LPLhBox, *LPLhFeld, *LPLwBox, *LPLwFeld);
}
void PrefWinClass::LPPwBox_Action() {
  SideBoxChanged(*this, SizeMode::LandscapePortrait, *LPPwBox, *LPPwFeld, *LPPhBox, *LPPhFeld);
}
void PrefWinClass::LPPhBox_Action() {
  SideBoxChanged(*this, SizeMode::LandscapePortrait, *LPPhBox, *LPPhFeld, *LPPwBox, *LPPwFeld);
}

void PrefWinClass::FixFotoBreiteFeld_TextChange() {
  CarryText(*this, SizeMode::FixedSide, *FixFotoBreiteFeld, TempFotoBreite);
}
void PrefWinClass::FixFotoHoeheFeld_TextChange() {
  CarryText(*this, SizeMode::FixedSide, *FixFotoHoeheFeld, TempFotoHoehe);
}
void PrefWinClass::FreeFotoBreiteFeld_TextChange() {
  CarryText(*this, SizeMode::FreeSize, *FreeFotoBreiteFeld, TempFotoBreite);
}
void PrefWinClass::FreeFotoHoeheFeld_TextChange() {
  CarryText(*this, SizeMode::FreeSize, *FreeFotoHoeheFeld, TempFotoHoehe);
}
void PrefWinClass::LPLwFeld_TextChange() { CarryText(*this, SizeMode::LandscapePortrait, *LPLwFeld, TempFotoBreite); }
void PrefWinClass::LPLhFeld_TextChange() { CarryText(*this, SizeMode::LandscapePortrait, *LPLhFeld, TempFotoHoehe); }
void PrefWinClass::LPPwFeld_TextChange() { CarryText(*this, SizeMode::LandscapePortrait, *LPPwFeld, TempFotoBreite); }
void PrefWinClass::LPPhFeld_TextChange() { CarryText(*this, SizeMode::LandscapePortrait, *LPPhFeld, TempFotoHoehe); }

void PrefWinClass::LongFotoBreiteFeld_TextChange() {
  MirrorLongestSide(*this, *LongFotoBreiteFeld, TempStatusW, *LongFotoHoeheFeld);
}
void PrefWinClass::LongFotoHoeheFeld_TextChange() {
  MirrorLongestSide(*this, *LongFotoHoeheFeld, TempStatusH, *LongFotoBreiteFeld);
}
