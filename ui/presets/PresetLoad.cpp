// Loading a preset chosen in the preset window: its file is read into the settings record
// (MainWin().GetPrefFile), then every option control of the preferences window shows the settings.
// The writes run in an order that lets the controls' own handlers do the rest (the boxes of the size
// and rename modes, the previews, the enabled watermark controls); where a check box or a slider
// holds the loaded value already, its handler runs all the same. So nothing of the preset shown
// before stays on show, and a later save stores exactly the loaded preset. The pages shown, the
// preset named for the main window and the font list stay as they are.
#include "ui/presets/PresetWin.h"

#include "platform/Text.h"
#include "settings/SettingsFiles.h"
#include "ui/main/MainWin.h"
#include "ui/prefs/ControlWrites.h"
#include "ui/prefs/OptionRows.h"
#include "ui/prefs/PrefWin.h"

#include <algorithm>

namespace {

// A field and the slider that mirrors it (quality, resolution): a value beyond the slider's range
// is shown as the nearest one in range, so field, slider and settings agree.
void ShowMirrored(TextField& field, Slider& slider, int32_t value) {
  const int32_t held = std::clamp(value, int32_t(slider.Minimum()), int32_t(slider.Maximum()));
  field.SetText(Str(held));
  slider.SetValue(held);
}

// A menu shows the stored row, or none for a value that names no row (a stored file order by
// modification date: Save keeps it).
void SelectRowOrNone(PopupMenu& menu, int32_t stored) {
  menu.SetListIndex(RowIn(stored, menu.ListCount()).value_or(-1));
}

// "Rotation" (with the hidden resolution) and "Options/ Saving".
void ShowOutput(PrefWinClass& w, const CurrentSetting& s) {
  ShowMirrored(*w.ResolutionFeld, *w.ResolutionSlider, s.ZielFotoRes);
  // A rotation without a row keeps the row shown; the note tells that the images will be turned.
  if (const auto row = RotationRowOf(s.RotationVar)) w.RotationMenu->SetListIndex(*row);
  w.StaticText9->SetVisible(s.RotationVar != 0);
  ShowMirrored(*w.JPEGQualityFeld, *w.JPEGQualitySlider, s.BildQualitaet);
  SelectRowOrNone(*w.MenuFileArrangement, s.FileArrangement);
  w.CheckBoxDesc->SetValue(s.DateSorterDesc);
}

// "Image Size" but the mode and the crop detail, and the default folder with its box. As in the
// opening, no mode is shown while the size fields and the common sizes are written, so no field
// carries its text or moves a common-size menu meanwhile.
void ShowSizesAndFolder(PrefWinClass& w, const CurrentSetting& s) {
  w.ShowNoSizeMode();
  w.ResMenu_Open();
  w.CropResMenu_Open();
  w.ShowSideValues();
  w.ShowCarriedSize();
  w.ShowTargetFolder(s.DefaultTargetFolder);  // before UseTargetBox, whose handler colours it
  w.PercentSizeFeld->SetText(Str(s.ZielFotoProzent));
  SetSlider(*w.PhotoSizeSlider, s.ZielFotoProzent);
  w.AddFilesBox->SetValue(s.AddFilesStatus);
  w.SubFolderBox->SetValue(s.SubFolderStatus);
  w.OFDateBox->SetValue(s.OFDateStatus);
  SetSwitch(*w.UseTargetBox, s.UseTarget);
  w.QuitAfterJobBox->SetValue(s.QuitAfterJob);
}

// The size mode, whose handler lays out the mode's box with the carried size; a mode that names no
// row shows the mode shown before the load. Then the crop detail, its label and preview.
void ShowSizeMode(PrefWinClass& w, const CurrentSetting& s, int shownMode) {
  w.ResizerMenu->SetListIndex(RowOfMode(s.ResizeMenuIndex.Numbered()).value_or(shownMode));
  SetSlider(*w.CropFactorSlider, s.CropFactor);
}

// "Text Watermark" and "Image Watermark": each switch before its opacity box, whose handler sees it;
// the value labels and position lines follow their sliders.
void ShowWatermarks(PrefWinClass& w, const CurrentSetting& s) {
  SetSwitch(*w.WMtxtBox, s.WMtxtStatus);
  SetSwitch(*w.WMtxtOpaBox, s.WMtxtOpacityStatus);
  SetSlider(*w.WMtxtOpaSlider, s.WMtxtOpacity);
  w.WMtxtFeld->SetText(s.WMtxtText);
  w.WMtxtFeld->SetSelStart(0);  // shows the beginning of a long text
  SetSlider(*w.WMtxtSizeSlider, s.WMtxtSize);  // also the sample's size
  w.WMColorMuster->SetFillColor(s.WMtxtColor);
  w.WMSizeMuster->SetTextColor(s.WMtxtColor);
  SetSlider(*w.WMtxtXSlider, s.WMtxtX);
  SetSlider(*w.WMtxtYSlider, s.WMtxtY);

  SetSwitch(*w.WMimgBox, s.WMimgStatus);
  SetSwitch(*w.WMimgOpaBox, s.WMimgOpacityStatus);
  SetSlider(*w.WMimgOpaSlider, s.WMimgOpacity);
  SetSlider(*w.WMimgSizeSlider, s.WMimgSize);
  w.ShowWatermarkPicture(s.WMimgPath);
  SetSlider(*w.WMimgXSlider, s.WMimgX);
  SetSlider(*w.WMimgYSlider, s.WMimgY);

  // A style without a row is drawn plain by the job: row 0 "Plain".
  w.WMtxtFontStyleMenu->SetListIndex(RowIn(ValInt(s.WMtxtFontStyle), w.WMtxtFontStyleMenu->ListCount()).value_or(0));
  w.SelectStoredFont();
}

}  // namespace

bool PresetWinClass::LoadPreset(int row) {
  if (row < 0 || row >= PresetList->ListCount()) return true;
  const FolderItem file = PresetFile(PresetList->Cell(row, 0));
  if (!file.Exists()) {  // gone since the list was made (or a link that leads nowhere)
    RefillPresetList();
    return false;
  }
  MainWinClass& main = MainWin();
  // A preset that cannot be read is reported there; the settings and the controls stay as they were.
  if (!main.GetPrefFile(file)) return true;
  if (PrefWinClass* prefs = WindowInstance<PrefWinClass>::Existing()) {
    const CurrentSetting& s = main.Settings();  // read at each step: some handlers write the record
    const int shownMode = prefs->ResizerMenu->ListIndex();
    ShowOutput(*prefs, s);
    ShowSizesAndFolder(*prefs, s);
    prefs->FillRenameFields();
    ShowSizeMode(*prefs, s, shownMode);
    ShowWatermarks(*prefs, s);
    prefs->Refresh(true);
  }
  Refresh(true);
  return true;
}
