#include "ui/presets/PresetWin.h"

#include "ui/prefs/PrefWin.h"

namespace {

const std::vector<FormRow>& Form() {
  static const std::vector<FormRow> form = {
      FormRow(ControlKind::Label, "PresetNotice")
          .At(20, 50, 560, 20)
          .Caption("The presets are chosen in the main window's popup.")
          .Font("Lucida Grande", 12)
          .Align(TextAlign::Center),
  };
  return form;
}

}  // namespace

PresetWinClass& PresetWin() { return WindowInstance<PresetWinClass>::Get(); }

void PresetWinClass::Layout() {
  SetLook({.title = QStringLiteral("Preset Window"), .frame = DrawerFrame, .width = 600, .height = 120,
           .closeBox = false, .minimizeBox = false, .maximizeBox = false, .resizable = false, .visible = false});
}

void PresetWinClass::CreateControls() {
  FormBuilder::Build(*this, Form());
#define PELBRIX_CONTROLS "ui/presets/PresetWinControls.def"
#include "platform/gui/FormBind.inc"
}

bool PresetWinClass::Event_MouseDown(int x, int y) {
  Close();
  if (PrefWinClass* prefs = WindowInstance<PrefWinClass>::Existing()) prefs->PMOpener->SetValue(false);
  return false;
}
