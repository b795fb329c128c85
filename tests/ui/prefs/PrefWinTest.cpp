// Leaving the preferences window: Save as Default Set, Factory Reset, Close Preferences, the close
// box and the keys. Every road out lists the main window's presets again and loads the remembered
// one; Save and Factory Reset then choose the Default Set they wrote.
#include "support/ChildProcess.h"
#include "ui/main/AboutPelbrix.h"
#include "ui/prefs/PrefWinFixture.h"

#include <span>

using namespace mainwintest;
using namespace prefwintest;

namespace {

// Compared as a whole with the message shown, so the leading line break, the blank line and the
// quotation marks all count.
const QString kRefusal =
    "\nThere is a problem with the value of the width or height.\n\nPlease set the width and the height of the "
    "image again!\nThe value of the width and the height must be greater than \"0\".";

class PrefWinSaveTest : public PrefWinTest {};

}  // namespace

// Either side is enough for a refusal, and an empty text counts as zero: the pairs are an empty
// width with 480 and 640 with a height of "0". The preset is in mode 0, which takes a percentage,
// so the check does not depend on the chosen mode.
TEST_F(PrefWinSaveTest, SaveRefusesWhileARatioFieldReadsZeroWhateverTheMode) {
  PrefWinClass& w = OpenWith({{"ResizeMenuIDX", "0"}, {"PrefTabIDX", "2"}});
  const QByteArray before = ReadBytes(PresetPath("Default Set"));
  for (auto [width, height] : {std::pair{"", "480"}, std::pair{"640", "0"}}) {
    w.FotoBreiteFeld->SetText(width);
    w.FotoHoeheFeld->SetText(height);
    // Set again in each pass, because the refusal moves the window to tab 0; the check for 0 below
    // would prove nothing if the window were already there.
    w.PrefMenuTab->SetValue(2);
    ScriptedDialogs dialogs;
    dialogs.Press("OK");
    w.SaveButton->Push();
    EXPECT_EQ(dialogs.Messages(), QStringList{kRefusal});
    EXPECT_EQ(w.PrefMenuTab->Value(), 0);
    EXPECT_FALSE(w.IsClosed());
  }
  // A refused save must stop before anything is written: the file keeps its bytes and the preset
  // "Test" stays chosen.
  EXPECT_EQ(ReadBytes(PresetPath("Default Set")), before);
  EXPECT_EQ(Main().PresetMenu->Text(), "Test");
}

// The limit is applied on saving: "0" and "15" become "16", while "16" itself and "600" pass
// unchanged. The setting and the label must show the saved value, not the one the preset was
// opened with.
TEST_F(PrefWinSaveTest, AResolutionBelow16IsSavedAs16) {
  for (auto [stored, saved] : {std::pair{"0", "16"}, std::pair{"15", "16"}, std::pair{"16", "16"}, std::pair{"600", "600"}}) {
    SCOPED_TRACE(stored);
    PrefWinClass& w = OpenWith({{"Resolution", stored}});
    w.SaveButton->Push();
    EXPECT_EQ(SavedValues("Default Set")[PresetSlot::Resolution], saved);
    EXPECT_EQ(Main().ZielFotoRes, ValInt(saved));
    EXPECT_EQ(Main().ZielFotoResFeld->Text(), saved);
    Restart();
  }
}

