#include "doubles/DesktopRecorder.h"
#include "doubles/ScriptedDialogs.h"
#include "platform/gui/Keyboard.h"
#include "support/EventWait.h"
#include "support/TempDir.h"
#include "ui/main/FileSizeWin.h"
#include "ui/main/FinderRequests.h"
#include "ui/main/MainWinFixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

using testsupport::TempDir;

namespace {

// The results list below the real main window, opened as the program opens it.
class FileSizeWinTest : public mainwintest::MainWinTest {
protected:
  void SetUp() override {
    MainWinTest::SetUp();
    main = &OpenMain();
    main->SetPlace(100, 170);
  }

  ListBox& List() { return *FileSizeWin().ZielFileSizeListe; }
  QTreeWidget& Tree() { return *List().Tree(); }
  QPoint RowCentre(int row) { return Tree().visualRect(Tree().model()->index(row, 0)).center(); }

  void Press(QEvent::Type type, QPoint at, Qt::KeyboardModifiers modifiers) {
    QMouseEvent event(type, at, Tree().viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, modifiers);
    QApplication::sendEvent(Tree().viewport(), &event);
  }
  void Click(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Press(QEvent::MouseButtonPress, RowCentre(row), modifiers);
    Press(QEvent::MouseButtonRelease, RowCentre(row), modifiers);
  }
  void DoubleClick(int row) {
    Click(row);
    Press(QEvent::MouseButtonDblClick, RowCentre(row), Qt::NoModifier);
    Press(QEvent::MouseButtonRelease, RowCentre(row), Qt::NoModifier);
  }

  // Rows as the job leaves them: two written images around a skipped one.
  void AddJobRows() {
    FileSizeWin().ClearResults();
    FileSizeWin().AddResultRow("photo-001.jpg", "412 KB");
    FileSizeWin().AddResultRow("small.png", "Not resized. (Under Limit)");
    FileSizeWin().AddResultRow("photo-002.jpg", "1.2 MB");
  }

  MainWinClass* main = nullptr;
};

}  // namespace

TEST_F(FileSizeWinTest, TheJobsRowsAppearCentredInOrderAndTheWindowShowsOnlyThroughTheTriangle) {
  AddJobRows();
  ListBox& list = List();
  EXPECT_FALSE(FileSizeWin().Visible());  // the job never shows the list
  EXPECT_EQ(main->Height(), 219);         // making the list shortens the main window by a pixel
  EXPECT_EQ(Tree().headerItem()->text(0), "Output Photo Name");
  EXPECT_EQ(Tree().headerItem()->text(1), "File Size");
  EXPECT_EQ(Tree().columnWidth(0), 280);
  ASSERT_EQ(list.ListCount(), 3);
  const QStringList expected[] = {{"photo-001.jpg", "412 KB"},
                                  {"small.png", "Not resized. (Under Limit)"},
                                  {"photo-002.jpg", "1.2 MB"}};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 2; ++column) {
      EXPECT_EQ(list.Cell(row, column), expected[row][column]);
      EXPECT_EQ(Tree().topLevelItem(row)->textAlignment(column), int(Qt::AlignHCenter | Qt::AlignVCenter));
    }
  }
  EXPECT_EQ(list.ListIndex(), -1);

  main->FileSizeOpener->SetValue(true);
  EXPECT_TRUE(FileSizeWin().Visible());
  EXPECT_GE(FileSizeWin().Top(), main->Top() + main->Height());  // below the main window
  main->FileSizeOpener->SetValue(false);
  EXPECT_FALSE(FileSizeWin().Visible());

  FileSizeWin().ClearResults();  // the next job starts on an empty list
  EXPECT_EQ(list.ListCount(), 0);
  EXPECT_EQ(main->Height(), 219);  // once per window made, not per use
}

