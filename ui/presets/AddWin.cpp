/*
 * Saves the options on show as a preset under a typed name. Opening fills the name field, each
 * change of the text sets the action button and the note again, and the action runs its checks
 * before it touches the settings. Those rules for the name come from presetdialog; what is done
 * here is the question before replacing, the save itself and the report of a failure.
 */
#include "ui/presets/AddWin.h"

#include "platform/Exceptions.h"
#include "platform/files/FileFailure.h"
#include "platform/gui/Dialogs.h"
#include "platform/text/Text.h"
#include "settings/PresetFolderEdits.h"
#include "settings/SettingsFiles.h"
#include "ui/main/MainWin.h"
#include "ui/prefs/PrefWin.h"
#include "ui/presets/PresetNameDialog.h"
#include "ui/presets/PresetWin.h"

namespace {

QString ReplaceQuestion(const QString& name) {
  return QStringLiteral("There is already a Preset with the name: ''") + name + QStringLiteral("''.") + EndOfLine() +
         EndOfLine() + EndOfLine() + QStringLiteral("Do you want to replace this Preset?");
}

// A name the preset window lists, or one a file of the folder has although the list does not show
// it (yet). The Default Set is replaced without a question, as the preferences window's Save does.
bool NameInUse(const QString& name) {
  // Without a preset window there is no list to search, and the folder alone decides.
  if (const PresetWinClass* presets = WindowInstance<PresetWinClass>::Existing()) {
    for (int row = 0; row < presets->PresetList->ListCount(); ++row)
      if (presets->PresetList->List(row) == name) return true;
  }
  return name != kDefaultSetName && PresetNameTaken(name);
}

}  // namespace

AddWinClass& AddWin() { return WindowInstance<AddWinClass>::Get(); }

void AddWinClass::Layout() { presetdialog::Lay(*this, QStringLiteral("Add a Preset")); }

void AddWinClass::CreateControls() {
  FormBuilder::Build(*this, presetdialog::Form("AddEditFeld", QStringLiteral("Save")));
#define PELBRIX_CONTROLS "ui/presets/AddWinControls.def"
#include "platform/gui/FormBind.inc"
}

void AddWinClass::Event_Open() { presetdialog::OfferSelectedName(*AddEditFeld, *PushButton1, *StaticText1); }

void AddWinClass::Event_Close() { presetdialog::ReturnToPresetWindow(); }

void AddWinClass::AddEditFeld_TextChange() { presetdialog::FollowName(*AddEditFeld, *PushButton1, *StaticText1); }

bool AddWinClass::AddEditFeld_KeyDown(const QString& key) { return presetdialog::IsRefusedKey(key); }

// Whatever can stop the save comes before SetPref, so a cancelled question or a refused size
// leaves the settings as they were.
void AddWinClass::PushButton1_Action() {
  const QString name = AddEditFeld->Text();
  if (!IsUsablePresetName(name)) return;
  PrefWinClass* prefs = WindowInstance<PrefWinClass>::Existing();
  if (!prefs) return;  // no options shown to save
  const int question = msgbox::OKCancel | msgbox::CautionIcon;
  if (NameInUse(name) && MsgBox(ReplaceQuestion(name), question) != msgbox::OK) return;
  if (!prefs->ReadyToSave()) return;
  // Has to come before the save, which writes MainWin().Settings() and not the controls. If the
  // write then fails, the settings keep the new options.
  prefs->SetPref();
  try {
    SavePresetInFolder(MainWin().Settings(), name);
  } catch (const std::exception& e) {
    MsgBox(DescribeFileFailure(QStringLiteral("The Preset could not be saved:"), PresetFile(name), e));
    return;
  }
  // The list is refilled before the dialog closes, because closing sets the preset window's
  // buttons by that list.
  presetdialog::RefillPresetWindow();
  Close();
}

void AddWinClass::PushButton2_Action() { Close(); }
