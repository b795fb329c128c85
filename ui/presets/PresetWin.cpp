// The preset window: its form, its list of the preset folder, and the states of its buttons.
#include "ui/presets/PresetWin.h"

#include "settings/PresetFolderEdits.h"
#include "ui/prefs/PrefWin.h"
#include "ui/presets/AddWin.h"
#include "ui/presets/RenameWin.h"

namespace {

// The four buttons share one left edge and size, so only the top differs. The gap between Rename
// (39 + 18 = 57) and Delete (71) holds the separator, at 62 to 66.
FormRow SmallButton(const char* name, int top, const char* caption, const char* help, bool enabled) {
  return FormRow(ControlKind::PushButton, name)
      .At(412, top, 120, 18)
      .Caption(caption)
      .Font(QStringLiteral("System"), 10)
      .HelpTag(help)
      .Enabled(enabled);
}

// Built once, on the first call, and kept for later ones. Rename, Delete and Delete all start
// disabled because the list has no rows yet.
const std::vector<FormRow>& Form() {
  static const std::vector<FormRow> form = {
      FormRow(ControlKind::ListBox, "PresetList")
          .At(128, 19, 240, 94)
          .Headings({"Preset List"})
          .Font(QStringLiteral("System"), 12)
          .TabStop(),
      SmallButton("ButtSave", 15, "Save as Preset ...", "Adds and saves current setting as Preset.", true),
      SmallButton("ButtRename", 39, "Rename Preset ...", "Renames selected Preset.", false),
      SmallButton("ButtDelete", 71, "Delete Preset", "Deletes selected Preset.", false),
      FormRow(ControlKind::Separator, "Separator11").At(412, 62, 120, 4),
      FormRow(ControlKind::Label, "LoadPresetLabel")
          .At(4, 64, 110, 20)
          .Caption("Loading Preset ...")
          .Font(QStringLiteral("System"), 12)
          .Bold()
          .Align(TextAlign::Center)
          .TextColor(RGB(89, 89, 89))
          .Visible(false),
      SmallButton("ButtDeleteAll", 96, "Delete all Presets", "Deletes all Presets.", false),
  };
  return form;
}

}  // namespace

PresetWinClass& PresetWin() { return WindowInstance<PresetWinClass>::Get(); }

void PresetWinClass::Layout() {
  // The height of 120 just holds the form: the list ends at 19 + 94 = 113 and the lowest button at
  // 96 + 18 = 114.
  SetLook({.title = QStringLiteral("Preset Window"), .frame = DrawerFrame, .width = 600, .height = 120,
           .closeBox = false, .minimizeBox = false, .maximizeBox = false, .resizable = false, .visible = false});
}

void PresetWinClass::CreateControls() {
  FormBuilder::Build(*this, Form());
#define PELBRIX_CONTROLS "ui/presets/PresetWinControls.def"
#include "platform/gui/FormBind.inc"
}

void PresetWinClass::RefillPresetList() {
  PresetList->DeleteAllRows();  // its Change turns Rename and Delete off with the selection
  for (const QString& name : ListedPresetNames()) PresetList->AddRow(name);
}

// Calls the list's Change handler directly, so the selection rule is written once. Delete all
// depends on the row count instead: with three rows and none selected it is enabled while Rename
// and Delete are not.
void PresetWinClass::ApplyButtonRule() {
  PresetList_Change();
  ButtDeleteAll->SetEnabled(PresetList->ListCount() > 0);
}

Color PresetWinClass::RowTint(int row) { return row % 2 == 0 ? RGB(255, 255, 255) : RGB(210, 240, 210); }

void PresetWinClass::PresetList_Open() {
  RefillPresetList();
  PresetList->SetFocus();
}

// Ignores the column, so the tint runs across the whole row.
bool PresetWinClass::PresetList_CellBackgroundPaint(Graphics& g, int row, int column) {
  g.ForeColor = RowTint(row);
  g.FillRect(0, 0, g.Width(), g.Height());
  return false;  // the selected row's highlight is drawn over the tint
}

// Only switches buttons and loads nothing, so emptying the list in RefillPresetList cannot change
// the settings. An index below 0 means no row is selected.
void PresetWinClass::PresetList_Change() {
  const bool selected = PresetList->ListIndex() >= 0;
  ButtRename->SetEnabled(selected);
  ButtDelete->SetEnabled(selected);
}

void PresetWinClass::Event_Open() { PresetList->SetFocus(); }

// Rows may have come or gone while another window was in front, so the buttons are matched to the
// list again here.
void PresetWinClass::Event_Activate() { ApplyButtonRule(); }

bool PresetWinClass::Event_MouseDown(int x, int y) {
  Close();
  return false;
}

void PresetWinClass::Event_Close() {
  ButtRename->SetEnabled(false);
  ButtDelete->SetEnabled(false);
  // Existing() may give null, and then there is no preferences window to tell.
  if (PrefWinClass* prefs = WindowInstance<PrefWinClass>::Existing()) prefs->DrawerClosed();
}

void PresetWinClass::ButtSave_Action() { AddWin().Show(); }

void PresetWinClass::ButtRename_Action() {
  // Checks the selection itself instead of relying on the button being disabled, since the dialog
  // needs a selected name to start from.
  if (PresetList->ListIndex() >= 0) RenameWin().Show();
}
