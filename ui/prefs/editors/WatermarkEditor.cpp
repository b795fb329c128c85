// The text and image watermark editors: the switches and opacity boxes that enable each page, the
// sample letter, the colour, the picture and its thumbnail, the value labels and the position
// previews. Only the colour button writes the settings record; Save reads the rest from the controls.
#include "ui/prefs/PrefWin.h"

#include "engine/WatermarkPlacement.h"
#include "platform/gui/Dialogs.h"
#include "platform/text/Text.h"
#include "settings/SettingsFiles.h"
#include "ui/main/MainWin.h"
#include "ui/prefs/editors/WatermarkPreview.h"
#include "ui/prefs/form/PrefWinFormLook.h"

#include <vector>

namespace {

constexpr Color kLineOn = RGB(0, 0, 0);
constexpr Color kLineOff = RGB(140, 140, 140);

// A watermark page as its switches see it.
struct SwitchedPage {
  CheckBox& switchBox;
  CheckBox& opacityBox;
  std::vector<RectControl*> controls;  // enabled with the switch, the opacity box among them
  std::vector<RectControl*> opacity;   // enabled while the switch and the opacity box are both on
  Line& line;                          // black while the switch is on, grey while it is off
};

SwitchedPage TextPage(PrefWinClass& w) {
  return {*w.WMtxtBox,
          *w.WMtxtOpaBox,
          {w.WMtxtFeld, w.WMtxtFontMenu, w.WMtxtFontStyleMenu, w.WMSizeMuster, w.WMColorMuster, w.WMColorButton,
           w.WMtxtSizeText, w.WMtxtSizeFeld, w.WMtxtSizeSlider, w.WMtxtSizeButton, w.StaticText11, w.StaticText12,
           w.StaticText13, w.StaticText14, w.StaticText15, w.ProzentText2, w.WMtxtXSlider, w.WMtxtXFeld,
           w.WMtxtXButton, w.WMtxtYSlider, w.WMtxtYFeld, w.WMtxtYButton, w.WMtxtOpaBox},
          {w.WMtxtOpaText, w.ProzentText1, w.WMtxtOpaFeld, w.WMtxtOpaSlider, w.WMtxtOpaButton},
          *w.WMtxtMusterLine};
}

SwitchedPage ImagePage(PrefWinClass& w) {
  return {*w.WMimgBox,
          *w.WMimgOpaBox,
          {w.WMimageMonitor, w.WMimgButton, w.WMimgPathFeld, w.StaticText2, w.WMimgSizeText, w.WMimgSizeFeld,
           w.ProzentText30, w.WMimgSizeSlider, w.WMimgSizeButton, w.StaticText5, w.StaticText17, w.StaticText18,
           w.StaticText19, w.StaticText20, w.ProzentText4, w.WMimgXSlider, w.WMimgXFeld, w.WMimgXButton,
           w.WMimgYSlider, w.WMimgYFeld, w.WMimgYButton, w.WMimgOpaBox},
          {w.WMimgOpaText, w.ProzentText3, w.WMimgOpaFeld, w.WMimgOpaSlider, w.WMimgOpaButton},
          *w.WMimgMusterLine};
}

// The opacity group follows both boxes, whichever changed last.
void EnableOpacity(const SwitchedPage& page) {
  const bool on = page.switchBox.Value() && page.opacityBox.Value();
  for (RectControl* c : page.opacity) c->SetEnabled(on);
}

// The page follows its switch; the line's colour marks the watermark on or off.
void EnableBySwitch(PrefWinClass& w, const SwitchedPage& page) {
  const bool on = page.switchBox.Value();
  for (RectControl* c : page.controls) c->SetEnabled(on);
  EnableOpacity(page);
  page.line.SetLineColor(on ? kLineOn : kLineOff);
  w.Refresh(true);
}

// The position previews: the value label and where the line stands in its placard.
void ShowX(PrefWinClass& w, const Slider& slider, Label& value, Line& line) {
  value.SetText(Str(int32_t(slider.Value())));
  const prefedit::LineSpan span = prefedit::PositionLineX(slider.Value());
  line.SetPoints(span.x1, line.Y1(), span.x2, line.Y2());
  w.Refresh(true);
}

void ShowY(PrefWinClass& w, const Slider& slider, Label& value, Line& line) {
  value.SetText(Str(int32_t(slider.Value())));
  const int32_t y = prefedit::PositionLineY(slider.Value());
  line.SetPoints(line.X1(), y, line.X2(), y);
  w.Refresh(true);
}

// The colour picker on the stored colour; the choice goes to the swatch and the sample. Nothing
// when cancelled.
std::optional<Color> ChooseTextColour(PrefWinClass& w) {
  QColor colour = MainWin().WMtxtColor.ToQColor();
  if (!SelectColor(colour, QStringLiteral("Select a Color"))) return std::nullopt;
  const Color chosen = Color::FromRgb(colour.rgb());
  w.WMColorMuster->SetFillColor(chosen);
  w.WMSizeMuster->SetTextColor(chosen);
  return chosen;
}

QString UnreadablePictureMessage(const QString& path, const QString& reason) {
  const QString eol = EndOfLine();
  return "The image ''" + path + "'' cannot be used as a watermark:" + eol + eol +
         (reason.isEmpty() ? QStringLiteral("it does not read as a picture") : reason) + eol + eol +
         "Please choose another image!";
}

}  // namespace

