// The size-mode switch: one mode's description box and group box show, its fields get the width
// and height carried over from the mode edited before (the longest side and the chosen sides come
// from the settings), the focus flags, the percentage label, and pictures of the page in each mode.
#include "ui/prefs/SizeEditorFixture.h"

#include <QDir>
#include <QPixmap>
#include <iostream>

using namespace mainwintest;
using namespace sizeeditortest;

class SizeModeSwitchTest : public SizeEditorTest {};

TEST_F(SizeModeSwitchTest, EachRowShowsExactlyItsTwoBoxesAndNoRowShowsNone) {
  prefwintest::BuiltPrefWin& window = Build();
  EXPECT_EQ(ShownModeBoxes(window).size(), 14);  // as built, all stacked
  // Row 0 is the row the menu shows already: choosing it still switches.
  window.ResizerMenu->SetListIndex(Percentage);
  EXPECT_EQ(ShownModeBoxes(window), QStringList({"DisBoxPercentage", "GroupBoxPercentage"}));
  const auto boxes = ModeBoxes(window);
  for (int row : {6, 1, 2, 3, 4, 5, 0, -1, 3}) {
    SCOPED_TRACE(row);
    window.ResizerMenu->SetListIndex(row);
    const QStringList expected =
        row < 0 ? QStringList() : QStringList({boxes[row].first->Name(), boxes[row].second->Name()});
    EXPECT_EQ(ShownModeBoxes(window), expected);
  }
  window.Close();
}

TEST_F(SizeModeSwitchTest, AFreeSizeIsCarriedUnchangedToTheRatioAndCropBoxesButNotToTheLongestSide) {
  PrefWinClass& window = Open();
  MainWin().LSide = 1234;
  window.ResizerMenu->SetListIndex(Free);
  Type(window.FreeFotoBreiteFeld, "800");
  Type(window.FreeFotoHoeheFeld, "500");
  window.ResizerMenu->SetListIndex(Ratio);
  EXPECT_EQ(window.FotoBreiteFeld->Text(), "800");  // no 4:3 imposed
  EXPECT_EQ(window.FotoHoeheFeld->Text(), "500");
  EXPECT_EQ(window.ResMenu->ListIndex(), 0);        // no row pairs 800 with 500
  window.ResizerMenu->SetListIndex(Crop);
  EXPECT_EQ(window.CropFotoBreiteFeld->Text(), "800");
  EXPECT_EQ(window.CropFotoHoeheFeld->Text(), "500");
  EXPECT_EQ(window.CropResMenu->ListIndex(), 0);
  window.ResizerMenu->SetListIndex(Longest);
  EXPECT_EQ(window.LongFotoBreiteFeld->Text(), "1234");
  EXPECT_EQ(window.LongFotoHoeheFeld->Text(), "1234");
  // A listed pair typed elsewhere selects its row on arrival; the empty text is carried too.
  window.ResizerMenu->SetListIndex(Fixed);
  EXPECT_EQ(window.FixFotoBreiteFeld->Text(), "800");
  Type(window.FixFotoBreiteFeld, "640");
  Type(window.FixFotoHoeheFeld, "480");
  Leave(window.FixFotoHoeheFeld);
  Leave(window.FixFotoBreiteFeld);
  window.ResizerMenu->SetListIndex(Ratio);
  EXPECT_EQ(window.ResMenu->ListIndex(), 11);
  window.ResizerMenu->SetListIndex(Free);
  window.FreeFotoBreiteFeld->SetText("");
  window.ResizerMenu->SetListIndex(Crop);
  EXPECT_EQ(window.CropFotoBreiteFeld->Text(), "");
  EXPECT_EQ(window.CropFotoHoeheFeld->Text(), "480");
}

TEST_F(SizeModeSwitchTest, TheLastLandscapeOrPortraitFieldTypedIsCarried) {
  PrefWinClass& window = Open();
  window.ResizerMenu->SetListIndex(LandPort);
  Type(window.LPLwFeld, "1024");
  Leave(window.LPLwFeld);
  Type(window.LPPwFeld, "700");
  Leave(window.LPPwFeld);
  EXPECT_EQ(window.TempFotoBreite, "700");
  window.ResizerMenu->SetListIndex(Free);
  EXPECT_EQ(window.FreeFotoBreiteFeld->Text(), "700");
  // Nothing typed elsewhere reaches the landscape and portrait fields.
  Type(window.FreeFotoBreiteFeld, "321");
  window.ResizerMenu->SetListIndex(LandPort);
  EXPECT_EQ(window.LPLwFeld->Text(), "1024");
  EXPECT_EQ(window.LPPwFeld->Text(), "700");
}

