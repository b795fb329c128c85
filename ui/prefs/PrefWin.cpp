#include "ui/prefs/PrefWin.h"

#include "platform/gui/Dialogs.h"
#include "settings/PropertyList.h"
#include "settings/SettingsFiles.h"
#include "ui/main/MainWin.h"

namespace {

const std::vector<FormRow>& PrefWinForm() {
  static const std::vector<FormRow> rows = {
      FormRow(ControlKind::Label, "NoticeLabel")
          .At(20, 20, 360, 60)
          .Caption("The full editor of the options is not available yet. Save keeps the current "
                   "settings as the Default Set.")
          .Multiline(),
      FormRow(ControlKind::PushButton, "CloseButton").At(190, 100, 90, 20).Caption("Close").Cancel(),
      FormRow(ControlKind::PushButton, "SaveButton").At(290, 100, 90, 20).Caption("Save").Default(),
  };
  return rows;
}

}  // namespace

PrefWinClass& PrefWin() { return WindowInstance<PrefWinClass>::Get(); }

void PrefWinClass::Layout() {
  SetLook({.title = QStringLiteral("Preferences"), .width = 400, .height = 140, .minimizeBox = false,
           .maximizeBox = false, .resizable = false, .visible = false});
}

void PrefWinClass::CreateControls() {
  FormBuilder::Build(*this, PrefWinForm());
#define PELBRIX_CONTROLS "ui/prefs/PrefWinControls.def"
#include "platform/gui/FormBind.inc"
}

void PrefWinClass::Show() {
  Window::Show();
  BringToFront();
}

void PrefWinClass::CloseButton_Action() { Close(); }

void PrefWinClass::SaveButton_Action() {
  MainWinClass& main = MainWin();
  FolderItem file;
  try {
    file = DefaultSetFile();
    SavePref(main.Settings(), file);
  } catch (const std::exception& e) {
    MsgBox(DescribeFileFailure(QStringLiteral("The Default Set could not be saved:"), file, e));
    return;
  }
  Close();
  main.SelectDefaultSet();
}

void PrefWinClass::Event_Close() {
  MainWinClass* main = WindowInstance<MainWinClass>::Existing();
  if (!main || main->IsClosed()) return;
  main->GetPresetList();
  // The remembered row is selected again, which loads that preset; a row that no longer exists
  // leaves the popup without a selection.
  main->SelectRememberedPreset();
}
