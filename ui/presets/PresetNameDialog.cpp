/*
 * Carries the form, the placing and the name rules of a preset name dialog, working on controls
 * that the dialog passes in. Opening offers a name and then applies FollowName, which the dialog
 * calls again on each change of the text. The preset window is looked up anew in each call and may
 * be absent. A dialog that changes the folder calls RefillPresetWindow before it closes, so that
 * ReturnToPresetWindow sets the buttons by the new list.
 */
#include "ui/presets/PresetNameDialog.h"

#include "platform/gui/Buttons.h"
#include "platform/gui/TextControls.h"
#include "platform/gui/Window.h"
#include "settings/SettingsFiles.h"
#include "ui/prefs/PrefWin.h"
#include "ui/presets/PresetWin.h"


namespace presetdialog {

namespace {

PresetWinClass* OpenPresetWindow() { return WindowInstance<PresetWinClass>::Existing(); }

QString LimitNote() { return QStringLiteral("Note: Maximum %1 characters.").arg(kPresetNameMaxLength); }

// Both buttons share one row and size. With lefts of 35 and 156 they line up with the field's two
// edges: 156 + 90 = 246 = 35 + 211.
FormRow DialogButton(const char* name, int left, const QString& caption) {
  return FormRow(ControlKind::PushButton, name)
      .At(left, 67, 90, 20)
      .Caption(caption)
      .Font(QStringLiteral("System"), 12);
}

}  // namespace

// The field refuses characters from the start, but its length limit is set later, in
// OfferSelectedName.
std::vector<FormRow> Form(const char* fieldName, const QString& actionCaption) {
  return {
      FormRow(ControlKind::TextField, fieldName)
          .At(35, 19, 211, 22)
          .Font(QStringLiteral("System"), 12)
          .Refuse(kPresetNameRefusedCharacters)
          .TabStop(),
      DialogButton("PushButton1", 156, actionCaption).Default(),
      DialogButton("PushButton2", 35, QStringLiteral("Cancel")).Cancel(),
      FormRow(ControlKind::Label, "StaticText1")
          .At(35, 44, 211, 12)
          .Caption(LimitNote())
          .Font(QStringLiteral("System"), 10)
          .Align(TextAlign::Center)
          .TextColor(RGB(0, 0, 0)),
  };
}

void Lay(Window& dialog, const QString& title) {
  dialog.SetLook({.title = title, .frame = Window::MovableModalFrame, .width = 280, .height = 100,
                  .closeBox = false, .minimizeBox = false, .maximizeBox = false, .resizable = false});
  // The preferences window is the one the drawer belongs to; the window manager keeps the dialog
  // above it and minimises and restores it with it.
  dialog.SetParentWindow(WindowInstance<PrefWinClass>::Existing());
  dialog.CentreOver(OpenPresetWindow());
}

// The closing FollowName call sets the button and the note for the offered name, without relying
// on SetText to report a change.
void OfferSelectedName(TextField& field, PushButton& action, Label& note) {
  field.SetLimitText(kPresetNameMaxLength);
  // A name the dialogs do not take (a file named by hand) is not offered cut short.
  const QString selected = SelectedPresetName();
  field.SetText(IsUsablePresetName(selected) ? selected : QString());
  field.SetSelStart(0);
  field.SetSelLength(int(field.Text().size()));
  field.SetFocus();
  FollowName(field, action, note);
}

// Both cases set text and colour, so the red warning goes once the leading "." is deleted. Other
// unusable names disable the action but keep the limit note.
void FollowName(const TextField& field, PushButton& action, Label& note) {
  action.SetEnabled(IsUsablePresetName(field.Text()));
  // A hidden file: no list would ever show it.
  const bool hidden = field.Text().startsWith(u'.');
  note.SetText(hidden ? QStringLiteral("A name cannot begin with \".\".") : LimitNote());
  note.SetTextColor(hidden ? RGB(220, 0, 0) : RGB(0, 0, 0));
}

// The length test also keeps an empty key out, since contains() is true for an empty string.
// Longer key strings pass.
bool IsRefusedKey(const QString& key) { return key.size() == 1 && kPresetNameRefusedCharacters.contains(key); }

QString SelectedPresetName() {
  const PresetWinClass* presets = OpenPresetWindow();
  return presets ? presets->PresetList->Text() : QString();
}

void RefillPresetWindow() {
  if (PresetWinClass* presets = OpenPresetWindow()) presets->RefillPresetList();
}

void ReturnToPresetWindow() {
  PresetWinClass* presets = OpenPresetWindow();
  if (!presets) return;
  presets->PresetList->SetFocus();
  presets->SetFocus();
  presets->ApplyButtonRule();
}

}  // namespace presetdialog