TEST_F(PrefWinSaveTest, SaveFromAnotherPresetWritesTheDefaultSetAndChoosesIt) {
  // Width and height are not edited here. Finding 800 in the Default Set shows that Save writes
  // all values of the open preset and not just the edited ones.
  PrefWinClass& w = OpenWith({{"Quality", "66"}, {"Width", "800"}, {"Height", "600"}});
  w.JPEGQualityFeld->SetText("55");
  w.RotationMenu->SetListIndex(3);  // "180°"
  w.SaveButton->Push();
  // The preferences window has closed by now, so the checks from here on use the main window and
  // not w.
  EXPECT_EQ(OpenPrefs(), nullptr);
  MainWinClass& main = Main();
  EXPECT_EQ(main.PresetMenu->Text(), "Default Set");
  EXPECT_EQ(main.PreS, RowOf("Default Set"));
  const PresetSlots saved = SavedValues("Default Set");
  EXPECT_EQ(saved[PresetSlot::Quality], "55");
  EXPECT_EQ(saved[PresetSlot::Width], "800");
  EXPECT_EQ(saved[PresetSlotOf(u"Rotation")], "4");
  // The settings are the file just written, loaded through the popup.
  CurrentSetting fromFile;
  ASSERT_TRUE(LoadPresetFile(GetFolderItem(PresetPath("Default Set")), fromFile).ok());
  EXPECT_EQ(main.Settings(), fromFile);
  EXPECT_EQ(main.ZielFotoQualityFeld->Text(), "55");
  EXPECT_EQ(main.ZielFotoBreiteFeld->Text(), "800");
}

