// The rows of the option table, made by one maker for each way an option is bound to its control.
#include "ui/prefs/OptionTable.h"

#include "platform/text/Text.h"
#include "settings/CurrentSetting.h"
#include "ui/prefs/ControlWrites.h"
#include "ui/prefs/OptionRows.h"
#include "ui/prefs/PrefWin.h"

#include <algorithm>

namespace {

using W = PrefWinClass;
using CS = CurrentSetting;

// A check box that carries the option; its handler runs only when the value changes.
OptionRow Box(bool CS::*option, CheckBox* W::*box) {
  return {[=](W& w, const CS& s, bool) { (w.*box)->SetValue(s.*option); },
          [=](const W& w, CS& s) { s.*option = (w.*box)->Value(); }};
}

// A switch whose handler enables its page: it runs also when the box keeps its state.
OptionRow Switch(bool CS::*option, CheckBox* W::*box) {
  return {[=](W& w, const CS& s, bool) { SetSwitch(*(w.*box), s.*option); },
          [=](const W& w, CS& s) { s.*option = (w.*box)->Value(); }};
}

// A field and the slider that mirrors it (quality, resolution): a value beyond the slider's range
// is shown as the nearest one in range, so field, slider and settings agree. Their handlers write
// the option as they change.
OptionRow Mirrored(int32_t CS::*option, TextField* W::*field, Slider* W::*slider) {
  return {[=](W& w, const CS& s, bool) {
            Slider& control = *(w.*slider);
            const int32_t held = std::clamp(s.*option, int32_t(control.Minimum()), int32_t(control.Maximum()));
            (w.*field)->SetText(Str(held));
            control.SetValue(held);
          },
          nullptr};
}

// A slider whose value label carries the option: the label shows the option as stored, also beyond
// the slider's range, and is what is read back.
OptionRow LabelledSlider(int32_t CS::*option, Slider* W::*slider, Label* W::*label) {
  return {[=](W& w, const CS& s, bool) {
            SetSlider(*(w.*slider), s.*option);
            (w.*label)->SetText(Str(s.*option));
          },
          [=](const W& w, CS& s) { s.*option = ValInt((w.*label)->Text()); }};
}

// A position slider: its handler writes the value label and places the preview line, also for the
// position the slider holds already.
OptionRow PositionSlider(int32_t CS::*option, Slider* W::*slider) {
  return {[=](W& w, const CS& s, bool) { SetSlider(*(w.*slider), s.*option); },
          [=](const W& w, CS& s) { s.*option = (w.*slider)->Value(); }};
}

// A menu whose rows are the stored numbers; a number without a row shows none, and Save keeps it.
OptionRow Rows(StoredNumber CS::*option, PopupMenu* W::*menu) {
  return {[=](W& w, const CS& s, bool) {
            (w.*menu)->SetListIndex(RowIn(int32_t(s.*option), (w.*menu)->ListCount()).value_or(-1));
          },
          [=](const W& w, CS& s) {
            if ((w.*menu)->ListIndex() >= 0) s.*option = (w.*menu)->ListIndex();
          }};
}

// A page of a tab panel: shown when the window opens, never by a load.
OptionRow Page(int32_t CS::*option, TabPanel* W::*tabs) {
  return {[=](W& w, const CS& s, bool pages) {
            if (!pages) return;
            if (const auto page = RowIn(s.*option, (w.*tabs)->PanelCount())) (w.*tabs)->SetValue(*page);
          },
          [=](const W& w, CS& s) { s.*option = (w.*tabs)->Value(); }};
}

OptionRow Text(QString CS::*option, TextField* W::*field) {
  return {[=](W& w, const CS& s, bool) {
            (w.*field)->SetText(s.*option);
            (w.*field)->SetSelStart(0);  // shows the beginning of a long text
          },
          [=](const W& w, CS& s) { s.*option = (w.*field)->Text(); }};
}

// The rotation in eighths of a turn; a rotation without a row (the job turns by none) shows "No"
// with the note, and Save keeps it while "No" is shown: the job turns it as "No".
OptionRow Rotation() {
  return {[](W& w, const CS& s, bool) {
            w.RotationMenu->SetListIndex(RotationRowOf(s.RotationVar).value_or(0));
            w.StaticText9->SetVisible(s.RotationVar != 0);
          },
          [](const W& w, CS& s) {
            const int row = w.RotationMenu->ListIndex();
            if (row == 0 && !RotationRowOf(s.RotationVar)) return;
            if (const auto rotation = RotationOfRow(row)) s.RotationVar = *rotation;
          }};
}

// The text watermark's colour: the swatch and the sample letter.
OptionRow TextColour() {
  return {[](W& w, const CS& s, bool) {
            w.WMColorMuster->SetFillColor(s.WMtxtColor);
            w.WMSizeMuster->SetTextColor(s.WMtxtColor);
          },
          [](const W& w, CS& s) { s.WMtxtColor = w.WMColorMuster->FillColor(); }};
}

// The style row of the stored style; a style without a row is drawn plain by the job: "Plain", and
// Save keeps it while "Plain" is shown.
OptionRow FontStyle() {
  return {[](W& w, const CS& s, bool) {
            w.WMtxtFontStyleMenu->SetListIndex(
                RowIn(ValInt(s.WMtxtFontStyle), w.WMtxtFontStyleMenu->ListCount()).value_or(0));
          },
          [](const W& w, CS& s) {
            const int row = std::max(w.WMtxtFontStyleMenu->ListIndex(), 0);
            if (row == 0 && !RowIn(ValInt(s.WMtxtFontStyle), w.WMtxtFontStyleMenu->ListCount())) return;
            s.WMtxtFontStyle = Str(int32_t(row));
          }};
}

}  // namespace

