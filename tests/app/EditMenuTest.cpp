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
#include <QTest>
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

// The window's field, given the keyboard focus.
TextField* FocusField(FieldWindow& window) {
  window.TopLevel()->activateWindow();
  auto* field = window.Get<TextField>("Field");
  field->SetFocus();
  QCoreApplication::processEvents();
  return field;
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
  TextField* field = FocusField(*window);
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

// The bar takes the keyboard as one open menu gives way to another and gives it back as the first
// closes: the items of the next are judged on the field that had the focus.
TEST(EditMenu, EditReachedFromFileShowsTheFocusedFieldsState) {
  auto window = guitest::Open<FieldWindow>();
  TextField* field = FocusField(*window);
  ASSERT_EQ(QApplication::focusWidget(), field->Widget());
  field->SetText("1024");
  qobject_cast<QLineEdit*>(field->Widget())->setSelection(0, 2);
  QWindow* typed = window->TopLevel()->windowHandle();
  QTest::keyClick(typed, Qt::Key_F, Qt::AltModifier);
  QTest::keyClick(typed, Qt::Key_Right);
  auto* edit = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(edit, nullptr);
  ASSERT_EQ(edit->title(), "Edit");
  EXPECT_TRUE(ActionOf(window->TopLevel()->findChild<QMenuBar*>(), "&Clear")->isEnabled());
  QTest::keyClick(typed, Qt::Key_Escape);
  EXPECT_EQ(QApplication::focusWidget(), field->Widget());
  EXPECT_EQ(field->Text(), "1024");
}
