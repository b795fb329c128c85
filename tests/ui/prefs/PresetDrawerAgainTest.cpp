// The preset drawer after the preferences window closed with it open: the next window shows it
// again on the first press, whichever way the last one closed.
#include "ui/prefs/PrefWinFixture.h"
#include "ui/presets/PresetWin.h"

using namespace mainwintest;
using namespace prefwintest;

TEST_F(PrefWinTest, TheDrawerShowsAgainInTheNextWindowByEveryRoad) {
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
    PresetWinClass* drawer = WindowInstance<PresetWinClass>::Existing();
    ASSERT_NE(drawer, nullptr);
    EXPECT_TRUE(drawer->Visible());
    EXPECT_TRUE(drawer->TopLevel()->isVisible());
    EXPECT_EQ(drawer->TopLevel()->parentWidget(), w->TopLevel());
    w->PresetWinButton->Push();
  }
}