const std::vector<OptionRow>& OutputOptions() {
  static const std::vector<OptionRow> rows = {
      Page(&CS::PrefTabIndex, &W::PrefMenuTab),
      Mirrored(&CS::ZielFotoRes, &W::ResolutionFeld, &W::ResolutionSlider),
      Rotation(),
      Mirrored(&CS::BildQualitaet, &W::JPEGQualityFeld, &W::JPEGQualitySlider),
      Rows(&CS::FileArrangement, &W::MenuFileArrangement),
      Box(&CS::DateSorterDesc, &W::CheckBoxDesc),
  };
  return rows;
}

const std::vector<OptionRow>& JobOptions() {
  static const std::vector<OptionRow> rows = {
      Box(&CS::AddFilesStatus, &W::AddFilesBox),
      Box(&CS::SubFolderStatus, &W::SubFolderBox),
      Box(&CS::OFDateStatus, &W::OFDateBox),
      Box(&CS::QuitAfterJob, &W::QuitAfterJobBox),
  };
  return rows;
}

const std::vector<OptionRow>& TextWatermarkOptions() {
  static const std::vector<OptionRow> rows = {
      Page(&CS::WMTabIndex, &W::WMMenuTab),
      Switch(&CS::WMtxtStatus, &W::WMtxtBox),
      Switch(&CS::WMtxtOpacityStatus, &W::WMtxtOpaBox),
      LabelledSlider(&CS::WMtxtOpacity, &W::WMtxtOpaSlider, &W::WMtxtOpaFeld),
      Text(&CS::WMtxtText, &W::WMtxtFeld),
      LabelledSlider(&CS::WMtxtSize, &W::WMtxtSizeSlider, &W::WMtxtSizeFeld),
      TextColour(),
      PositionSlider(&CS::WMtxtX, &W::WMtxtXSlider),
      PositionSlider(&CS::WMtxtY, &W::WMtxtYSlider),
      FontStyle(),
  };
  return rows;
}

const std::vector<OptionRow>& ImageWatermarkOptions() {
  static const std::vector<OptionRow> rows = {
      Switch(&CS::WMimgStatus, &W::WMimgBox),
      Switch(&CS::WMimgOpacityStatus, &W::WMimgOpaBox),
      LabelledSlider(&CS::WMimgOpacity, &W::WMimgOpaSlider, &W::WMimgOpaFeld),
      LabelledSlider(&CS::WMimgSize, &W::WMimgSizeSlider, &W::WMimgSizeFeld),
      PositionSlider(&CS::WMimgX, &W::WMimgXSlider),
      PositionSlider(&CS::WMimgY, &W::WMimgYSlider),
  };
  return rows;
}
