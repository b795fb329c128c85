// The exclusive side boxes ("Fixed", and "Width"/"Height" of the landscape and of the portrait row),
// the fields that carry their text, and the two longest-side fields that mirror each other.
#include "ui/prefs/SizeEditorFixture.h"

using namespace mainwintest;
using namespace sizeeditortest;

namespace {

// One exclusive pair: its mode and what it shows.
struct Pair {
  const char* name;
  int mode;
  CheckBox* widthBox;
  TextField* widthField;
  CheckBox* heightBox;
  TextField* heightField;
  SideState State() const { return SideOf(widthBox, widthField, heightBox, heightField); }
};

class SideBoxesTest : public SizeEditorTest {
protected:
  // The window with settings that name no side, so that a switch turns on no box by itself.
  PrefWinClass& OpenNamingNoSide() {
    MainWinClass& main = OpenMain();
    main.WHFix = "";
    main.LPL = "";
    main.LPP = "";
    return PrefWin();
  }
};

}  // namespace

TEST_F(SideBoxesTest, AClickAlwaysMovesTheSideAndNeverLeavesBothBoxesOff) {
  PrefWinClass& window = OpenNamingNoSide();
  const Pair pairs[] = {
      {"fixed", Fixed, window.FixWCheckBox, window.FixFotoBreiteFeld, window.FixHCheckBox, window.FixFotoHoeheFeld},
      {"landscape", LandPort, window.LPLwBox, window.LPLwFeld, window.LPLhBox, window.LPLhFeld},
      {"portrait", LandPort, window.LPPwBox, window.LPPwFeld, window.LPPhBox, window.LPPhFeld},
  };
  struct Case {
    SideState before;
    bool clickWidth;
    SideState after;
  };
  const Case cases[] = {
      {kWidthSide, false, kHeightSide}, {kWidthSide, true, kHeightSide}, {kHeightSide, true, kWidthSide},
      {kHeightSide, false, kWidthSide}, {kNeitherSide, true, kWidthSide}, {kNeitherSide, false, kHeightSide},
  };
  for (const Pair& pair : pairs) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << pair.name << ": " << c.before << ", click "
                                        << (c.clickWidth ? "width" : "height"));
      // Set the state up away from the pair's mode, where its handlers do nothing.
      window.ResizerMenu->SetListIndex(Percentage);
      pair.widthBox->SetValue(c.before.widthOn);
      pair.heightBox->SetValue(c.before.heightOn);
      pair.widthField->SetVisible(c.before.widthShown);
      pair.heightField->SetVisible(c.before.heightShown);
      window.ResizerMenu->SetListIndex(pair.mode);
      ASSERT_EQ(pair.State(), c.before);
      // The rows of the landscape and portrait box do not touch each other.
      const Pair& other = pairs[&pair == &pairs[1] ? 2 : 1];
      const SideState otherBefore = other.State();
      Click(c.clickWidth ? pair.widthBox : pair.heightBox);
      EXPECT_EQ(pair.State(), c.after);
      EXPECT_EQ(other.State(), otherBefore);
    }
  }
}

TEST_F(SideBoxesTest, OffTheirModeTheBoxesChangeNothingButThemselves) {
  PrefWinClass& window = OpenNamingNoSide();
  window.ResizerMenu->SetListIndex(Free);
  Click(window.FixWCheckBox);
  Click(window.LPPhBox);
  EXPECT_EQ(FixedSide(window), (SideState{true, false, true, true}));
  EXPECT_EQ(PortraitSide(window), (SideState{false, true, true, true}));
}

TEST_F(SideBoxesTest, OnlyTheFieldsOfTheShownModeCarryTheirTextHiddenOnesKeepTheirs) {
  PrefWinClass& window = Open();
  MainWin().WHFix = "W";
  window.ResizerMenu->SetListIndex(Fixed);
  window.FixFotoHoeheFeld->SetText("333");
  Type(window.FixFotoBreiteFeld, "900");
  Leave(window.FixFotoBreiteFeld);
  EXPECT_EQ(window.TempFotoBreite, "900");
  EXPECT_EQ(window.FixFotoHoeheFeld->Text(), "333");  // not coupled
  Click(window.FixHCheckBox);
  EXPECT_EQ(window.FixFotoHoeheFeld->Text(), "333");  // the hidden field kept its text
  // An emptied free-size field carries the empty text, not "0".
  window.ResizerMenu->SetListIndex(Free);
  window.FreeFotoHoeheFeld->SetText("");
  EXPECT_EQ(window.TempFotoHoehe, "");
  // A landscape side changed after typing shows the other field's own text.
  MainWin().LPL = "W";
  window.ResizerMenu->SetListIndex(Percentage);
  window.LPLwFeld->SetText("800");
  window.LPLhFeld->SetText("800");
  window.ResizerMenu->SetListIndex(LandPort);
  Type(window.LPLwFeld, "1024");
  Leave(window.LPLwFeld);
  Click(window.LPLhBox);
  EXPECT_TRUE(window.LPLhFeld->Visible());
  EXPECT_EQ(window.LPLhFeld->Text(), "800");
  EXPECT_EQ(window.TempFotoBreite, "1024");
}

TEST_F(SideBoxesTest, TheLongestSideFieldsMirrorEachOtherWhileTyped) {
  PrefWinClass& window = Open();
  window.ResizerMenu->SetListIndex(Longest);
  Focus(window.LongFotoBreiteFeld);
  for (const char* typed : {"1", "12", "120", ""}) {
    window.LongFotoBreiteFeld->SetText(typed);
    EXPECT_EQ(window.LongFotoHoeheFeld->Text(), typed);
  }
  Leave(window.LongFotoBreiteFeld);
  Type(window.LongFotoHoeheFeld, "640");
  EXPECT_EQ(window.LongFotoBreiteFeld->Text(), "640");
  Leave(window.LongFotoHoeheFeld);
  // Text set without the focus is not mirrored.
  window.LongFotoBreiteFeld->SetText("5");
  EXPECT_EQ(window.LongFotoHoeheFeld->Text(), "640");
  // The longest side is no carried size.
  window.TempFotoBreite = "t";
  Type(window.LongFotoBreiteFeld, "77");
  EXPECT_EQ(window.TempFotoBreite, "t");
}