TEST_F(FileSizeWinTest, OddRowsAreLightGreenAndEvenRowsWhiteInBothColumns) {
  for (int i = 0; i < 5; ++i) FileSizeWin().AddResultRow(QString("img%1.jpg").arg(i), "10 KB");
  main->FileSizeOpener->SetValue(true);
  List().SetBounds(80, 18, 420, 140);  // all five rows in view for the picture
  const QImage shot = Tree().viewport()->grab().toImage();
  for (int row = 0; row < 5; ++row) {
    for (int column = 0; column < 2; ++column) {
      const QRect cell = Tree().visualRect(Tree().model()->index(row, column));
      const QColor colour = shot.pixelColor(cell.left() + 3, cell.center().y());
      EXPECT_EQ(colour, row % 2 == 0 ? QColor(255, 255, 255) : QColor(210, 240, 210))
          << "row " << row << " column " << column;
    }
  }
}

// The job adds a row and scrolls down by one for each image, while the list is shown or hidden;
// the view lays out new rows at the event loop's next turn, after one row or after several.
TEST_F(FileSizeWinTest, TheNewestRowIsInSightWhole) {
  constexpr int kRows = 12;  // four fit
  for (const bool shown : {true, false}) {
    for (const int rowsPerTurn : {1, 3}) {
      SCOPED_TRACE(testing::Message() << (shown ? "shown" : "hidden") << ", " << rowsPerTurn << " rows a turn");
      main->FileSizeOpener->SetValue(shown);
      FileSizeWin().ClearResults();
      for (int row = 0; row < kRows; ++row) {
        FileSizeWin().AddResultRow(QString("photo-%1.jpg").arg(row), "10 KB");
        if ((row + 1) % rowsPerTurn == 0) testsupport::HandleWaitingEvents();
      }
      main->FileSizeOpener->SetValue(true);
      testsupport::HandleWaitingEvents();
      const QRect newest = Tree().visualItemRect(Tree().topLevelItem(kRows - 1));
      EXPECT_TRUE(newest.top() >= 0 && newest.bottom() < Tree().viewport()->height())
          << "row at " << newest.top() << " to " << newest.bottom() << ", view " << Tree().viewport()->height();
      EXPECT_EQ(List().ScrollPosition(), Tree().verticalScrollBar()->maximum());
    }
  }
}

TEST_F(FileSizeWinTest, ADoubleClickOpensTheFileTheRowNamesInTheTargetFolder) {
  TempDir dir;
  AddJobRows();
  main->FileSizeOpener->SetValue(true);
  RecordingDesktop desktop;
  const struct {
    QString folder;
    int row;
    QString opened;
  } cases[] = {
      {dir.qpath(), 0, dir.qpath() + "/photo-001.jpg"},        // a folder path as the job stores it
      {dir.qpath() + "/", 2, dir.qpath() + "/photo-002.jpg"},  // one that ends in the separator
      {dir.qpath(), 1, dir.qpath() + "/small.png"},            // a skipped image's source name
  };
  for (const auto& c : cases) {
    main->DefaultTargetFolder = c.folder;
    DoubleClick(c.row);
    EXPECT_EQ(List().ListIndex(), c.row);
  }
  EXPECT_EQ(desktop.Targets("open"),
            (QStringList{cases[0].opened, cases[1].opened, cases[2].opened}));
  EXPECT_EQ(desktop.Requests().size(), 3u);
}

TEST_F(FileSizeWinTest, ADoubleClickWithNoRowSelectedDoesNothing) {
  AddJobRows();
  main->DefaultTargetFolder = "/tmp";
  RecordingDesktop desktop;
  ScriptedDialogs dialogs;  // no message expected
  ASSERT_EQ(List().ListIndex(), -1);
  FileSizeWin().ZielFileSizeListe_DoubleClick();
  FileSizeWin().ClearResults();
  FileSizeWin().ZielFileSizeListe_DoubleClick();  // an empty list too
  EXPECT_TRUE(desktop.Requests().empty());
  EXPECT_TRUE(dialogs.Log().empty());
}