// A write that fails leaves the window open and the old file as it was, and says which file.
TEST_F(PrefWinSaveTest, AFailedWriteIsReportedNamingTheFile) {
  PrefWinClass& w = OpenWith({{"Quality", "66"}});
  const QByteArray before = ReadBytes(PresetPath("Default Set"));
  struct Case {
    PushButton* button;
    const char* headline;
  };
  // Both buttons are tried on the same window, which works because a failed write must leave it
  // open.
  for (const Case& c : {Case{w.SaveButton, "The Default Set could not be saved:"},
                        Case{w.ResetButton, "The Default Set could not be reset to the factory settings:"}}) {
    SCOPED_TRACE(c.headline);
    // The limit of 512 bytes has to stay below the size of a preset file, or the write would
    // succeed and no dialog would appear. The outcome is handed back as a code, 0 when the message
    // names the file, the window is still open and the script met no failure.
    const int code = testsupport::WithFileSizeLimit(512, [&] {
      ScriptedDialogs dialogs;
      dialogs.Press("OK", c.headline);
      c.button->Push();
      // value(0) gives an empty string when no dialog came up, so that case ends as code 1 instead
      // of an access outside the list.
      const QString shown = dialogs.Messages().value(0);
      const bool named = shown.contains(PresetPath("Default Set"));
      return named && !w.IsClosed() && dialogs.Failures().isEmpty() ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadBytes(PresetPath("Default Set")), before);
  }
}

// Three qualities could be mistaken for the result: 12 in the old Default Set, 66 in the chosen
// preset and 33 typed in the window. None may survive; the settings must equal a fresh
// CurrentSetting and the file the factory slots.
TEST_F(PrefWinSaveTest, FactoryResetWritesTheFactoryDefaultSetAndChoosesIt) {
  MakeFirstRunFiles();
  WritePreset("Default Set", PresetPairs({{"Quality", "12"}, {"NamePrefix", "old_"}}));
  WritePreset("Web", PresetPairs({{"Quality", "66"}}));
  MainWinClass& main = OpenMain();
  main.PresetMenu->SetListIndex(RowOf("Web"));
  PrefWinClass& w = PrefWin();
  w.JPEGQualityFeld->SetText("33");
  w.ResetButton->Push();
  EXPECT_EQ(OpenPrefs(), nullptr);
  EXPECT_EQ(main.PresetMenu->Text(), "Default Set");
  EXPECT_EQ(main.Settings(), CurrentSetting());
  EXPECT_EQ(SavedValues("Default Set"), FactorySlots());
}

TEST_F(PrefWinSaveTest, EveryRoadOutWithoutSavingDropsAnUnsavedQuality) {
  // Leaves out the first two roads, so any road that saves must stand in those two places of
  // ClosingRoads: the rest are expected to bring back 66 and keep "Test" chosen.
  const std::span<const Road> roads = std::span(ClosingRoads()).subspan(2);
  for (const Road& road : roads) {
    SCOPED_TRACE(road.label);
    PrefWinClass& w = OpenWith({{"Quality", "66"}});
    w.JPEGQualityFeld->SetText("33");
    // The edit reaches the main window's settings at once, before any save. Closing therefore has
    // to load the preset again to get from 33 back to 66.
    EXPECT_EQ(Main().BildQualitaet, 33);
    road.close(w);
    EXPECT_EQ(OpenPrefs(), nullptr);
    EXPECT_EQ(Main().BildQualitaet, 66);
    EXPECT_EQ(Main().PresetMenu->Text(), "Test");
    EXPECT_FALSE(app_->IsQuitting());
    Restart();
  }
}

TEST_F(PrefWinSaveTest, CommandQClosesAndQuitsWithOrWithoutShift) {
  for (auto modifiers : {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
    PrefWinClass& w = OpenFactory();
    // Shift changes the key's text to "Q" as well as its modifiers, and both forms must quit. Qt
    // reports the Command key as ControlModifier on macOS.
    SendKey(w, Qt::Key_Q, modifiers, modifiers & Qt::ShiftModifier ? "Q" : "q");
    EXPECT_EQ(OpenPrefs(), nullptr);
    EXPECT_TRUE(app_->AutoQuit);
    EXPECT_TRUE(app_->IsQuitting());
    Restart();
  }
}

TEST_F(PrefWinSaveTest, PlainKeysReturnAndEscapeDoNothing) {
  PrefWinClass& w = OpenFactory();
  ScriptedDialogs noDialogs;
  for (auto [key, text] : {std::pair{Qt::Key_W, "w"}, std::pair{Qt::Key_Q, "q"}, std::pair{Qt::Key_Return, "\r"},
                           std::pair{Qt::Key_Escape, "\x1b"}})
    SendKey(w, key, Qt::NoModifier, text);
  // The same window must still be open: Return does not press Save, Escape does not cancel, and W
  // and Q need their modifier.
  EXPECT_EQ(OpenPrefs(), &w);
  EXPECT_FALSE(app_->IsQuitting());
}

TEST_F(PrefWinSaveTest, ClosingListsThePresetsAgainAndLoadsTheRememberedPreset) {
  MakeFirstRunFiles();
  WritePreset("Web", PresetPairs({{"Quality", "66"}}));
  MainWinClass& window = OpenMain();
  window.PresetMenu->SetListIndex(1);
  PrefWin().Show();
  WritePreset("Alpha", PresetPairs({{"Quality", "11"}}));  // added meanwhile: Web moves to row 2
  // Changed directly in the settings, so that 66 at the end proves that the preset was loaded and
  // not merely selected in the popup.
  window.BildQualitaet = 12;
  PrefWin().Close();
  EXPECT_EQ(window.PresetMenu->ListCount(), 3);
  EXPECT_EQ(window.PresetMenu->ListIndex(), 2);
  EXPECT_EQ(window.PreS, 2);
  EXPECT_EQ(window.PresetMenu->Text(), "Web");
  EXPECT_EQ(window.BildQualitaet, 66);
}

// The name is looked up first, then the remembered row, then the Default Set. A negative row
// counts as row 0. With "Alpha", "Beta" and "Default Set" left, row 1 gives "Beta"; with "Alpha"
// and "Default Set" left, row 3 does not exist and the Default Set is chosen.
TEST_F(PrefWinSaveTest, AChosenPresetThatIsGoneFallsBackToItsRowThenTheDefaultSet) {
  struct Case {
    const char* label;
    int pres;             // the row remembered for the chosen "Web", which is deleted meanwhile
    QStringList presets;  // besides the Default Set and "Web"
    QString chosen;
  };
  const Case cases[] = {
      {"its row, negative", -1, {"Alpha"}, "Alpha"},  // row 0 of "Alpha", "Default Set"
      {"its row, now another preset's", 1, {"Alpha", "Beta"}, "Beta"},
      {"its row, gone", 3, {"Alpha"}, "Default Set"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    MakeFirstRunFiles();
    // Each preset carries its own name as prefix, so NamePrefix tells which file was really
    // loaded.
    for (const QString& name : c.presets + QStringList{"Web"}) WritePreset(name, PresetPairs({{"NamePrefix", name}}));
    MainWinClass& main = OpenMain();
    main.PresetMenu->SetListIndex(RowOf("Web"));
    PrefWin();
    QFile::remove(PresetPath("Web"));
    // Put in after "Web" was chosen and before the close that reads it, since choosing a row sets
    // PreS too.
    main.PreS = c.pres;
    ScriptedDialogs noDialogs;
    PrefWin().Close();
    EXPECT_EQ(main.PresetMenu->Text(), c.chosen);
    EXPECT_EQ(main.PreS, main.PresetMenu->ListIndex());
    EXPECT_EQ(main.NamePrefix, c.chosen == "Default Set" ? "" : c.chosen);
    Restart();
    // Presets left from one case would be listed in the next and shift the rows that its PreS
    // counts on.
    QDir(Prefs("com.Pelbrix.Presets")).removeRecursively();
  }
}

TEST_F(PrefWinSaveTest, AnEmptyPresetFolderLeavesThePopupEmptyAndSaysWhichFolder) {
  MakeFirstRunFiles();
  MainWinClass& main = OpenMain();
  PrefWinClass& w = PrefWin();
  // Removed while the preferences are open, so the folder is found empty when Cancel lists the
  // presets again.
  QFile::remove(PresetPath("Default Set"));
  ScriptedDialogs dialogs;
  dialogs.Press("OK", Prefs("com.Pelbrix.Presets"));
  w.CancelButton->Push();
  EXPECT_EQ(main.PresetMenu->ListCount(), 0);
  EXPECT_TRUE(dialogs.Messages().value(0).startsWith("No preset could be found in the preset folder:"));
  EXPECT_TRUE(dialogs.Failures().isEmpty());
}

TEST_F(PrefWinSaveTest, APresetWithoutItsPairsShowsThePreferences) {
  MakeFirstRunFiles();
  // Well-formed XML, but with no dictionary of values in it: the file is listed as row 1 after the
  // Default Set and fails when it is loaded.
  WriteBytes(PresetPath("Hollow"), "<?xml version=\"1.0\"?><plist version=\"1.0\"></plist>");
  MainWinClass& window = OpenMain();
  window.BildQualitaet = 12;
  ScriptedDialogs dialogs;
  dialogs.Press("OK", "Hollow.plist");
  window.PresetMenu->SetListIndex(1);
  ASSERT_NE(OpenPrefs(), nullptr);
  // The failed load must leave the settings untouched, and the preferences that open show this
  // same 12.
  EXPECT_EQ(window.BildQualitaet, 12);
  EXPECT_EQ(OpenPrefs()->JPEGQualityFeld->Text(), "12");
}

// The About window's Command-Q closes an open preferences window (its close step runs) and quits.
TEST_F(PrefWinSaveTest, TheAboutWindowsCommandQClosesThePreferencesToo) {
  PrefWinClass& w = OpenWith({{"Quality", "66"}});
  w.JPEGQualityFeld->SetText("33");
  AboutPelbrixClass& about = AboutPelbrix();
  // The key goes to the About window, not to the preferences, which still have to close by their
  // normal way.
  SendKey(about, Qt::Key_Q, Qt::ControlModifier, "q");
  EXPECT_EQ(OpenPrefs(), nullptr);
  EXPECT_EQ(Main().BildQualitaet, 66);  // the close step loaded the preset again
  EXPECT_TRUE(app_->IsQuitting());
}
