// The ratio 4:3 fields that follow each other while typed, and the two common-size menus: what
// their rows write, what their opening selects, how they follow the fields, and their catch rule.
#include "ui/prefs/SizeEditorFixture.h"

using namespace mainwintest;
using namespace sizeeditortest;

namespace {

class RatioAndCommonSizeTest : public SizeEditorTest {
protected:
  // The ratio 4:3 mode shown, both fields empty, no focus flag raised.
  PrefWinClass& OpenRatio() {
    PrefWinClass& window = Open();
    window.ResizerMenu->SetListIndex(Ratio);
    Clear(window);
    return window;
  }

  static void Clear(PrefWinClass& window) {
    window.TempStatusW = window.TempStatusH = false;
    window.FotoBreiteFeld->SetText("");
    window.FotoHoeheFeld->SetText("");
  }
};

struct TypedCase {
  bool intoWidth;
  const char* typed;
  const char* other;  // the other field afterwards
  int menuRow;
};

}  // namespace

TEST_F(RatioAndCommonSizeTest, TypingIntoAFieldWithTheFocusSetsTheOtherAt4To3) {
  PrefWinClass& window = OpenRatio();
  const TypedCase cases[] = {
      {true, "640", "480", 11},    {true, "1500", "1125", 0}, {true, "1001", "750.75", 0},
      {true, "", "0", 0},          {true, "0640", "480", 0},  {true, "100", "75", 1},
      {false, "480", "640", 11},   {false, "1124", "1498.6666666666667", 0},
      {false, "1350", "1800", 28},
  };
  for (const TypedCase& c : cases) {
    SCOPED_TRACE(std::string(c.intoWidth ? "width " : "height ") + c.typed);
    Clear(window);
    TextField* field = c.intoWidth ? window.FotoBreiteFeld : window.FotoHoeheFeld;
    TextField* other = c.intoWidth ? window.FotoHoeheFeld : window.FotoBreiteFeld;
    Type(field, c.typed);
    EXPECT_EQ(field->Text(), c.typed);
    EXPECT_EQ(other->Text(), c.other);
    EXPECT_EQ(window.ResMenu->ListIndex(), c.menuRow);
    // Both texts are carried to the next mode as they stand.
    EXPECT_EQ(window.TempFotoBreite, window.FotoBreiteFeld->Text());
    EXPECT_EQ(window.TempFotoHoehe, window.FotoHoeheFeld->Text());
    EXPECT_FALSE(window.TempStatusRM);
    Leave(field);
  }
}

TEST_F(RatioAndCommonSizeTest, TextWrittenWithoutTheFocusChangesOnlyItsField) {
  PrefWinClass& window = OpenRatio();
  window.FotoHoeheFeld->SetText("123");
  window.FotoBreiteFeld->SetText("640");
  EXPECT_EQ(window.FotoHoeheFeld->Text(), "123");
  EXPECT_EQ(window.ResMenu->ListIndex(), 0);
  EXPECT_EQ(window.TempFotoBreite, "640");
  window.FotoHoeheFeld->SetText("480");  // the pair is listed now
  EXPECT_EQ(window.FotoBreiteFeld->Text(), "640");
  EXPECT_EQ(window.ResMenu->ListIndex(), 11);
}

TEST_F(RatioAndCommonSizeTest, WithBothFlagsRaisedAFieldCouplesOnceAndNothingComesBack) {
  PrefWinClass& window = OpenRatio();
  // A width flag left raised (its field was hidden with the focus) while the height has the focus.
  window.TempStatusW = true;
  Type(window.FotoHoeheFeld, "1124");
  EXPECT_EQ(window.FotoHoeheFeld->Text(), "1124");
  EXPECT_EQ(window.FotoBreiteFeld->Text(), "1498.6666666666667");
  Type(window.FotoBreiteFeld, "1001");
  EXPECT_EQ(window.FotoBreiteFeld->Text(), "1001");
  EXPECT_EQ(window.FotoHoeheFeld->Text(), "750.75");
  // The same for the longest-side fields, which mirror each other.
  window.ResizerMenu->SetListIndex(Longest);
  Type(window.LongFotoHoeheFeld, "42");
  EXPECT_EQ(window.LongFotoBreiteFeld->Text(), "42");
  EXPECT_FALSE(window.TempCouplingWrite);
}

TEST_F(RatioAndCommonSizeTest, AChosenRowWritesItsSizeAndTheHeightFocusCouplesTheWidthBack) {
  PrefWinClass& window = OpenRatio();
  struct Case {
    const char* focus;
    const char* width;
  };
  for (const Case& c : {Case{"none", "1500"}, Case{"width", "1500"}, Case{"height", "1498.6666666666667"}}) {
    SCOPED_TRACE(c.focus);
    Clear(window);
    window.ResMenu->SetListIndex(0);
    window.TempStatusW = QString(c.focus) == "width";
    window.TempStatusH = QString(c.focus) == "height";
    window.ResMenu->SetListIndex(25);  // "1500 x 1124"
    EXPECT_EQ(window.FotoBreiteFeld->Text(), c.width);
    EXPECT_EQ(window.FotoHoeheFeld->Text(), "1124");
    EXPECT_EQ(window.ResMenu->ListIndex(), 25);
    EXPECT_EQ(window.TempFotoBreite, c.width);
    EXPECT_EQ(window.TempFotoHoehe, "1124");
    EXPECT_FALSE(window.TempStatusRM);
  }
  // Every other row gives exactly its own size, also with the height's focus.
  window.ResMenu->SetListIndex(17);
  EXPECT_EQ(window.FotoBreiteFeld->Text(), "1024");
  EXPECT_EQ(window.FotoHoeheFeld->Text(), "768");
  // "Select ..." writes nothing.
  window.TempStatusH = false;
  window.FotoBreiteFeld->SetText("7");
  window.FotoHoeheFeld->SetText("8");
  window.ResMenu->SetListIndex(0);
  EXPECT_EQ(window.FotoBreiteFeld->Text(), "7");
  EXPECT_EQ(window.FotoHoeheFeld->Text(), "8");
  EXPECT_EQ(window.ResMenu->ListIndex(), 0);
  // No row at all becomes the prompt row.
  window.ResMenu->SetListIndex(-1);
  EXPECT_EQ(window.ResMenu->ListIndex(), 0);
  EXPECT_FALSE(window.TempStatusRM);
}

