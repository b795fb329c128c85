// The preferences window as far as it stands: showing it, closing it (the main window's popup is
// listed again and the remembered row loaded) and saving the Default Set.
#include "MainWinFixture.h"
#include "ui/prefs/PrefWin.h"

using namespace mainwintest;

// Opens the preferences window from the main window and checks what passes between the two. They
// meet in the preset files on disk, the main window's preset popup and its settings fields. Where
// presets matter, a test writes them before opening the main window, then changes a setting in
// memory, so that a reloaded or saved value can be told from a leftover one.
class PrefWinTest : public MainWinTest {};

TEST_F(PrefWinTest, TheButtonAndTheMenuShowTheOneWindow) {
  MainWinClass& window = OpenMain();
  window.PrefButton->Push();
  // Existing() only looks the window up, so null here means the button opened nothing.
  PrefWinClass* prefs = WindowInstance<PrefWinClass>::Existing();
  ASSERT_NE(prefs, nullptr);
  EXPECT_TRUE(prefs->Visible());
  EXPECT_TRUE(Menu().Choose("PreferencesMenu"));
  EXPECT_EQ(WindowInstance<PrefWinClass>::Existing(), prefs);
}

TEST_F(PrefWinTest, ClosingListsThePresetsAgainAndLoadsTheRememberedRow) {
  MakeFirstRunFiles();
  WritePreset("Web", PresetPairs({{"Quality", "66"}}));
  MainWinClass& window = OpenMain();
  window.PresetMenu->SetListIndex(1);
  PrefWin().Show();
  WritePreset("Alpha", PresetPairs({{"Quality", "11"}}));  // added meanwhile: row 1 is now Default Set
  // No preset holds 12: the 80 below must come from loading Default Set on close, as Web would
  // give 66 and Alpha 11.
  window.BildQualitaet = 12;
  PrefWin().Close();
  EXPECT_EQ(window.PresetMenu->ListCount(), 3);
  EXPECT_EQ(window.PresetMenu->ListIndex(), 1);
  EXPECT_EQ(window.PresetMenu->Text(), "Default Set");
  EXPECT_EQ(window.BildQualitaet, 80);
}

TEST_F(PrefWinTest, SaveWritesTheSettingsAsTheDefaultSetAndChoosesIt) {
  MakeFirstRunFiles();
  WritePreset("Web", PresetPairs({{"Quality", "66"}}));
  MainWinClass& window = OpenMain();
  window.PresetMenu->SetListIndex(1);
  // Web has already set quality 66; this resolution exists only in memory, so the saved file must
  // combine both.
  window.ZielFotoRes = 150;
  PrefWin().SaveButton->Push();
  EXPECT_EQ(WindowInstance<PrefWinClass>::Existing(), nullptr);
  EXPECT_EQ(window.PresetMenu->Text(), "Default Set");
  EXPECT_EQ(window.PreS, 0);
  EXPECT_EQ(window.ZielFotoResFeld->Text(), "150");
  const QByteArray saved = ReadBytes(PresetPath("Default Set"));
  EXPECT_TRUE(saved.contains("<key>Quality</key><string>66</string>"));
  EXPECT_TRUE(saved.contains("<key>Resolution</key><string>150</string>"));
}

TEST_F(PrefWinTest, APresetWithoutItsPairsShowsThePreferences) {
  MakeFirstRunFiles();
  WriteBytes(PresetPath("Hollow"), "<?xml version=\"1.0\"?><plist version=\"1.0\"></plist>");
  MainWinClass& window = OpenMain();
  window.BildQualitaet = 12;
  ScriptedDialogs dialogs;
  // The answer is scripted first because choosing the row brings up the message.
  dialogs.Press("OK", "Hollow.plist");
  window.PresetMenu->SetListIndex(1);
  EXPECT_NE(WindowInstance<PrefWinClass>::Existing(), nullptr);
  EXPECT_EQ(window.BildQualitaet, 12);
}
