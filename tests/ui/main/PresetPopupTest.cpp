// The preset popup: which items of the preset folder become rows, in which order, and when
// choosing or rebuilding loads a preset.
#include "ui/main/MainWinFixture.h"

#include <QDir>

using namespace mainwintest;

// Runs the popup against preset files in a real folder. Rows are sorted by name with Default Set
// among them, so a row number depends on which presets a test has written. Choosing a row loads
// its preset and stores the row in PreS, and the summary labels and lamps follow. GetPresetList
// only rebuilds the rows.
class PresetPopupTest : public MainWinTest {
protected:
  QStringList Rows(MainWinClass& window) const {
    QStringList rows;
    for (int i = 0; i < window.PresetMenu->ListCount(); ++i) rows << window.PresetMenu->List(i);
    return rows;
  }
};

TEST_F(PresetPopupTest, RowsAreThePresetFilesByNameLetterCaseAside) {
  MakeFirstRunFiles();
  const QString folder = Prefs("com.Pelbrix.Presets/");
  WritePreset("web", PresetPairs());
  WritePreset("Beach", PresetPairs());
  // Each of these misses in its own way: a leading dot, even with the right ending, no name before
  // the ending, another ending, or the ending not at the end.
  for (const char* other : {".DS_Store", "._Web.plist", ".plist", "notes.txt", "Archive.plist.bak"})
    WriteBytes(folder + other, "x");
  QDir().mkpath(folder + "Old.plist");  // a folder with the ending is listed too
  MainWinClass& window = OpenMain();
  EXPECT_EQ(Rows(window), (QStringList{"Beach", "Default Set", "Old", "web"}));
}

TEST_F(PresetPopupTest, RebuildingListsAgainSelectsNothingAndLoadsNothing) {
  MakeFirstRunFiles();
  WritePreset("Web", PresetPairs({{"Quality", "66"}}));
  MainWinClass& window = OpenMain();
  // Row 1 is Web, after Default Set in row 0.
  window.PresetMenu->SetListIndex(1);
  ASSERT_EQ(window.BildQualitaet, 66);
  // Alpha sorts first and pushes the others down, so row 1 becomes Default Set.
  WritePreset("Alpha", PresetPairs({{"Quality", "11"}}));
  // 12 matches none of the presets, so a load during the rebuild would be seen whichever preset it
  // took.
  window.BildQualitaet = 12;
  window.GetPresetList();
  EXPECT_EQ(Rows(window), (QStringList{"Alpha", "Default Set", "Web"}));
  EXPECT_EQ(window.PresetMenu->ListIndex(), -1);
  EXPECT_EQ(window.PreS, 1);  // left alone: now it names another preset
  EXPECT_EQ(window.BildQualitaet, 12);
}

TEST_F(PresetPopupTest, ChoosingNoRowLoadsNothing) {
  MainWinClass& window = OpenMain();
  window.BildQualitaet = 12;
  // A value other than 0, so that the reset by choosing no row can be seen.
  window.PreS = 3;
  window.PresetMenu->SetListIndex(-1);
  EXPECT_EQ(window.PreS, 0);
  EXPECT_EQ(window.BildQualitaet, 12);
}

TEST_F(PresetPopupTest, ChoosingTheThirdRowLoadsThatPreset) {
  MakeFirstRunFiles();
  WritePreset("Alpha", PresetPairs({{"Quality", "11"}}));
  WritePreset("Gamma", PresetPairs({{"Quality", "33"}, {"UseTarget", "True"}}));
  MainWinClass& window = OpenMain();
  // The rows are Alpha, Default Set and Gamma, so index 2 is Gamma with quality 33.
  window.PresetMenu->SetListIndex(2);
  EXPECT_EQ(window.PreS, 2);
  EXPECT_EQ(window.BildQualitaet, 33);
  EXPECT_EQ(window.ZielFotoQualityFeld->Text(), "33");
}

