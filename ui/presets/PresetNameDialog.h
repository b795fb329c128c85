#pragma once
// What the preset window's two name dialogs share, the add dialog (AddWin) and the rename dialog
// (RenameWin): a movable modal dialog of 280 x 100 over the preset window, holding a name field
// that takes at most 24 characters and refuses ":", "/" and control characters whether typed or
// pasted, a note on the limit, "Cancel" on the left and the dialog's own action on the right. The
// action is enabled exactly while the field holds a usable preset name (IsUsablePresetName); a name
// refused for its leading "." is told so in the note.
#include "platform/gui/FormRow.h"
#include "platform/gui/Window.h"

#include <QString>
#include <vector>

class Label;
class PushButton;
class TextField;

namespace presetdialog {

// The form: the name field `fieldName`, the action PushButton1 (the default button), "Cancel"
// PushButton2 (the cancel button) and the note StaticText1.
std::vector<FormRow> Form(const char* fieldName, const QString& actionCaption);
// The dialog's look and place: a dialog of the preferences window, over the preset window (over
// the screen when there is none).
void Lay(Window& dialog, const QString& title);
// Opening: the field offers the preset selected in the preset window ("" when none is, or when its
// name is not a usable one), all of it selected so that typing replaces it, and holds the focus;
// the action and the note follow the name.
void OfferSelectedName(TextField& field, PushButton& action, Label& note);
// The action enabled exactly while the field holds a usable name; the note says why a name that
// begins with "." is not taken, and the limit otherwise.
void FollowName(const TextField& field, PushButton& action, Label& note);
// A typed key that a preset name never holds.
bool IsRefusedKey(const QString& key);
// The preset selected in the preset window; "" when none is, or there is no preset window.
QString SelectedPresetName();
// After a change to the folder: the preset window, when one is open, lists it anew.
void RefillPresetWindow();
// Closing: the preset window, when one is open, takes the focus, its list the keys, once the dialog
// has gone; it sets its buttons by its list.
void ReturnToPresetWindow();

}  // namespace presetdialog
