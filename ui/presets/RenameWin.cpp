/*
 * Renames one preset file and then brings the windows that show its name up to date. Opening
 * offers the name selected in the preset window, and PushButton1 checks the typed name, renames
 * the file, passes both names to the main window if there is one, refills the preset list and
 * closes. A refused name or a failed rename returns before either window is told.
 */
#include "ui/presets/RenameWin.h"

#include "platform/Exceptions.h"
#include "platform/files/FileFailure.h"
#include "platform/gui/Dialogs.h"
#include "settings/PresetFolderEdits.h"
#include "settings/SettingsFiles.h"
#include "ui/main/MainWin.h"
#include "ui/presets/PresetNameDialog.h"

RenameWinClass& RenameWin() { return WindowInstance<RenameWinClass>::Get(); }

void RenameWinClass::Layout() { presetdialog::Lay(*this, QStringLiteral("Rename a Preset")); }

void RenameWinClass::CreateControls() {
  FormBuilder::Build(*this, presetdialog::Form("RenameEditFeld", QStringLiteral("Rename")));
#define PELBRIX_CONTROLS "ui/presets/RenameWinControls.def"
#include "platform/gui/FormBind.inc"
}

void RenameWinClass::Event_Open() { presetdialog::OfferSelectedName(*RenameEditFeld, *PushButton1, *StaticText1); }

void RenameWinClass::Event_Close() { presetdialog::ReturnToPresetWindow(); }

void RenameWinClass::RenameEditFeld_TextChange() { presetdialog::FollowName(*RenameEditFeld, *PushButton1, *StaticText1); }

bool RenameWinClass::RenameEditFeld_KeyDown(const QString& key) { return presetdialog::IsRefusedKey(key); }

void RenameWinClass::PushButton1_Action() {
  const QString from = presetdialog::SelectedPresetName();
  const QString to = RenameEditFeld->Text();
  // An unusable name leaves the dialog open without a message.
  if (!IsUsablePresetName(to)) return;
  // Must precede the taken check: an unchanged name is already in the folder and would be reported
  // as a duplicate of itself.
  if (from.isEmpty() || to == from) {  // nothing to rename
    Close();
    return;
  }
  // Never onto another item of the folder (another preset, the Default Set): both stay as they are.
  if (PresetNameTaken(to)) {
    MsgBox(QStringLiteral("There is already a Preset with the name: ''") + to + QStringLiteral("''."));
    return;
  }
  try {
    RenamePresetFile(from, to);
  } catch (const std::exception& e) {
    // The dialog stays open with the typed name, so the user can try again.
    MsgBox(DescribeFileFailure(QStringLiteral("The Preset could not be renamed:"), PresetFile(from), e));
    return;
  }
  // The main window keeps its chosen preset under the new name.
  if (MainWinClass* main = WindowInstance<MainWinClass>::Existing()) main->PresetRenamed(from, to);
  // Runs after the rename, so the list reads the new name from the folder.
  presetdialog::RefillPresetWindow();
  Close();
}

void RenameWinClass::PushButton2_Action() { Close(); }
