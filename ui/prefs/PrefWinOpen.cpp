// Opening the preferences window: every control shows the settings record of this moment. The
// steps set the controls' values in an order that lets the controls' own handlers do the rest
// (lay out the chosen size and rename modes, enable a watermark page, mirror the quality).
#include "ui/prefs/PrefWin.h"

#include "app/BundlePictures.h"
#include "platform/Text.h"
#include "platform/gui/Fonts.h"
#include "platform/gui/Thread.h"
#include "settings/ApplyPreset.h"
#include "ui/main/MainWin.h"
#include "ui/prefs/ControlWrites.h"
#include "ui/prefs/OptionRows.h"
#include "ui/prefs/form/PrefWinFormLook.h"

namespace {

using prefform::kBlack;
using prefform::kWarningRed;

// A popup shows the row, or none for a stored value that names no row.
void SelectRow(PopupMenu& menu, std::optional<int> row) { menu.SetListIndex(row.value_or(-1)); }

// A position preview: the sliders, their value labels, and the line placed for a stored 100,
// where the slider stays where the form put it and its handler does not run.
void ShowPosition(Slider& x, Label& xValue, Slider& y, Label& yValue, Line& line, int32_t storedX, int32_t storedY) {
  x.SetValue(storedX);
  xValue.SetText(Str(x.Value()));
  if (storedX == 100) line.SetPoints(474, line.Y1(), 503, line.Y2());
  y.SetValue(storedY);
  yValue.SetText(Str(y.Value()));
  if (storedY == 100) line.SetPoints(line.X1(), 213, line.X2(), 213);
}

void FillFontMenu(PopupMenu& menu) {
  for (const QString& family : FontFamilies().mid(1)) {
    menu.AddRow(family);
    Thread::Yield();
  }
}

}  // namespace

void PrefWinClass::ShowTargetFolder(const QString& folder) {
  if (!NamesMissingItem(folder)) {
    TargetFolderMonitorFeld->SetText(folder);
    return;
  }
  TargetFolderMonitorFeld->SetText(FolderMissingMessage());
  TargetFolderMonitorFeld->SetTextColor(kWarningRed);
}

void PrefWinClass::ShowWatermarkPicture(const QString& path) {
  if (path.isEmpty()) {
    WMimgPathFeld->SetText(path);
    WMimgPathFeld->SetTextColor(kBlack);
    WMimageMonitor->SetImage(WMNoImageLoaded());
    return;
  }
  const FolderItem item = GetFolderItem(path);  // nil for a path that is not absolute
  const bool exists = !item.IsNil() && item.Exists();
  WMimgPathFeld->SetText(exists ? path : ImageMissingMessage());
  const bool shown = exists && !item.Directory() && WMimgMonitorEngine(item);
  WMimgPathFeld->SetTextColor(shown ? kBlack : kWarningRed);
  if (!shown) WMimageMonitor->SetImage(WMNoImageLoaded());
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
  MainWinClass& main = MainWin();
  const CurrentSetting& s = main.Settings();  // read at each step: some handlers write the record

  if (const auto page = RowIn(s.PrefTabIndex, PrefMenuTab->PanelCount())) PrefMenuTab->SetValue(*page);
  MWCurrentPreset->SetText(main.SelectedPresetName());

  // "Rotation", with the hidden resolution; "Options/ Saving".
  ResolutionFeld->SetText(Str(s.ZielFotoRes));
  ResolutionSlider->SetValue(s.ZielFotoRes);
  if (const auto row = RotationRowOf(s.RotationVar)) RotationMenu->SetListIndex(*row);
  StaticText9->SetVisible(s.RotationVar != 0);
  JPEGQualityFeld->SetText(Str(s.BildQualitaet));
  JPEGQualitySlider->SetValue(s.BildQualitaet);
  SelectRow(*MenuFileArrangement, RowIn(s.FileArrangement, MenuFileArrangement->ListCount()));
  CheckBoxDesc->SetValue(s.DateSorterDesc);

  // The size fields, while ResizerMenu still shows the form's row, so their handlers change nothing.
  ShowCarriedSize();
  ShowTargetFolder(s.DefaultTargetFolder);  // before UseTargetBox, whose handler tests it
  PercentSizeFeld->SetText(Str(s.ZielFotoProzent));
  PhotoSizeSlider->SetValue(s.ZielFotoProzent);
  AddFilesBox->SetValue(s.AddFilesStatus);
  SubFolderBox->SetValue(s.SubFolderStatus);
  OFDateBox->SetValue(s.OFDateStatus);
  UseTargetBox->SetValue(s.UseTarget);
  QuitAfterJobBox->SetValue(s.QuitAfterJob);
  ShowSideValues();

  // "File Name", then the size mode, whose handler lays out the mode's box with the carried size.
  FillRenameFields();
  SelectRow(*ResizerMenu, RowOfMode(s.ResizeMenuIndex.Numbered()));
  // The crop slider passes through 0, so its handler draws the preview whatever the stored value.
  CropFactorFeld->SetText(Str(s.CropFactor));
  CropFactorSlider->SetValue(0);
  CropFactorSlider->SetValue(s.CropFactor);
  if (s.CropFactor == 0) CropFactorFeld->SetText(QStringLiteral("Closest"));

  // "Watermark".
  if (const auto page = RowIn(s.WMTabIndex, WMMenuTab->PanelCount())) WMMenuTab->SetValue(*page);
  SetSwitch(*WMtxtBox, s.WMtxtStatus);
  WMtxtOpaBox->SetValue(s.WMtxtOpacityStatus);
  WMtxtOpaSlider->SetValue(s.WMtxtOpacity);
  WMtxtOpaFeld->SetText(Str(s.WMtxtOpacity));
  WMtxtFeld->SetText(s.WMtxtText);
  WMtxtFeld->SetSelStart(0);  // shows the beginning of a long text
  WMtxtSizeSlider->SetValue(s.WMtxtSize);
  WMtxtSizeFeld->SetText(Str(s.WMtxtSize));
  WMSizeMuster->SetTextSize(s.WMtxtSize);
  WMColorMuster->SetFillColor(s.WMtxtColor);
  WMSizeMuster->SetTextColor(s.WMtxtColor);
  ShowPosition(*WMtxtXSlider, *WMtxtXFeld, *WMtxtYSlider, *WMtxtYFeld, *WMtxtMusterLine, s.WMtxtX, s.WMtxtY);
  SetSwitch(*WMimgBox, s.WMimgStatus);
  WMimgOpaBox->SetValue(s.WMimgOpacityStatus);
  WMimgOpaSlider->SetValue(s.WMimgOpacity);
  WMimgOpaFeld->SetText(Str(s.WMimgOpacity));
  WMimgSizeSlider->SetValue(s.WMimgSize);
  WMimgSizeFeld->SetText(Str(s.WMimgSize));
  ShowWatermarkPicture(s.WMimgPath);
  ShowPosition(*WMimgXSlider, *WMimgXFeld, *WMimgYSlider, *WMimgYFeld, *WMimgMusterLine, s.WMimgX, s.WMimgY);
  FillFontMenu(*WMtxtFontMenu);
  SelectStoredFont();
  WMtxtFontStyleMenu->SetListIndex(RowIn(ValInt(s.WMtxtFontStyle), WMtxtFontStyleMenu->ListCount()).value_or(0));
  Refresh(true);
}