TEST_F(RatioAndCommonSizeTest, TheCropMenuWritesItsFieldsWithoutCouplingAndFollowsThem) {
  PrefWinClass& window = Open();
  window.ResizerMenu->SetListIndex(Crop);
  Focus(window.CropFotoHoeheFeld);
  window.CropResMenu->SetListIndex(25);
  EXPECT_EQ(window.CropFotoBreiteFeld->Text(), "1500");
  EXPECT_EQ(window.CropFotoHoeheFeld->Text(), "1124");
  Leave(window.CropFotoHoeheFeld);
  Focus(window.CropFotoBreiteFeld);
  window.CropResMenu->SetListIndex(14);
  EXPECT_EQ(window.CropFotoBreiteFeld->Text(), "800");
  EXPECT_EQ(window.CropFotoHoeheFeld->Text(), "600");
  EXPECT_FALSE(window.TempStatusCRM);
  // Typing moves the menu, never the other field.
  window.CropFotoHoeheFeld->SetText("600");
  Type(window.CropFotoBreiteFeld, "640");
  EXPECT_EQ(window.CropResMenu->ListIndex(), 0);
  Type(window.CropFotoBreiteFeld, "800");
  EXPECT_EQ(window.CropResMenu->ListIndex(), 14);
  EXPECT_EQ(window.CropFotoHoeheFeld->Text(), "600");
  Leave(window.CropFotoBreiteFeld);
  Type(window.CropFotoHoeheFeld, "500");
  EXPECT_EQ(window.CropResMenu->ListIndex(), 0);
  EXPECT_EQ(window.CropFotoBreiteFeld->Text(), "800");
  EXPECT_EQ(window.TempFotoBreite, "800");
  EXPECT_EQ(window.TempFotoHoehe, "500");
  // The ratio menu stays where it was.
  EXPECT_NE(window.ResMenu->ListIndex(), 14);
}

TEST_F(RatioAndCommonSizeTest, OpeningSelectsTheStoredWidthsRowWhateverTheStoredHeight) {
  PrefWinClass& window = Open();
  window.ResizerMenu->SetListIndex(Percentage);
  MainWinClass& main = MainWin();
  struct Member {
    PopupMenu* menu;
    TextField* width;
    TextField* height;
  };
  for (const Member& m : {Member{window.ResMenu, window.FotoBreiteFeld, window.FotoHoeheFeld},
                          Member{window.CropResMenu, window.CropFotoBreiteFeld, window.CropFotoHoeheFeld}}) {
    SCOPED_TRACE(m.menu->Name().toStdString());
    window.ResMenuBreite.clear();
    window.ResMenuHoehe.clear();
    main.ZielFotoBreite = 640;
    main.ZielFotoHoehe = 999;
    m.width->SetText("");
    m.height->SetText("");
    m.menu->Open();
    EXPECT_EQ(window.ResMenuBreite.size(), 29);
    EXPECT_EQ(window.ResMenuHoehe.value(25), "1124");
    EXPECT_EQ(m.menu->ListIndex(), 11);
    EXPECT_EQ(m.width->Text(), "640");
    EXPECT_EQ(m.height->Text(), "480");
    main.ZielFotoBreite = 650;
    m.width->SetText("a");
    m.height->SetText("b");
    m.menu->Open();
    EXPECT_EQ(m.menu->ListIndex(), 0);
    EXPECT_EQ(m.width->Text(), "a");
    EXPECT_EQ(m.height->Text(), "b");
  }
}

TEST_F(RatioAndCommonSizeTest, ARowBeyondTheTablesSelectsThePromptAndNothingEscapes) {
  PrefWinClass& window = OpenRatio();
  window.ResMenuBreite.clear();  // as before any menu has opened
  window.ResMenuHoehe.clear();
  window.FotoBreiteFeld->SetText("7");
  for (PopupMenu* menu : {window.ResMenu, window.CropResMenu}) {
    EXPECT_NO_THROW(menu->SetListIndex(5));
    EXPECT_EQ(menu->ListIndex(), 0);
  }
  EXPECT_EQ(window.FotoBreiteFeld->Text(), "7");
  EXPECT_FALSE(window.TempStatusRM);
  EXPECT_FALSE(window.TempStatusCRM);
}

// The switch lowers the focus flags: a flag left raised couples nothing while the next mode's
// fields are written, so the carried size arrives as it was.
TEST_F(RatioAndCommonSizeTest, AWidthFlagLeftRaisedCouplesNothingAtTheSwitch) {
  PrefWinClass& window = Open();
  window.ResizerMenu->SetListIndex(Free);
  window.TempFotoBreite = "1000";
  window.TempFotoHoehe = "1";
  window.TempStatusW = true;
  window.ResizerMenu->SetListIndex(Ratio);
  EXPECT_EQ(window.FotoBreiteFeld->Text(), "1000");
  EXPECT_EQ(window.FotoHoeheFeld->Text(), "1");
  EXPECT_EQ(window.ResMenu->ListIndex(), 0);
  EXPECT_FALSE(window.TempStatusW);
}
