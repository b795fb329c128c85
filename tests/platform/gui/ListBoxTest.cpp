/*
 * Drives a ListBox through its own calls and through Qt events sent to the tree widget behind it.
 * The first test fills rows, grabs the window to make the paint hook run, and sends a click to see
 * hook and selection work together. The second compares the row that RowForKey foretells with the
 * row the list really selects for the same key. Both windows are opened visible.
 */
#include "GuiTestSupport.h"
#include "platform/gui/Keyboard.h"
#include "platform/picture/Graphics.h"
#include "platform/text/Text.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeWidget>
#include <gtest/gtest.h>

TEST(ListBox, RowsCellsSelectionPaintingAndClicks) {
  auto window = guitest::Open(std::vector<FormRow>{FormRow(ControlKind::ListBox, "List")
                                                       .At(80, 18, 420, 80)
                                                       .Columns(2, "280")
                                                       .Headings({"Output Photo Name", "File Size"})},
                              true);
  auto* list = window->Get<ListBox>("List");
  for (int i = 0; i < 5; ++i) {
    list->AddRow(QString("img%1.jpg").arg(i));
    // LastIndex is the row just added, so the cell text lands in the new row.
    list->SetCell(list->LastIndex(), 1, QString("%1 KB").arg(i));
    list->SetCellAlignment(list->LastIndex(), 0, 2);
  }
  EXPECT_EQ(list->ListCount(), 5);
  // Adding rows selects nothing.
  EXPECT_EQ(list->ListIndex(), -1);
  EXPECT_EQ(list->Cell(3, 1), "3 KB");
  EXPECT_EQ(list->Tree()->columnWidth(0), 280);
  // Five rows are numbered 0 to 4, so 5 is the first row out of range.
  EXPECT_THROW(list->Cell(5, 0), OutOfBoundsException);

  std::map<int, int> paintedRows;
  list->CellBackgroundPaint = [&](Graphics& g, int row, int column) {
    g.ForeColor = row % 2 == 0 ? RGB(255, 255, 255) : RGB(210, 240, 210);
    g.FillRect(0, 0, g.Width(), g.Height());
    // Counted by row, so a row whose two cells are both painted still makes one entry in the map.
    ++paintedRows[row];
    return false;
  };
  // grab renders at once, so the hook has run for the rows in view by the time it returns.
  const QImage shot = window->TopLevel()->grab().toImage();
  EXPECT_GE(paintedRows.size(), 4u);  // the rows in view
  const QRect second = list->Tree()->visualRect(list->Tree()->model()->index(1, 1));
  // visualRect answers in viewport coordinates, while the picture is of the whole window.
  const QPoint inSecond = list->Tree()->viewport()->mapTo(window->TopLevel(), second.center() + QPoint(0, 0));
  // Row 1 is odd and so gets the green tint. The pixel is taken 4 short of the cell's right edge
  // instead of at its centre, where text could cover the tint.
  const QColor tint = shot.pixelColor(inSecond.x() + second.width() / 2 - 4, inSecond.y());
  EXPECT_EQ(tint, QColor(210, 240, 210));

  bool command = false;
  int clickedRow = -1;
  list->CellClick = [&](int row, int column, int x, int y) {
    clickedRow = row;
    // The key state is read inside the hook, while the click that carries the Control modifier is
    // being handled.
    command = Keyboard::CommandKey();
    return false;
  };
  const QRect third = list->Tree()->visualRect(list->Tree()->model()->index(2, 0));
  QMouseEvent press(QEvent::MouseButtonPress, third.center(), list->Tree()->viewport()->mapToGlobal(third.center()),
                    Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
  // Item views take their mouse events at the viewport, not at the tree widget itself.
  QApplication::sendEvent(list->Tree()->viewport(), &press);
  EXPECT_EQ(clickedRow, 2);
  EXPECT_TRUE(command);
  EXPECT_EQ(list->ListIndex(), 2);  // False lets the list select the row
  EXPECT_EQ(list->Text(), "img2.jpg");
  list->DeleteAllRows();
  EXPECT_EQ(list->ListIndex(), -1);
  EXPECT_EQ(list->LastIndex(), -1);
}

// The row RowForKey names is where the list's own handling of the key takes the selection (the
// preset list loads that row before it selects it), from any row and from none; End with none
// selected goes to the last row, not the first.
TEST(ListBox, RowForKeyIsWhereTheListsOwnKeysGo) {
  auto window = guitest::Open(std::vector<FormRow>{FormRow(ControlKind::ListBox, "List").At(10, 10, 200, 80)}, true);
  auto* list = window->Get<ListBox>("List");
  // With no rows even End has nowhere to go.
  EXPECT_EQ(list->RowForKey(Chr(4)), -1);
  for (int i = 0; i < 20; ++i) list->AddRow(QString("row %1").arg(i));
  // Keys that don't move the selection, here a letter and Return, name no row.
  EXPECT_EQ(list->RowForKey(QStringLiteral("a")), -1);
  EXPECT_EQ(list->RowForKey(Chr(13)), -1);
  const std::pair<Qt::Key, QString> keys[] = {{Qt::Key_Up, Chr(30)},   {Qt::Key_Down, Chr(31)},
                                              {Qt::Key_Home, Chr(1)},   {Qt::Key_End, Chr(4)},
                                              {Qt::Key_PageUp, Chr(11)}, {Qt::Key_PageDown, Chr(12)}};
  // No selection, the first row, one in the middle and the last: the ends show that Up from 0 and
  // Down from 19 agree as well.
  for (const int start : {-1, 0, 7, 19}) {
    for (const auto& [qtKey, text] : keys) {
      list->SetListIndex(start);
      // Asked before the key is sent, since the answer depends on the current selection and the
      // key changes it.
      const int named = list->RowForKey(text);
      QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier);
      QApplication::sendEvent(list->Tree(), &press);
      EXPECT_EQ(list->ListIndex(), named) << "from " << start << ", key " << int(text[0].unicode());
    }
  }
  list->SetListIndex(-1);
  // The loop only shows that both sides agree; this pins the row itself, the last of 20.
  EXPECT_EQ(list->RowForKey(Chr(4)), 19);
}