TEST_F(FileSizeWinTest, AFileThatCannotBeOpenedIsReportedWithItsPath) {
  AddJobRows();
  main->DefaultTargetFolder = "";  // no folder: the joined name is no absolute path
  RecordingDesktop desktop;
  desktop.Refuse(true);
  ScriptedDialogs dialogs;
  dialogs.Press("OK", "Can't open file/folder 'photo-001.jpg': it is not there");
  List().SetListIndex(0);
  FileSizeWin().ZielFileSizeListe_DoubleClick();
  main->DefaultTargetFolder = "/gone";
  dialogs.Press("OK");
  FileSizeWin().ZielFileSizeListe_DoubleClick();
  EXPECT_EQ(dialogs.Messages().value(1),
            "Can't open file/folder '/gone/photo-001.jpg': it is not there, or the desktop's file opener could "
            "not be started.");
  EXPECT_EQ(desktop.Targets("open"), QStringList{"/gone/photo-001.jpg"});
  EXPECT_EQ(List().ListIndex(), 0);  // the list stays as it was
  EXPECT_EQ(List().ListCount(), 3);
}

TEST_F(FileSizeWinTest, CommandClickOpensAnExistingTargetFolderAndSelectsTheRow) {
  TempDir dir;
  AddJobRows();
  main->FileSizeOpener->SetValue(true);
  RecordingDesktop desktop;
  main->DefaultTargetFolder = dir.qpath();
  Click(1);  // a plain click only selects
  EXPECT_EQ(List().ListIndex(), 1);
  EXPECT_TRUE(desktop.Requests().empty());
  Click(2, Qt::ControlModifier);
  EXPECT_EQ(List().ListIndex(), 2);
  EXPECT_EQ(desktop.Targets("open"), QStringList{dir.qpath()});
  for (const QString& folder : {dir.qpath() + "/gone", QString(), QString("two\nlines")}) {
    main->DefaultTargetFolder = folder;  // missing, empty, or the notice in place of a missing folder
    Click(0, Qt::ControlModifier);
    EXPECT_EQ(List().ListIndex(), 0);
  }
  EXPECT_EQ(desktop.Requests().size(), 1u);
}

TEST_F(FileSizeWinTest, AFolderThatCannotBeOpenedIsReported) {
  TempDir dir;
  AddJobRows();
  main->DefaultTargetFolder = dir.qpath();
  RecordingDesktop desktop;
  desktop.Refuse(true);
  ScriptedDialogs dialogs;
  dialogs.Press("OK");
  EventModifiersScope command(Qt::ControlModifier);
  FileSizeWin().ZielFileSizeListe_CellClick(0, 1, 3, 3);
  EXPECT_EQ(List().ListIndex(), 0);
  EXPECT_EQ(dialogs.Messages(),
            QStringList{"Can't open folder '" + dir.qpath() +
                        "': it is not there, or the desktop's file opener could not be started."});
}

TEST_F(FileSizeWinTest, AClickOutsideTheListHidesTheWindowAndClosesTheTriangle) {
  AddJobRows();
  main->FileSizeOpener->SetValue(true);
  ASSERT_TRUE(FileSizeWin().Visible());
  QWidget* content = FileSizeWin().Content();
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 50), content->mapToGlobal(QPointF(20, 50)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(content, &press);
  EXPECT_FALSE(FileSizeWin().Visible());
  EXPECT_FALSE(main->FileSizeOpener->Value());
  main->FileSizeOpener->SetValue(true);  // opening again shows the same rows
  EXPECT_TRUE(FileSizeWin().Visible());
  EXPECT_EQ(List().ListCount(), 3);
}

