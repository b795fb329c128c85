// Applying the controls to the settings record: the inverse of showing the settings. The option
// table is walked back, then the special steps: the sizes, the rename fields, the watermark font and
// picture. The quality, resolution and default folder are not read here; their handlers wrote them
// as they changed.
#include "ui/prefs/PrefWin.h"

#include "platform/text/Text.h"
#include "settings/ApplyPreset.h"
#include "ui/main/MainWin.h"
#include "ui/main/SizeModeTexts.h"
#include "ui/prefs/OptionTable.h"

namespace {

// A size field that holds no positive number gets the replacement, which the window then shows.
void ReplaceNonPositive(TextField& field, const char* replacement) {
  if (Val(field.Text()) <= 0) field.SetText(QString::fromLatin1(replacement));
}

// The fixed-side mode and the landscape and portrait mode: the side whose box is checked, the width
// box first; neither box: nothing.
bool CheckedSide(const CheckBox& widthBox, const CheckBox& heightBox, const TextField& widthField,
                 const TextField& heightField, QString& side, int32_t& value) {
  if (!widthBox.Value() && !heightBox.Value()) return false;
  side = widthBox.Value() ? QStringLiteral("W") : QStringLiteral("H");
  value = ValInt((widthBox.Value() ? widthField : heightField).Text());
  return true;
}

// A width and height pair of fields into the settings.
void ApplyPair(CurrentSetting& s, const TextField& width, const TextField& height) {
  s.ZielFotoBreite = ValInt(width.Text());
  s.ZielFotoHoehe = ValInt(height.Text());
}

// Only the chosen mode's values, and the main window's two size labels as the mode writes them; a
// row that names no mode writes nothing, not even the mode. The two pair modes show their numbers
// plainly; the others describe themselves.
sizetexts::LabelTexts ApplySizeMode(PrefWinClass& w, CurrentSetting& s) {
  const std::optional<SizeMode> mode = w.ShownSizeMode();
  if (!mode) return {};
  sizetexts::ModeFigures figures;
  switch (*mode) {
    case SizeMode::Percentage: s.ZielFotoProzent = w.PhotoSizeSlider->Value(); break;
    case SizeMode::Ratio4x3: ApplyPair(s, *w.FotoBreiteFeld, *w.FotoHoeheFeld); break;
    case SizeMode::FreeSize: ApplyPair(s, *w.FreeFotoBreiteFeld, *w.FreeFotoHoeheFeld); break;
    case SizeMode::Crop:
      ApplyPair(s, *w.CropFotoBreiteFeld, *w.CropFotoHoeheFeld);
      s.CropFactor = w.CropFactorSlider->Value();
      break;
    case SizeMode::FixedSide: {
      int32_t value = 0;
      if (!CheckedSide(*w.FixWCheckBox, *w.FixHCheckBox, *w.FixFotoBreiteFeld, *w.FixFotoHoeheFeld, s.WHFix, value))
        break;
      figures.fixedSide = s.WHFix.at(0).unicode();
      (s.WHFix == u"W" ? s.ZielFotoBreite : s.ZielFotoHoehe) = value;
      break;
    }
    case SizeMode::LongestSide:
      s.LSide = ValInt(w.LongFotoBreiteFeld->Text());
      figures.longestSide = w.LongFotoBreiteFeld->Text();  // as typed
      break;
    case SizeMode::LandscapePortrait:
      CheckedSide(*w.LPLwBox, *w.LPLhBox, *w.LPLwFeld, *w.LPLhFeld, s.LPL, s.LPLvalue);
      CheckedSide(*w.LPPwBox, *w.LPPhBox, *w.LPPwFeld, *w.LPPhFeld, s.LPP, s.LPPvalue);
      break;
  }
  s.ResizeMenuIndex = *mode;
  figures.percent = s.ZielFotoProzent;
  figures.width = s.ZielFotoBreite;
  figures.height = s.ZielFotoHoehe;
  if (*mode == SizeMode::Ratio4x3 || *mode == SizeMode::FreeSize) return {Str(s.ZielFotoBreite), Str(s.ZielFotoHoehe)};
  return sizetexts::OfMode(*mode, figures);
}

void ApplyFileName(PrefWinClass& w, CurrentSetting& s) {
  if (const auto mode = w.ShownRenameMode()) s.RenameMenuIndex = *mode;
  s.NameNrLastStatus = w.LastIndexBox->Value();
  if (!w.TempValueFormat.isEmpty()) s.NameNummerFormat = w.TempValueFormat;
  // While "Use last index" is on, the field shows the last number, not the first. A field that still
  // shows the number as the window wrote it keeps the number, also where the stored pattern writes
  // no digits the field takes.
  if (!w.LastIndexBox->Value() && w.NummerFeld->Text() != w.TempNummerShown)
    s.NameNummer = ValInt(w.NummerFeld->Text());
  s.NameIncrement = ValInt(w.IncrementFeld->Text());
  if (s.NameIncrement == 0) s.NameIncrement = 1;
  s.NamePrefix = w.PrefixFeld->Text();
  s.NameSuffix = w.SuffixFeld->Text();
  s.NameFind = w.FindFeld->Text();
  s.NameReplace = w.ReplaceFeld->Text();
}

void ReadOptions(const PrefWinClass& w, const std::vector<OptionRow>& rows, CurrentSetting& s) {
  for (const OptionRow& row : rows)
    if (row.read) row.read(w, s);
}

// The font's name and row, and the picture's path.
void ApplyWatermarks(PrefWinClass& w, CurrentSetting& s) {
  // The prompt row names no font: the factory's empty name and row 0.
  const int fontRow = w.WMtxtFontMenu->ListIndex();
  s.WMtxtFont = fontRow > 0 ? w.WMtxtFontMenu->Text() : QString();
  s.WMtxtFontIndex = Str(int32_t(std::max(fontRow, 0)));
  // The notice for a picture that is gone stands for its stored path, which stays.
  if (w.WMimgPathFeld->Text() != ImageMissingMessage()) s.WMimgPath = w.WMimgPathFeld->Text();
}

}  // namespace

