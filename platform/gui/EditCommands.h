#pragma once
// The Edit menu's standard commands on the focused text field: enabling them for its state and
// running them when no window handles the item.
#include "platform/gui/Menu.h"

// Enables the Cut, Copy, Paste and Clear items below `menu` by the focused field: Cut and Clear
// while it has an editable selection, Copy while it has a selection, Paste while it is editable and
// the clipboard holds text. Without a focused field Clear is off and the others keep their state.
void EnableEditCommands(MenuItem& menu);
// Runs an edit command on the focused field; false when the role is none or no field has the focus.
bool RunEditCommand(MenuItem::Role role);
