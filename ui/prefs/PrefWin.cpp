#include "ui/prefs/PrefWin.h"

#include "platform/gui/Dialogs.h"
#include "platform/gui/FormBuilder.h"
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

// The row of the main window's popup that shows this text; -1 when none does.
int RowWithText(const PopupMenu& menu, const QString& text) {
  for (int row = 0; row < menu.ListCount(); ++row)
    if (menu.List(row) == text) return row;
  return -1;
}

}  // namespace

PrefWinClass& PrefWin() { return WindowInstance<PrefWinClass>::Get(); }

void PrefWinClass::Layout() {
  SetTitle(QStringLiteral("Preferences"));
  SetFrame(DocumentFrame);
  SetMinimizeBox(false);
  SetMaximizeBox(false);
  SetResizable(false);
  SetSize(400, 140);
  SetVisible(false);
}

void PrefWinClass::CreateControls() {
  FormBuilder::Build(*this, PrefWinForm());
  NoticeLabel = Get<Label>(QStringLiteral("NoticeLabel"));
  SaveButton = Get<PushButton>(QStringLiteral("SaveButton"));
  CloseButton = Get<PushButton>(QStringLiteral("CloseButton"));
  SaveButton->Action = [this] { SaveButton_Action(); };
  CloseButton->Action = [this] { CloseButton_Action(); };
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
  if (const int row = RowWithText(*main.PresetMenu, kDefaultSetName); row >= 0) main.PresetMenu->SetListIndex(row);
}

void PrefWinClass::Event_Close() {
  MainWinClass* main = WindowInstance<MainWinClass>::Existing();
  if (!main || main->IsClosed()) return;
  main->GetPresetList();
  if (main->PreS < 0) main->PreS = 0;
  // The remembered row is selected again, which loads that preset; a row that no longer exists
  // leaves the popup without a selection.
  if (main->PreS < main->PresetMenu->ListCount()) main->PresetMenu->SetListIndex(main->PreS);
}
