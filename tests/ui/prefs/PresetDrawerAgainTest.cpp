// The preset drawer after it went without a press of "Preset Window": with the preferences window,
// by each road that closes it, or by its own close box. The next press shows it.
#include "ui/prefs/PrefWinFixture.h"
#include "ui/presets/PresetWin.h"

using namespace mainwintest;
using namespace prefwintest;

namespace {

bool DrawerShownWithin(PrefWinClass& prefs) {
  PresetWinClass* drawer = WindowInstance<PresetWinClass>::Existing();
  return drawer && drawer->Visible() && drawer->TopLevel()->isVisible() &&
         drawer->TopLevel()->parentWidget() == prefs.TopLevel();
}

}  // namespace

TEST_F(PrefWinTest, TheDrawerShowsOnTheNextPressAfterItsWindowClosedWithIt) {
  PrefWinClass* w = &OpenFactory();
  for (const Road& road : ClosingRoads()) {
    SCOPED_TRACE(road.label);
    w->PresetWinButton->Push();
    road.close(*w);
    DeleteClosedWindows();
    Main().PrefButton->Push();
    w = WindowInstance<PrefWinClass>::Existing();
    ASSERT_NE(w, nullptr);
    w->PresetWinButton->Push();
    EXPECT_TRUE(DrawerShownWithin(*w));
    w->PresetWinButton->Push();
    EXPECT_EQ(WindowInstance<PresetWinClass>::Existing(), nullptr);
  }
}

TEST_F(PrefWinTest, TheDrawerShowsOnTheNextPressAfterItsOwnCloseBox) {
  PrefWinClass& w = OpenFactory();
  w.PresetWinButton->Push();
  ASSERT_TRUE(DrawerShownWithin(w));
  PresetWin().TopLevel()->close();
  DeleteClosedWindows();
  EXPECT_EQ(WindowInstance<PresetWinClass>::Existing(), nullptr);
  w.PresetWinButton->Push();
  EXPECT_TRUE(DrawerShownWithin(w));
  EXPECT_TRUE(w.PMOpener->Value());
  w.PresetWinButton->Push();
  EXPECT_EQ(WindowInstance<PresetWinClass>::Existing(), nullptr);
  EXPECT_FALSE(w.PMOpener->Value());
}
