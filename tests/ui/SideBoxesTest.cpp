// The exclusive side boxes ("Fixed", and "Width"/"Height" of the landscape and of the portrait row),
// the fields that carry their text, and the two longest-side fields that mirror each other.
#include "SizeEditorFixture.h"

using namespace mainwintest;
using namespace sizeeditortest;

namespace {

// One exclusive pair: its mode, its two boxes and the field beside each.
struct Pair {
  const char* name;
  int mode;
  CheckBox* widthBox;
  TextField* widthField;
  CheckBox* heightBox;
  TextField* heightField;
};

struct PairState {
  bool widthOn, heightOn, widthShown, heightShown;
  bool operator==(const PairState&) const = default;
};

PairState StateOf(const Pair& p) {
  return {p.widthBox->Value(), p.heightBox->Value(), p.widthField->Visible(), p.heightField->Visible()};
}

std::ostream& operator<<(std::ostream& out, const PairState& s) {
  return out << "width " << (s.widthOn ? "on" : "off") << (s.widthShown ? " shown" : " hidden") << ", height "
             << (s.heightOn ? "on" : "off") << (s.heightShown ? " shown" : " hidden");
}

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
    PairState before;
    bool clickWidth;
    PairState after;
  };
  const PairState widthSide{true, false, true, false};
  const PairState heightSide{false, true, false, true};
  const PairState neither{false, false, true, true};
  const Case cases[] = {
      {widthSide, false, heightSide}, {widthSide, true, heightSide}, {heightSide, true, widthSide},
      {heightSide, false, widthSide}, {neither, true, widthSide},    {neither, false, heightSide},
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
      ASSERT_EQ(StateOf(pair), c.before);
      // The rows of the landscape and portrait box do not touch each other.
      const Pair& other = pairs[&pair == &pairs[1] ? 2 : 1];
      const PairState otherBefore = StateOf(other);
      Click(c.clickWidth ? pair.widthBox : pair.heightBox);
      EXPECT_EQ(StateOf(pair), c.after);
      EXPECT_EQ(StateOf(other), otherBefore);
    }
  }
}

TEST_F(SideBoxesTest, OffTheirModeTheBoxesChangeNothingButThemselves) {
  PrefWinClass& window = OpenNamingNoSide();
  window.ResizerMenu->SetListIndex(Free);
  Click(window.FixWCheckBox);
  Click(window.LPPhBox);
  EXPECT_TRUE(window.FixWCheckBox->Value());
  EXPECT_FALSE(window.FixHCheckBox->Value());
  EXPECT_TRUE(window.FixFotoHoeheFeld->Visible());
  EXPECT_FALSE(window.LPPwBox->Value());
  EXPECT_TRUE(window.LPPwFeld->Visible());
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
