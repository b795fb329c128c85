// The JPEG quality and the output resolution (the latter in a box that is never shown): each a
// field and a slider (and dots, editors/QuickDots.h) that mirror one another and write the settings at once; the rotation
// note; and the job options, which only Save reads.
#include "ui/prefs/PrefWin.h"

#include "platform/text/Text.h"
#include "ui/main/MainWin.h"

#include <algorithm>

namespace {

// One mirrored pair and the setting it edits.
struct Mirrored {
  TextField& field;
  Slider& slider;
  const bool& mouseFlag;  // mirroring only while false: a slider press the control tracks itself
  int32_t& setting;
};

// The field's number, held within the slider's range, goes into the setting and the slider; a
// number beyond the range becomes the bound in the field too, so the three always agree.
void FieldChanged(const Mirrored& m) {
  const int32_t typed = ValInt(m.field.Text());
  const int32_t held = std::clamp(typed, int32_t(m.slider.Minimum()), int32_t(m.slider.Maximum()));
  m.setting = held;
  if (m.mouseFlag) return;
  m.slider.SetValue(held);  // the slider mirrors back only when it moves
  if (held != typed) m.field.SetText(Str(held));
}

void SliderChanged(const Mirrored& m) {
  m.setting = m.slider.Value();
  if (!m.mouseFlag) m.field.SetText(Str(m.setting));
}

Mirrored Quality(PrefWinClass& w) {
  return {*w.JPEGQualityFeld, *w.JPEGQualitySlider, w.TempStatusJPEGQSlider, MainWin().BildQualitaet};
}

Mirrored Resolution(PrefWinClass& w) {
  return {*w.ResolutionFeld, *w.ResolutionSlider, w.TempStatusResSlider, MainWin().ZielFotoRes};
}

}  // namespace

void PrefWinClass::MenuFileArrangement_Change() {}

void PrefWinClass::JPEGQualityFeld_TextChange() {
  FieldChanged(Quality(*this));
  Refresh(true);
}

bool PrefWinClass::JPEGQualitySlider_MouseDown(int x, int y) {
  TempStatusJPEGQSlider = false;
  return false;  // the slider tracks the mouse itself
}

void PrefWinClass::JPEGQualitySlider_MouseUp(int x, int y) { TempStatusJPEGQSlider = true; }

void PrefWinClass::JPEGQualitySlider_ValueChanged() {
  SliderChanged(Quality(*this));
  Refresh(true);
}


void PrefWinClass::QuitAfterJobBox_Action() {}
void PrefWinClass::OFDateBox_Action() {}
void PrefWinClass::SubFolderBox_Action() {}

void PrefWinClass::ResolutionFeld_TextChange() {
  FieldChanged(Resolution(*this));
  Refresh(true);
}

void PrefWinClass::ResolutionFeld_SelChange() {
  if (!TempStatusResSlider) ResolutionFeld->SetSelStart(3);  // after a three-digit value
}

void PrefWinClass::ResolutionSlider_MouseUp(int x, int y) { TempStatusResSlider = true; }

bool PrefWinClass::ResolutionSlider_MouseDown(int x, int y) {
  TempStatusResSlider = false;
  return false;
}

void PrefWinClass::ResolutionSlider_ValueChanged() {
  SliderChanged(Resolution(*this));
  Refresh(true);
}


// The row is turned into the rotation only when the settings are saved.
void PrefWinClass::RotationMenu_Change() { StaticText9->SetVisible(RotationMenu->ListIndex() != 0); }