TEST_F(SizeModeSwitchTest, ATypedLongestSideGivesWayToTheStoredOneAtTheNextSwitch) {
  PrefWinClass& window = Open();
  MainWin().LSide = 800;
  window.ResizerMenu->SetListIndex(Longest);
  Type(window.LongFotoBreiteFeld, "1000");
  Leave(window.LongFotoBreiteFeld);
  EXPECT_EQ(window.LongFotoHoeheFeld->Text(), "1000");
  window.ResizerMenu->SetListIndex(Ratio);
  window.ResizerMenu->SetListIndex(Longest);
  EXPECT_EQ(window.LongFotoBreiteFeld->Text(), "800");
  EXPECT_EQ(window.LongFotoHoeheFeld->Text(), "800");
}

TEST_F(SizeModeSwitchTest, TheFixedBoxIsTheOneTheSettingsName) {
  struct Case {
    const char* whFix;
    SideState side;
  };
  MainWinClass& main = OpenMain();
  // Compared as the job compares them: "w" names the width too; another text turns on neither box
  // and leaves both fields as they are.
  for (const Case& c : {Case{"H", kHeightSide}, Case{"W", kWidthSide}, Case{"w", kWidthSide}, Case{"", kNeitherSide},
                        Case{"X", kNeitherSide}}) {
    SCOPED_TRACE(c.whFix);
    main.WHFix = c.whFix;
    PrefWinClass& window = PrefWin();
    window.ResizerMenu->SetListIndex(Fixed);
    EXPECT_EQ(FixedSide(window), c.side);
    window.Close();
    DeleteClosedWindows();
  }
}

TEST_F(SizeModeSwitchTest, AChosenSideLastsOnlyUntilTheModeIsChosenAgain) {
  OpenMain().WHFix = "H";
  PrefWinClass& window = PrefWin();
  window.ResizerMenu->SetListIndex(Fixed);
  Click(window.FixWCheckBox);
  EXPECT_EQ(FixedSide(window), kWidthSide);
  window.ResizerMenu->SetListIndex(Free);
  window.ResizerMenu->SetListIndex(Fixed);
  EXPECT_EQ(FixedSide(window), kHeightSide);
}

TEST_F(SizeModeSwitchTest, TheLandscapeAndPortraitBoxesAreTheOnesTheSettingsName) {
  MainWinClass& main = OpenMain();
  main.LPL = "H";
  main.LPP = "W";
  PrefWinClass& window = PrefWin();
  window.ResizerMenu->SetListIndex(LandPort);
  EXPECT_EQ(LandscapeSide(window), kHeightSide);
  EXPECT_EQ(PortraitSide(window), kWidthSide);
}

TEST_F(SizeModeSwitchTest, FocusFlagsFollowTheFocusOfTheSizeFields) {
  PrefWinClass& window = Open();
  struct Case {
    TextField* field;
    bool raisesW, raisesH;  // on getting the focus
  };
  const Case cases[] = {
      {window.FotoBreiteFeld, true, false},     {window.FotoHoeheFeld, false, true},
      {window.FixFotoBreiteFeld, true, false},  {window.FixFotoHoeheFeld, false, true},
      {window.LongFotoBreiteFeld, true, false}, {window.LongFotoHoeheFeld, false, true},
      {window.CropFotoBreiteFeld, true, false}, {window.CropFotoHoeheFeld, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field->Name().toStdString());
    window.TempStatusW = window.TempStatusH = false;
    Focus(c.field);
    EXPECT_EQ(window.TempStatusW, c.raisesW);
    EXPECT_EQ(window.TempStatusH, c.raisesH);
    window.TempStatusW = window.TempStatusH = true;
    Leave(c.field);
    EXPECT_EQ(window.TempStatusW, !c.raisesW);
    EXPECT_EQ(window.TempStatusH, !c.raisesH);
  }
  // The landscape and portrait fields raise nothing and lower the height flag on leaving, the
  // width fields too; the free-size fields have no focus handlers.
  for (TextField* field : {window.LPLwFeld, window.LPLhFeld, window.LPPwFeld, window.LPPhFeld}) {
    SCOPED_TRACE(field->Name().toStdString());
    window.TempStatusW = window.TempStatusH = false;
    Focus(field);
    EXPECT_FALSE(window.TempStatusW || window.TempStatusH);
    window.TempStatusW = window.TempStatusH = true;
    Leave(field);
    EXPECT_TRUE(window.TempStatusW);
    EXPECT_FALSE(window.TempStatusH);
  }
  EXPECT_FALSE(window.FreeFotoBreiteFeld->GotFocus || window.FreeFotoBreiteFeld->LostFocus);
  EXPECT_FALSE(window.FreeFotoHoeheFeld->GotFocus || window.FreeFotoHoeheFeld->LostFocus);
}