void PrefWinClass::WMtxtBox_Action() { EnableBySwitch(*this, TextPage(*this)); }
void PrefWinClass::WMtxtOpaBox_Action() { EnableOpacity(TextPage(*this)); }
void PrefWinClass::WMimgBox_Action() {
  EnableBySwitch(*this, ImagePage(*this));
  DrawWatermarkThumbnailIfSeen();
}
void PrefWinClass::WMimgOpaBox_Action() { EnableOpacity(ImagePage(*this)); }

void PrefWinClass::WMtxtFontMenu_Change() {
  if (WMtxtFontMenu->ListIndex() >= 0) WMSizeMuster->SetTextFont(WMtxtFontMenu->Text());
}

void PrefWinClass::WMtxtFontStyleMenu_Change() {
  const int row = WMtxtFontStyleMenu->ListIndex();
  if (row < 0 || row > 3) return;
  const engine::TextStyle style = engine::TextStyleOf(Str(int32_t(row)));
  WMSizeMuster->SetBold(style.bold);
  WMSizeMuster->SetItalic(style.italic);
}

void PrefWinClass::WMtxtSizeSlider_ValueChanged() {
  WMtxtSizeFeld->SetText(Str(int32_t(WMtxtSizeSlider->Value())));
  WMSizeMuster->SetTextSize(WMtxtSizeSlider->Value());
}

void PrefWinClass::WMtxtOpaSlider_ValueChanged() { WMtxtOpaFeld->SetText(Str(int32_t(WMtxtOpaSlider->Value()))); }
void PrefWinClass::WMimgSizeSlider_ValueChanged() { WMimgSizeFeld->SetText(Str(int32_t(WMimgSizeSlider->Value()))); }
void PrefWinClass::WMimgOpaSlider_ValueChanged() { WMimgOpaFeld->SetText(Str(int32_t(WMimgOpaSlider->Value()))); }

// The swatch shows a choice until Save; the button stores it at once.
bool PrefWinClass::WMColorMuster_MouseDown(int, int) {
  ChooseTextColour(*this);
  return false;
}

void PrefWinClass::WMColorButton_Action() {
  if (const auto chosen = ChooseTextColour(*this)) MainWin().WMtxtColor = *chosen;
}

void PrefWinClass::WMtxtXSlider_ValueChanged() { ShowX(*this, *WMtxtXSlider, *WMtxtXFeld, *WMtxtMusterLine); }
void PrefWinClass::WMtxtYSlider_ValueChanged() { ShowY(*this, *WMtxtYSlider, *WMtxtYFeld, *WMtxtMusterLine); }
void PrefWinClass::WMimgXSlider_ValueChanged() { ShowX(*this, *WMimgXSlider, *WMimgXFeld, *WMimgMusterLine); }
void PrefWinClass::WMimgYSlider_ValueChanged() { ShowY(*this, *WMimgYSlider, *WMimgYFeld, *WMimgMusterLine); }

// The path label takes the chosen path, in black, before the thumbnail is drawn, so Save keeps
// the choice even when the picture does not read; that it does not is told once it is drawn. A
// name no preset can keep is refused at once, and the label keeps the picture it had.
void PrefWinClass::WMimgButton_Action() {
  const QString path = GetOpenFolderItem(QStringLiteral("image/jpeg;image/tiff;image/png;image/psd"));
  if (path.isEmpty()) return;
  if (!PresetCanKeepPath(path)) {
    MsgBox(UnreadablePictureMessage(path, UnkeptPathReason()));
    return;
  }
  WMimgPathFeld->SetTextColor(prefform::kBlack);
  WMimgPathFeld->SetText(path);
  WMimgMonitorEngine(GetFolderItem(path), [](const QString& file, const QString& whyNot) {
    MsgBox(UnreadablePictureMessage(file, whyNot));
  });
}

void PrefWinClass::WMimgMonitorEngine(const FolderItem& f, const prefedit::WatermarkWell::Unreadable& unreadable) {
  if (f.IsNil()) {
    watermarkWell_->ShowPlaceholder();
    if (unreadable) unreadable(QString(), QStringLiteral("no file"));
    return;
  }
  watermarkWell_->Show(f.AbsolutePath(), WatermarkWellSeen(), unreadable);
}

void PrefWinClass::WMMenuTab_Change() {
  DrawWatermarkThumbnailIfSeen();
}

void PrefWinClass::DrawWatermarkThumbnailIfSeen() {
  if (WatermarkWellSeen()) watermarkWell_->Seen();
}

bool PrefWinClass::WatermarkWellSeen() const {
  return WMimgBox->Value() ||
         (PrefMenuTab->Value() == prefform::kWatermarkPage && WMMenuTab->Value() == prefform::kImageWatermarkPage);
}
