// The size-mode switch of the "Image Size" page: each mode has a description box in the band and a
// box of fields below it; the switch shows the chosen mode's pair and fills its fields with the
// width and height carried over from the mode edited before. Also the focus flags that tell the
// user's typing from a text set by code, and the percentage label.
#include "platform/text/Text.h"
#include "ui/main/MainWin.h"
#include "ui/prefs/PrefWin.h"

namespace {

// Turns on the box of the side a stored "W" or "H" names (compared as the job compares them);
// any other text turns on neither.
void TurnOnNamedSide(const QString& side, CheckBox& widthBox, CheckBox& heightBox) {
  if (TextEquals(side, QStringLiteral("W")))
    widthBox.SetValue(true);
  else if (TextEquals(side, QStringLiteral("H")))
    heightBox.SetValue(true);
}

}  // namespace

void PrefWinClass::ResizerMenu_Change() {
  // Mode m shows descriptions[m] and groups[m].
  RectControl* const descriptions[] = {DisBoxPercentage, DisBoxRatio4x3, DisBoxFixedWH, DisBoxFree,
                                       DisBoxLong,       DisBoxCrop,     DisBoxLandPort};
  RectControl* const groups[] = {GroupBoxPercentage, GroupBoxRatio4x3, GroupBoxFixedWH, GroupBoxFreeSize,
                                 GroupBoxLongSide,   GroupBoxCrop,     GroupBoxLandPort};
  // A field of a box about to hide gives up the focus and its focus flag first, so that no hidden
  // field couples its partner while the next mode's fields are written.
  for (TextField* field : {FotoBreiteFeld, FotoHoeheFeld, FixFotoBreiteFeld, FixFotoHoeheFeld, FreeFotoBreiteFeld,
                           FreeFotoHoeheFeld, LongFotoBreiteFeld, LongFotoHoeheFeld, CropFotoBreiteFeld,
                           CropFotoHoeheFeld, LPLwFeld, LPLhFeld, LPPwFeld, LPPhFeld})
    field->GiveUpFocus();
  TempStatusW = TempStatusH = false;
  for (RectControl* box : groups) box->SetVisible(false);
  for (RectControl* box : descriptions) box->SetVisible(false);

  const std::optional<SizeMode> mode = ShownSizeMode();
  const CurrentSetting& settings = MainWin().Settings();
  // Each write runs the field's or box's own handler, which sees the mode already chosen. The carried
  // height is read after the width is written: a width field that holds the focus couples it.
  const auto carry = [this](TextField* width, TextField* height) {
    width->SetText(TempFotoBreite);
    height->SetText(TempFotoHoehe);
  };
  if (mode) switch (*mode) {
    case SizeMode::Percentage: break;
    case SizeMode::Ratio4x3: carry(FotoBreiteFeld, FotoHoeheFeld); break;
    case SizeMode::FixedSide:
      carry(FixFotoBreiteFeld, FixFotoHoeheFeld);
      TurnOnNamedSide(settings.WHFix, *FixWCheckBox, *FixHCheckBox);
      break;
    case SizeMode::FreeSize: carry(FreeFotoBreiteFeld, FreeFotoHoeheFeld); break;
    case SizeMode::LongestSide:
      LongFotoBreiteFeld->SetText(Str(settings.LSide));
      LongFotoHoeheFeld->SetText(Str(settings.LSide));
      break;
    case SizeMode::Crop: carry(CropFotoBreiteFeld, CropFotoHoeheFeld); break;
    case SizeMode::LandscapePortrait:
      TurnOnNamedSide(settings.LPL, *LPLwBox, *LPLhBox);
      TurnOnNamedSide(settings.LPP, *LPPwBox, *LPPhBox);
      break;
  }
  if (mode) {
    descriptions[SizeModeSetting::RowOf(*mode)]->SetVisible(true);
    groups[SizeModeSetting::RowOf(*mode)]->SetVisible(true);
  }
  Refresh(true);
}

void PrefWinClass::ShowNoSizeMode() {
  ResizerMenu->SetListIndex(-1);
  // With no mode shown the side boxes' handlers do nothing: the boxes and fields go back as they are.
  for (auto [box, field] : {std::pair{FixWCheckBox, FixFotoBreiteFeld}, std::pair{FixHCheckBox, FixFotoHoeheFeld},
                            std::pair{LPLwBox, LPLwFeld}, std::pair{LPLhBox, LPLhFeld}, std::pair{LPPwBox, LPPwFeld},
                            std::pair{LPPhBox, LPPhFeld}}) {
    box->SetValue(false);
    field->SetVisible(true);
  }
}

void PrefWinClass::PhotoSizeSlider_ValueChanged() {
  PercentSizeFeld->SetText(Str(PhotoSizeSlider->Value()));
  Refresh(true);
}

// The focus flags. Width fields raise TempStatusW, height fields TempStatusH, while they hold the
// focus. The landscape and portrait fields raise nothing and lower the height flag on leaving; the
// free-size fields have no focus handlers.
void PrefWinClass::FotoBreiteFeld_GotFocus() { TempStatusW = true; }
void PrefWinClass::FotoBreiteFeld_LostFocus() { TempStatusW = false; }
void PrefWinClass::FotoHoeheFeld_GotFocus() { TempStatusH = true; }
void PrefWinClass::FotoHoeheFeld_LostFocus() { TempStatusH = false; }
void PrefWinClass::FixFotoBreiteFeld_GotFocus() { TempStatusW = true; }
void PrefWinClass::FixFotoBreiteFeld_LostFocus() { TempStatusW = false; }
void PrefWinClass::FixFotoHoeheFeld_GotFocus() { TempStatusH = true; }
void PrefWinClass::FixFotoHoeheFeld_LostFocus() { TempStatusH = false; }
void PrefWinClass::LongFotoBreiteFeld_GotFocus() { TempStatusW = true; }
void PrefWinClass::LongFotoBreiteFeld_LostFocus() { TempStatusW = false; }
void PrefWinClass::LongFotoHoeheFeld_GotFocus() { TempStatusH = true; }
void PrefWinClass::LongFotoHoeheFeld_LostFocus() { TempStatusH = false; }
void PrefWinClass::CropFotoBreiteFeld_GotFocus() { TempStatusW = true; }
void PrefWinClass::CropFotoBreiteFeld_LostFocus() { TempStatusW = false; }
void PrefWinClass::CropFotoHoeheFeld_GotFocus() { TempStatusH = true; }
void PrefWinClass::CropFotoHoeheFeld_LostFocus() { TempStatusH = false; }
void PrefWinClass::LPLwFeld_GotFocus() {}
void PrefWinClass::LPLwFeld_LostFocus() { TempStatusH = false; }
void PrefWinClass::LPLhFeld_GotFocus() {}
void PrefWinClass::LPLhFeld_LostFocus() { TempStatusH = false; }
void PrefWinClass::LPPwFeld_GotFocus() {}
void PrefWinClass::LPPwFeld_LostFocus() { TempStatusH = false; }
void PrefWinClass::LPPhFeld_GotFocus() {}
void PrefWinClass::LPPhFeld_LostFocus() { TempStatusH = false; }
