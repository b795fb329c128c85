// Showing the settings record in the controls, one way for the window's opening and for a preset
// loaded in the preset window: the plain options through the option table (OptionTable.h), then the
// special steps of the sizes, the default folder, the rename fields and the watermark picture and
// font. The steps set the controls' values in an order that lets the controls' own handlers do the
// rest (lay out the chosen size and rename modes, enable a watermark page, mirror the quality).
// Every control ends as a fresh window opened with these settings shows it, whatever was shown.
#include "ui/prefs/PrefWin.h"

#include "platform/gui/Fonts.h"
#include "platform/gui/Thread.h"
#include "platform/text/Text.h"
#include "settings/ApplyPreset.h"
#include "ui/main/MainWin.h"
#include "ui/prefs/ControlWrites.h"
#include "ui/prefs/OptionRows.h"
#include "ui/prefs/OptionTable.h"
#include "ui/prefs/form/PrefWinFormLook.h"

namespace {

using prefform::kBlack;
using prefform::kWarningRed;

void ShowOptions(PrefWinClass& w, const std::vector<OptionRow>& rows, bool pages) {
  for (const OptionRow& row : rows) row.show(w, MainWin().Settings(), pages);  // handlers may write the record
}

void FillFontMenu(PopupMenu& menu) {
  for (const QString& family : FontFamilies().mid(1)) {
    menu.AddRow(family);
    Thread::Yield();
  }
}

}  // namespace

void PrefWinClass::ShowTargetFolder(const QString& folder, bool useTarget) {
  // From the form's black label and enabled, unchecked box, as a fresh window starts.
  UseTargetBox->SetValue(false);
  TargetFolderMonitorFeld->SetTextColor(kBlack);
  UseTargetBox->SetEnabled(true);
  TargetFolderMonitorFeld->SetText(NamesMissingItem(folder) ? FolderMissingMessage() : folder);
  if (NamesMissingItem(folder)) TargetFolderMonitorFeld->SetTextColor(kWarningRed);
  UseTargetBox->SetValue(useTarget);  // checked, its handler tests the folder shown
}

bool PrefWinClass::ChosenUseTarget() const {
  const MainWinClass& main = MainWin();
  return main.UseTarget || (main.StoredUseTarget() && NamesMissingItem(main.DefaultTargetFolder));
}

void PrefWinClass::ShowWatermarkPicture(const QString& path) {
  const FolderItem item = GetFolderItem(path);  // nil for a path that is not absolute
  const bool exists = !path.isEmpty() && !item.IsNil() && item.Exists();
  WMimgPathFeld->SetText(exists || path.isEmpty() ? path : ImageMissingMessage());
  const bool drawn = exists && !item.Directory();
  WMimgPathFeld->SetTextColor(drawn || path.isEmpty() ? kBlack : kWarningRed);
  if (!drawn) {
    watermarkWell_->ShowPlaceholder();
    return;
  }
  // A file that gives no picture turns the label red once that is known.
  WMimgMonitorEngine(item, [this](const QString&, const QString&) { WMimgPathFeld->SetTextColor(kWarningRed); });
}

void PrefWinClass::ShowCarriedSize() {
  const CurrentSetting& s = MainWin().Settings();
  TempFotoBreite = Str(s.ZielFotoBreite);
  TempFotoHoehe = Str(s.ZielFotoHoehe);
  for (auto [width, height] : {std::pair{FotoBreiteFeld, FotoHoeheFeld}, std::pair{FixFotoBreiteFeld, FixFotoHoeheFeld},
                               std::pair{FreeFotoBreiteFeld, FreeFotoHoeheFeld},
                               std::pair{CropFotoBreiteFeld, CropFotoHoeheFeld}}) {
    width->SetText(TempFotoBreite);
    height->SetText(TempFotoHoehe);
  }
}

void PrefWinClass::ShowSideValues() {
  const CurrentSetting& s = MainWin().Settings();
  LPLwFeld->SetText(Str(s.LPLvalue));
  LPLhFeld->SetText(Str(s.LPLvalue));
  LPPwFeld->SetText(Str(s.LPPvalue));
  LPPhFeld->SetText(Str(s.LPPvalue));
}

void PrefWinClass::SelectStoredFont() {
  const CurrentSetting& s = MainWin().Settings();
  QStringList rows;
  for (int i = 0; i < WMtxtFontMenu->ListCount(); ++i) rows << WMtxtFontMenu->List(i);
  WMtxtFontMenu->SetListIndex(FontRowOf(rows, s.WMtxtFont, s.WMtxtFontIndex));
}

void PrefWinClass::Event_Open() {
  FillFontMenu(*WMtxtFontMenu);
  MWCurrentPreset->SetText(MainWin().SelectedPresetName());
  ShowSettings(true);
}

void PrefWinClass::ShowSettings(bool pages) {
  const CurrentSetting& s = MainWin().Settings();  // read at each step: some handlers write the record
  ShowOptions(*this, OutputOptions(), pages);

  // "Image Size" but the mode: no mode is shown while the size fields and the common sizes are
  // written, so no field carries its text or moves a common-size menu meanwhile.
  ShowNoSizeMode();
  ResMenu_Open();
  CropResMenu_Open();
  ShowSideValues();
  ShowCarriedSize();
  PercentSizeFeld->SetText(Str(s.ZielFotoProzent));
  SetSlider(*PhotoSizeSlider, s.ZielFotoProzent);
  ShowTargetFolder(s.DefaultTargetFolder, ChosenUseTarget());
  ShowOptions(*this, JobOptions(), pages);

  // "File Name", then the size mode, whose handler lays out the mode's box with the carried size; a
  // mode that names no row shows none, and Save keeps it. Then the crop detail with its preview.
  FillRenameFields();
  ResizerMenu->SetListIndex(SizeModeSetting::RowOf(s.ResizeMenuIndex.Numbered()));
  SetSlider(*CropFactorSlider, s.CropFactor);

  // "Watermark": the pages' options, the picture, the sample letter's size as stored, the font.
  ShowOptions(*this, TextWatermarkOptions(), pages);
  WMSizeMuster->SetTextSize(s.WMtxtSize);
  ShowOptions(*this, ImageWatermarkOptions(), pages);
  ShowWatermarkPicture(s.WMimgPath);
  SelectStoredFont();
  Refresh(true);
}