TEST_F(FileSizeWinTest, TheListFollowsTheMainWindowMovedMinimisedAndRestored) {
  AddJobRows();
  // Moved while closed: stays hidden.
  main->Event_Moved();
  EXPECT_FALSE(FileSizeWin().Visible());
  // Opened, and moved while open: docked below the main window at its left edge, 578 x 100.
  auto docked = [&] {
    return FileSizeWin().Visible() && FileSizeWin().Left() == main->Left() &&
           FileSizeWin().Top() == main->Top() + 220 && FileSizeWin().Width() == 578 &&
           FileSizeWin().Height() == 100;
  };
  main->FileSizeOpener->SetValue(true);
  EXPECT_TRUE(docked());
  for (const QPoint place : {QPoint(140, 200), QPoint(333, 251)}) {
    main->SetPlace(place.x(), place.y());
    main->Event_Moved();
    EXPECT_TRUE(docked()) << place.x() << "," << place.y() << ": " << FileSizeWin().Left() << ","
                          << FileSizeWin().Top() << " " << FileSizeWin().Width();
  }
  EXPECT_TRUE(main->FileSizeOpener->Value());
  // Minimised: hidden, triangle closed; restored: shown and open again, also when it was hidden.
  for (bool openBefore : {true, false}) {
    main->FileSizeOpener->SetValue(openBefore);
    main->Event_Minimize();
    EXPECT_FALSE(FileSizeWin().Visible());
    EXPECT_FALSE(main->FileSizeOpener->Value());
    main->Event_Restore();
    EXPECT_TRUE(docked());
    EXPECT_TRUE(main->FileSizeOpener->Value());
  }
  // A restore with the triangle still open shows the list all the same.
  FileSizeWin().Hide();
  main->Event_Restore();
  EXPECT_TRUE(FileSizeWin().Visible());
}

// The main window moved as a person moves it (the platform reports the move), and minimised and
// restored: the list stays docked below it, and the main window keeps the keyboard focus. (The
// offscreen platform activates every window it shows, as no window manager does with one that
// asks not to be, so after the restore, which shows the list again, the list's wish is checked.)
TEST_F(FileSizeWinTest, TheListStaysDockedAndTheMainWindowKeepsTheFocus) {
  const auto settle = [] { testsupport::HandleWaitingEvents(); };
  main->FileSizeOpener->SetValue(true);
  main->SetFocus();
  settle();
  ASSERT_EQ(QApplication::activeWindow(), main->TopLevel());
  const auto expectDocked = [&](const char* what) {
    EXPECT_TRUE(FileSizeWin().Visible()) << what;
    EXPECT_EQ(QPoint(FileSizeWin().Left(), FileSizeWin().Top()), QPoint(main->Left(), main->Top() + 220)) << what;
  };
  for (const QPoint place : {QPoint(260, 90), QPoint(31, 402)}) {
    main->SetPlace(place.x(), place.y());
    settle();
    expectDocked("moved");
    EXPECT_EQ(QApplication::activeWindow(), main->TopLevel());
  }
  main->TopLevel()->showMinimized();
  settle();
  EXPECT_FALSE(main->FileSizeOpener->Value());
  main->TopLevel()->showNormal();
  settle();
  expectDocked("restored");
  EXPECT_TRUE(main->FileSizeOpener->Value());
  EXPECT_TRUE(FileSizeWin().TopLevel()->testAttribute(Qt::WA_ShowWithoutActivating));
}

// (Its keys are the main window's: tests/ui/WindowKeysTest.cpp.)
TEST_F(FileSizeWinTest, TheListClosesWithTheMainWindow) {
  AddJobRows();
  main->FileSizeOpener->SetValue(true);
  main->Close();
  EXPECT_EQ(WindowInstance<FileSizeWinClass>::Existing(), nullptr);
}

TEST(FinderRequests, AWrittenFileIsUpdatedSilentlyAndAFailureNamesItsPath) {
  RecordingDesktop desktop;
  ScriptedDialogs dialogs;
  FinderUpdateRequest(FolderItem("/tmp/out/a.jpg"));
  EXPECT_EQ(desktop.Targets("update"), QStringList{"/tmp/out/a.jpg"});
  EXPECT_TRUE(dialogs.Log().empty());
  desktop.Refuse(true);
  dialogs.Press("OK");
  FinderUpdateRequest(FolderItem("/tmp/out/b.jpg"));
  EXPECT_EQ(dialogs.Messages(), QStringList{"Error updating /tmp/out/b.jpg"});
  EXPECT_THROW(FinderUpdateRequest(FolderItem()), NilObjectException);
}

TEST(FinderRequests, TheQtDesktopTakesEveryUpdateSoNoUpdateMessageEverAppears) {
  ScriptedDialogs dialogs;  // any message would fail this test
  FinderUpdateRequest(FolderItem("/no/such/folder/a.jpg"));
  EXPECT_TRUE(dialogs.Log().empty());
}
