// The preset drawer: "Preset Window" shows and closes it, a click on its background closes it, and
// it closes with the preferences window whichever way that closes; the main window's drawer never
// comes over it.
#include "support/EventWait.h"
#include "ui/main/FileSizeWin.h"
#include "ui/prefs/PrefWinFixture.h"
#include "ui/presets/PresetWin.h"

#include <QMouseEvent>

using namespace mainwintest;
using namespace prefwintest;

namespace {

class PrefWinDrawerTest : public PrefWinTest {
protected:
  PresetWinClass* Drawer() { return WindowInstance<PresetWinClass>::Existing(); }
  bool Shown() { return Drawer() && Drawer()->Visible(); }
};

void ClickOn(QWidget* widget) {
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(4, 4), widget->mapToGlobal(QPointF(4, 4)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
}

}  // namespace

TEST_F(PrefWinDrawerTest, TheButtonShowsAndClosesTheDrawer) {
  PrefWinClass& w = OpenFactory();
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(w.PMOpener->Value());
  w.PresetWinButton->Push();
  ASSERT_TRUE(Shown());
  EXPECT_TRUE(w.PMOpener->Value());
  EXPECT_EQ(Drawer()->Title(), "Preset Window");
  EXPECT_EQ(Drawer()->Width(), 600);
  EXPECT_EQ(Drawer()->Height(), 120);
  EXPECT_EQ(Drawer()->Frame(), Window::DrawerFrame);
  EXPECT_EQ(Drawer()->TopLevel()->parentWidget(), w.TopLevel());
  EXPECT_GE(Drawer()->Top(), w.Top() + w.Height());  // below the window
  w.PresetWinButton->Push();
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(w.PMOpener->Value());
}

TEST_F(PrefWinDrawerTest, AClickOnItsBackgroundClosesItAndOnePressShowsItAgain) {
  PrefWinClass& w = OpenFactory();
  w.PresetWinButton->Push();
  ASSERT_TRUE(Shown());
  ClickOn(Drawer()->Content());
  EXPECT_FALSE(Shown());
  EXPECT_FALSE(w.PMOpener->Value());
  w.PresetWinButton->Push();
  EXPECT_TRUE(Shown());
  EXPECT_TRUE(w.PMOpener->Value());
}

TEST_F(PrefWinDrawerTest, ItClosesWithTheWindowByEveryRoadAndANewWindowStartsWithoutIt) {
  PrefWinClass* w = &OpenFactory();
  for (const Road& road : ClosingRoads()) {
    SCOPED_TRACE(road.label);
    w->PresetWinButton->Push();
    ASSERT_TRUE(Shown());
    road.close(*w);
    EXPECT_EQ(OpenPrefs(), nullptr);
    EXPECT_EQ(Drawer(), nullptr);
    DeleteClosedWindows();
    Main().PrefButton->Push();
    w = OpenPrefs();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->PMOpener->Value());
    EXPECT_FALSE(Shown());
  }
}

// The drawer is part of the preferences window: wherever that moves, the drawer stays against its
// lower edge, and the window keeps the keyboard focus.
TEST_F(PrefWinDrawerTest, TheDrawerStaysWithTheWindowAsItMoves) {
  PrefWinClass& w = OpenFactory();
  w.PresetWinButton->Push();
  ASSERT_TRUE(Shown());
  const QPoint offset(Drawer()->Left() - w.Left(), Drawer()->Top() - w.Top());
  EXPECT_EQ(offset.x(), 0);
  EXPECT_GE(offset.y(), w.Height());
  w.SetFocus();
  for (const QPoint place : {QPoint(20, 30), QPoint(400, 260), QPoint(133, 77)}) {
    w.SetPlace(place.x(), place.y());
    testsupport::HandleWaitingEvents();
    EXPECT_EQ(QPoint(Drawer()->Left() - w.Left(), Drawer()->Top() - w.Top()), offset)
        << place.x() << "," << place.y();
    EXPECT_EQ(QApplication::activeWindow(), w.TopLevel());
  }
}

// Preferences minimised and restored: a window manager minimises and restores the main window with
// it, its window, and the results list with that. The main window's restore shows its list, but not
// while Preferences takes the input: mapped then, the window manager would stack it over the preset
// drawer (openbox). It comes once Preferences closes, whether it was shown before or not, and not
// in the minimised state the window manager left on it.
TEST_F(PrefWinDrawerTest, RestoredUnderPreferencesTheResultsListComesOnlyWithTheMainWindow) {
  for (const bool listShownBefore : {true, false}) {
    SCOPED_TRACE(listShownBefore ? "the list shown before" : "the list hidden before");
    MakeFirstRunFiles();
    MainWinClass& main = OpenMain();
    main.FileSizeOpener->SetValue(listShownBefore);
    main.PrefButton->Push();
    PrefWinClass& w = PrefWin();
    w.PresetWinButton->Push();
    ASSERT_TRUE(Shown());
    FileSizeWinClass& list = FileSizeWin();
    ASSERT_EQ(list.Visible(), listShownBefore);
    for (Window* window : std::initializer_list<Window*>{&list, &main, Drawer(), &w})
      if (window->Visible()) window->TopLevel()->setWindowState(Qt::WindowMinimized);
    for (Window* window : std::initializer_list<Window*>{&main, &w, Drawer()}) window->TopLevel()->showNormal();
    EXPECT_TRUE(main.FileSizeOpener->Value());
    EXPECT_FALSE(list.Visible());
    EXPECT_TRUE(Shown());
    w.CancelButton->Push();
    EXPECT_TRUE(list.Visible());
    EXPECT_FALSE(list.TopLevel()->windowState() & Qt::WindowMinimized);
    EXPECT_EQ(QPoint(list.Left(), list.Top()), QPoint(main.Left(), main.Top() + 220));
    Restart();
  }
}