TEST_F(SizeModeSwitchTest, SizeFieldsWrittenOffTheirRowChangeNothingButTheirText) {
  PrefWinClass& window = Open();
  window.ResizerMenu->SetListIndex(Percentage);
  window.TempFotoBreite = "w";
  window.TempFotoHoehe = "h";
  window.ResMenu->SetListIndex(5);
  window.CropResMenu->SetListIndex(7);
  Focus(window.FotoBreiteFeld);  // even a raised flag couples nothing off the row
  Focus(window.LongFotoBreiteFeld);
  for (TextField* field : {window.FotoBreiteFeld, window.FotoHoeheFeld, window.FixFotoBreiteFeld,
                           window.FixFotoHoeheFeld, window.FreeFotoBreiteFeld, window.FreeFotoHoeheFeld,
                           window.LongFotoBreiteFeld, window.LongFotoHoeheFeld, window.CropFotoBreiteFeld,
                           window.CropFotoHoeheFeld, window.LPLwFeld, window.LPLhFeld, window.LPPwFeld, window.LPPhFeld})
    field->SetText(field->Name());
  EXPECT_EQ(window.TempFotoBreite, "w");
  EXPECT_EQ(window.TempFotoHoehe, "h");
  EXPECT_EQ(window.ResMenu->ListIndex(), 5);
  EXPECT_EQ(window.CropResMenu->ListIndex(), 7);
  EXPECT_EQ(window.FotoHoeheFeld->Text(), "FotoHoeheFeld");
  EXPECT_EQ(window.LongFotoHoeheFeld->Text(), "LongFotoHoeheFeld");
}

TEST_F(SizeModeSwitchTest, ThePercentageLabelShowsTheSlidersValue) {
  PrefWinClass& window = Open();
  for (int value : {1, 100, 37}) {
    window.PhotoSizeSlider->SetValue(value);
    EXPECT_EQ(window.PercentSizeFeld->Text(), QString::number(value));
  }
  window.PhotoSizeSlider->SetValue(500);  // clamped to the range
  EXPECT_EQ(window.PercentSizeFeld->Text(), "100");
}

TEST_F(SizeModeSwitchTest, PicturesOfThePageInEachMode) {
  prefwintest::BuildResources resources;
  PrefWinClass& window = Open();
  window.TempFotoBreite = "640";
  window.TempFotoHoehe = "480";
  window.CropFactorSlider->SetValue(0);
  window.CropFactorSlider->SetValue(50);
  window.PrefMenuTab->SetValue(0);
  const char* names[] = {"percentage", "ratio", "fixed", "free", "longest", "crop", "landscape-portrait"};
  std::vector<QImage> pictures;
  for (int row = 0; row < 7; ++row) {
    window.ResizerMenu->SetListIndex(row);
    pictures.push_back(
        prefwintest::SaveWindowPicture(window, QStringLiteral("size-mode-%1-%2").arg(row).arg(names[row])));
  }
  prefwintest::ExpectAllDifferent(pictures);
}

// A field whose box hides gives up the focus and its flag: it never couples a field of the mode
// shown next, and the size carried on stays as typed.
TEST_F(SizeModeSwitchTest, AFieldOfAHiddenBoxDrivesNoCoupling) {
  PrefWinClass& window = Open();
  const struct {
    const char* label;
    int focusedMode;
    TextField* PrefWinClass::*focused;
  } cases[] = {
      {"crop height", Crop, &PrefWinClass::CropFotoHoeheFeld},
      {"crop width", Crop, &PrefWinClass::CropFotoBreiteFeld},
      {"fixed height", Fixed, &PrefWinClass::FixFotoHoeheFeld},
      {"longest side", Longest, &PrefWinClass::LongFotoBreiteFeld},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    window.ResizerMenu->SetListIndex(Free);
    Type(window.FreeFotoBreiteFeld, "800");
    Type(window.FreeFotoHoeheFeld, "500");
    window.ResizerMenu->SetListIndex(c.focusedMode);
    TextField* field = window.*c.focused;
    field->SetFocus();  // a click into the field
    Focus(field);       // offscreen its handler stands in for the focus
    window.ResizerMenu->SetListIndex(Ratio);
    EXPECT_FALSE(field->HasFocus());
    EXPECT_FALSE(window.TempStatusW || window.TempStatusH);
    EXPECT_EQ(window.FotoBreiteFeld->Text(), "800");
    EXPECT_EQ(window.FotoHoeheFeld->Text(), "500");
    window.ResizerMenu->SetListIndex(Free);
    EXPECT_EQ(window.FreeFotoBreiteFeld->Text(), "800");
    EXPECT_EQ(window.FreeFotoHoeheFeld->Text(), "500");
  }
}
