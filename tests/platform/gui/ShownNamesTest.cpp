// Names that are not UTF-8 in the controls and messages: shown with U+FFFD for each byte kept,
// given back by the controls as they were set, so that what is opened from them is the file.
#include "GuiTestSupport.h"
#include "doubles/ScriptedDialogs.h"
#include "platform/files/NativePath.h"
#include "platform/gui/Dialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QTreeWidget>
#include <gtest/gtest.h>

using nativepath::FromNative;

TEST(ShownNames, ControlsShowTextAndGiveBackWhatTheyWereGiven) {
  auto window = guitest::Open(std::vector<FormRow>{
      FormRow(ControlKind::Label, "Name").At(10, 10, 200, 18),
      FormRow(ControlKind::ListBox, "List").At(10, 40, 300, 80).Columns(2, "200"),
      FormRow(ControlKind::PopupMenu, "Popup").At(10, 130, 200, 20),
  });
  const QString latin1 = FromNative("caf\xe9.jpg");
  const QString shown = QStringLiteral("caf\uFFFD.jpg");

  auto* name = window->Get<Label>("Name");
  name->SetText(latin1);
  EXPECT_EQ(qobject_cast<QLabel*>(name->Widget())->text(), shown);
  EXPECT_EQ(name->Text(), latin1);

  auto* list = window->Get<ListBox>("List");
  list->AddRow({"ok.jpg", latin1});
  list->InsertRow(0, latin1);
  list->SetCell(1, 0, FromNative("\xff\xfe.jpg"));
  const QTreeWidgetItem* first = list->Tree()->topLevelItem(0);
  const QTreeWidgetItem* second = list->Tree()->topLevelItem(1);
  EXPECT_EQ(first->text(0), shown);
  EXPECT_EQ(second->text(0), QStringLiteral("\uFFFD\uFFFD.jpg"));
  EXPECT_EQ(second->text(1), shown);
  EXPECT_EQ(list->Cell(0, 0), latin1);
  EXPECT_EQ(nativepath::ToNative(list->Cell(1, 0)), "\xff\xfe.jpg");
  EXPECT_EQ(list->Cell(1, 1), latin1);
  list->SetCell(1, 1, "plain.jpg");  // a kept text set over by plain text is gone
  EXPECT_EQ(list->Cell(1, 1), "plain.jpg");

  auto* popup = window->Get<PopupMenu>("Popup");
  popup->AddRow("Default Set");
  popup->InsertRow(0, latin1);
  auto* combo = qobject_cast<QComboBox*>(popup->Widget());
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->itemText(0), shown);
  EXPECT_EQ(popup->List(0), latin1);
  popup->SetListIndex(0);
  EXPECT_EQ(popup->Text(), latin1);
  EXPECT_EQ(popup->List(1), "Default Set");
}

TEST(ShownNames, MessagesShowText) {
  ScriptedDialogs dialogs;
  dialogs.Press("OK");
  MsgBox("The image \"" + FromNative("/tmp/caf\xe9.jpg") + "\" cannot be read.");
  ASSERT_EQ(dialogs.Messages().size(), 1);
  EXPECT_EQ(dialogs.Messages()[0], QStringLiteral("The image \"/tmp/caf\uFFFD.jpg\" cannot be read."));
}
