// The menu bar's enabled states after a menu has been open, and the Edit menu's commands on the
// focused text field.
#include "app/PelbrixMenu.h"
#include "platform/gui/GuiTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

namespace {

class FieldWindow : public guitest::FormWindow {
public:
  FieldWindow() : FormWindow({FormRow(ControlKind::TextField, "Field").At(10, 10, 200, 22).TabStop()}, true) {}
  void Layout() override {
    FormWindow::Layout();
    SetMenuBar(&Menu());
  }
};

QAction* ActionOf(QMenuBar* bar, const QString& text) {
  for (QMenu* menu : bar->findChildren<QMenu*>())
    for (QAction* action : menu->actions())
      if (action->text() == text) return action;
  return nullptr;
}

void OpenAndCloseEveryMenu(QMenuBar* bar) {
  for (QMenu* menu : bar->findChildren<QMenu*>()) {
    menu->popup(QPoint(0, 0));
    QCoreApplication::processEvents();
    menu->hide();
    QCoreApplication::processEvents();
  }
}

}  // namespace

TEST(EditMenu, ClearStaysDisabledAfterAnyMenuWasOpenAndEveryItemShowsItsOwnState) {
  auto window = guitest::Open<FieldWindow>();
  auto* bar = window->TopLevel()->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  OpenAndCloseEveryMenu(bar);
  QAction* clear = ActionOf(bar, "&Clear");
  ASSERT_NE(clear, nullptr);
  EXPECT_FALSE(clear->isEnabled());
  EXPECT_FALSE(Menu().Find("EditClear")->Enabled());
  EXPECT_FALSE(Menu().Choose("EditClear"));
  // Items with a shortcut stay live while the menus are closed: the shortcut is checked when used.
  EXPECT_TRUE(ActionOf(bar, "Resize")->isEnabled());
}

TEST(EditMenu, CutCopyPasteAndClearActOnTheFocusedField) {
  auto window = guitest::Open<FieldWindow>();
  window->TopLevel()->activateWindow();
  auto* field = window->Get<TextField>("Field");
  field->SetFocus();
  QCoreApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), field->Widget());
  auto* edit = qobject_cast<QLineEdit*>(field->Widget());

  QApplication::clipboard()->setText("640");
  EXPECT_TRUE(Menu().Choose("EditPaste"));
  EXPECT_EQ(field->Text(), "640");

  edit->selectAll();
  EXPECT_TRUE(Menu().Choose("EditCopy"));
  EXPECT_TRUE(Menu().Choose("EditCut"));
  EXPECT_EQ(field->Text(), "");
  EXPECT_EQ(QApplication::clipboard()->text(), "640");

  field->SetText("1024");
  EXPECT_FALSE(Menu().Choose("EditClear"));  // nothing selected
  edit->setSelection(0, 2);
  EXPECT_TRUE(Menu().Choose("EditClear"));
  EXPECT_EQ(field->Text(), "24");
}