void PrefWinClass::SetPref() {
  MainWinClass& main = MainWin();
  CurrentSetting& s = main.Settings();

  for (const auto* rows : {&OutputOptions(), &JobOptions(), &TextWatermarkOptions(), &ImageWatermarkOptions()})
    ReadOptions(*this, *rows, s);
  // A box the folder test disabled holds no choice of the user's: the stored one stays.
  s.UseTarget = UseTargetBox->Enabled() ? UseTargetBox->Value() : ChosenUseTarget();

  // Every size field, whatever the mode: widths 800, heights 600, the portrait pair the other way
  // round; the second longest-side field is never read.
  using Replacement = std::pair<TextField*, const char*>;
  for (auto [field, replacement] : std::initializer_list<Replacement>{
           {FotoBreiteFeld, "800"}, {FotoHoeheFeld, "600"}, {FixFotoBreiteFeld, "800"}, {FixFotoHoeheFeld, "600"},
           {FreeFotoBreiteFeld, "800"}, {FreeFotoHoeheFeld, "600"}, {LongFotoBreiteFeld, "800"},
           {CropFotoBreiteFeld, "800"}, {CropFotoHoeheFeld, "600"}, {LPLwFeld, "800"}, {LPLhFeld, "600"},
           {LPPwFeld, "600"}, {LPPhFeld, "800"}})
    ReplaceNonPositive(*field, replacement);
  const sizetexts::LabelTexts sizeTexts = ApplySizeMode(*this, s);

  ApplyFileName(*this, s);
  ApplyWatermarks(*this, s);
  main.ShowAppliedSettings(sizeTexts.width, sizeTexts.height);
}