TEST_F(PresetPopupTest, SummaryLabelsForSomePresets) {
  struct Case {
    const char* preset;
    Pairs values;
    const char* name;
    int nameSize;
    const char* width;
    const char* height;
    const char* order;
  };
  // The first two names lie on either side of a size limit: 30 characters keep text size 10, 31
  // drop to 9. Stored digits lose their leading zero in the fixed and crop modes, "0600" giving
  // "600 (Fixed)", while mode 3 shows "0800" as stored.
  const Case cases[] = {
      {"Percent", {{"ResizeMenuIDX", "0"}, {"SizePercent", "31"}, {"RenameMenuIDX", "3"}, {"NameSuffix", "_eighteen_chars_xx"}},
       "FileName_eighteen_chars_xx.jpg", 10, "31% of original Photo", "31% of original Photo", "Name"},
      {"Fixed", {{"ResizeMenuIDX", "2"}, {"FixedWH", "H"}, {"Height", "0600"}, {"RenameMenuIDX", "3"},
                 {"NameSuffix", "_nineteen_chars_xxx"}, {"FileArrangement_", "1"}},
       "FileName_nineteen_chars_xxx.jpg", 9, "Will be calculated", "600 (Fixed)", "Date C"},
      {"Free", {{"ResizeMenuIDX", "3"}, {"Width", "0800"}, {"Height", "0600"}, {"RenameMenuIDX", "4"},
                {"NameFind", "IMG"}, {"NameReplace", "Trip"}, {"FileArrangement_", "2"}},
       "Replace IMG with Trip", 10, "0800", "0600", "Date M"},
      {"Crop", {{"ResizeMenuIDX", "5"}, {"Width", "0800"}, {"Height", "600"}, {"RenameMenuIDX", "0"},
                {"NamePrefix", "P"}, {"NameNummer", "3"}, {"NameNummerFormat", "000"}},
       "P003.jpg", 10, "800 cropped", "600 cropped", "Name"},
  };
  MakeFirstRunFiles();
  for (const Case& c : cases) WritePreset(c.preset, PresetPairs(c.values));
  MainWinClass& window = OpenMain();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.preset);
    for (int row = 0; row < window.PresetMenu->ListCount(); ++row)
      if (window.PresetMenu->List(row) == c.preset) window.PresetMenu->SetListIndex(row);
    // Stops here if the row was not found; otherwise the labels of the preset chosen before would
    // be compared.
    ASSERT_EQ(window.PresetMenu->Text(), c.preset);
    EXPECT_EQ(window.ZielFotoNameFeld->Text(), c.name);
    EXPECT_EQ(window.ZielFotoNameFeld->TextSize(), c.nameSize);
    EXPECT_EQ(window.ZielFotoBreiteFeld->Text(), c.width);
    EXPECT_EQ(window.ZielFotoHoeheFeld->Text(), c.height);
    // The source name label keeps its caption, since loading a preset brings no picture.
    EXPECT_EQ(window.QuellFotoNameFeld->Text(), "Source Picture Name");
    EXPECT_EQ(window.txtCMdate->Text(), c.order);
  }
}

TEST_F(PresetPopupTest, TheLampsShowWhatTheLoadedPresetHasOn) {
  MakeFirstRunFiles();
  // Rotation and LimitMenu_ are numbers, and 2 is enough to light their lamps. SubFolder is not
  // set here and serves as the dark lamp to compare with.
  WritePreset("On", PresetPairs({{"AddFiles", "True"}, {"QuitAfterJob", "True"}, {"Rotation", "2"}, {"LimitMenu_", "2"}}));
  MainWinClass& window = OpenMain();
  window.PresetMenu->SetListIndex(1);
  ASSERT_EQ(window.PresetMenu->Text(), "On");
  EXPECT_EQ(window.BGaf->FillColor(), RGB(148, 151, 134));
  EXPECT_EQ(window.txtAF->TextColor(), RGB(220, 220, 220));
  EXPECT_EQ(window.BGaq->FillColor(), RGB(148, 151, 134));
  EXPECT_EQ(window.BGro->FillColor(), RGB(148, 151, 134));
  EXPECT_EQ(window.BGlim->FillColor(), RGB(148, 151, 134));  // hidden, but set all the same
  EXPECT_EQ(window.BGsf->FillColor(), RGB(214, 219, 191));
  EXPECT_EQ(window.txtSF->TextColor(), RGB(191, 191, 191));
  // Going back to Default Set must also turn lamps off, not just light those the new preset has
  // on.
  window.PresetMenu->SetListIndex(0);
  EXPECT_EQ(window.BGaf->FillColor(), RGB(214, 219, 191));
}
