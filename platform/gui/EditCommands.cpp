/*
 * Applies the Edit menu's commands to the line edit that has the keyboard focus, looked up afresh
 * on each call. EnableEditCommands walks the whole menu tree and sets items by role;
 * RunEditCommand sends the role to CutTextEdit's own commands where the field is one, otherwise to
 * QLineEdit's.
 */
#include "platform/gui/EditCommands.h"

#include "platform/gui/CutTextEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <functional>

namespace {

QLineEdit* FocusedField() { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }

}  // namespace

void EnableEditCommands(MenuItem& menu) {
  using Role = MenuItem::Role;
  const QLineEdit* field = FocusedField();
  const bool selected = field && field->hasSelectedText();
  const bool editable = field && !field->isReadOnly();
  // Held in a std::function because the lambda calls itself for submenus.
  std::function<void(MenuItem&)> enable = [&](MenuItem& item) {
    switch (item.ItemRole()) {
      case Role::Clear: item.SetEnabled(selected && editable); break;
      case Role::Cut: if (field) item.SetEnabled(selected && editable); break;
      case Role::Copy: if (field) item.SetEnabled(selected); break;
      case Role::Paste: if (field) item.SetEnabled(editable && !QApplication::clipboard()->text().isEmpty()); break;
      default: break;
    }
    for (int i = 0; i < item.Count(); ++i) enable(*item.Item(i));
  };
  enable(menu);
}

bool RunEditCommand(MenuItem::Role role) {
  QLineEdit* field = FocusedField();
  if (!field) return false;
  // A field's own edit keeps a text it shows cut whole (what the line edit's own commands do not).
  if (auto* edit = dynamic_cast<CutTextEdit*>(field)) {
    // QLineEdit's cut, copy and paste aren't virtual, so the type must be tested to reach these
    // versions.
    switch (role) {
      case MenuItem::Role::Cut: edit->Cut(); return true;
      case MenuItem::Role::Copy: edit->Copy(); return true;
      case MenuItem::Role::Paste: edit->Paste(); return true;
      case MenuItem::Role::Clear: edit->Clear(); return true;
      default: return false;
    }
  }
  switch (role) {
    case MenuItem::Role::Cut: field->cut(); return true;
    case MenuItem::Role::Copy: field->copy(); return true;
    case MenuItem::Role::Paste: field->paste(); return true;
    case MenuItem::Role::Clear:
      // Without a selection, del() would remove the character after the cursor.
      if (field->hasSelectedText()) field->del();
      return true;
    default: return false;
  }
}
