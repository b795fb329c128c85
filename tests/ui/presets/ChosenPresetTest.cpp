// The preset chosen in the main window stays chosen through whatever the preset window does to the
// folder while the preferences window is open: rows move when presets are added, renamed or
// deleted, the chosen preset does not.
#include "ui/presets/PresetWinFixture.h"

using namespace mainwintest;
using namespace presetwintest;

namespace {

class ChosenPresetTest : public PresetWinTest {
protected:
  // These presets in the folder, one of them chosen in the main window, then Preferences and its
  // preset window.
  void ChooseThenOpenDrawer(const std::vector<Preset>& presets, const QString& chosen) {
    MakeFirstRunFiles();
    for (const Preset& p : presets) WritePreset(p.name, PresetPairs(p.changes));
    OpenMain().PresetMenu->SetListIndex(RowOf(chosen));
    ASSERT_EQ(Main().PresetMenu->Text(), chosen);
    Main().PrefButton->Push();
    PrefWin().PresetWinButton->Push();
  }

  void AddPreset(const QString& name) {
    Drawer()->ButtSave->Push();
    prefwintest::Retype(*WindowInstance<AddWinClass>::Existing()->AddEditFeld, name);
    WindowInstance<AddWinClass>::Existing()->PushButton1->Push();
  }

  void RenamePreset(const QString& from, const QString& to) {
    List().SetListIndex(RowOfPreset(from));
    Drawer()->ButtRename->Push();
    prefwintest::Retype(*WindowInstance<RenameWinClass>::Existing()->RenameEditFeld, to);
    WindowInstance<RenameWinClass>::Existing()->PushButton1->Push();
  }

  void DeletePreset(const QString& name) {
    List().SetListIndex(RowOfPreset(name));
    ScriptedDialogs dialogs;
    dialogs.Press("OK");
    Drawer()->ButtDelete->Push();
  }
};

}  // namespace

TEST_F(ChosenPresetTest, ClosingThePreferencesChoosesThePresetChosenBeforeWhereverItsRowMoved) {
  struct Case {
    const char* label;
    std::function<void()> act;  // in the preset window
    const char* chosenAfter;
  };
  const Case cases[] = {
      {"a preset added before it", [this] { AddPreset("Beta"); }, "Gamma"},
      {"another preset renamed to come after it", [this] { RenamePreset("Alpha", "Zulu"); },
       "Gamma"},
      {"another preset deleted before it", [this] { DeletePreset("Alpha"); }, "Gamma"},
      {"the chosen preset renamed", [this] { RenamePreset("Gamma", "Aardvark"); }, "Aardvark"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ChooseThenOpenDrawer({{"Alpha", {{"Quality", "11"}}}, {"Gamma", {{"Quality", "33"}}}}, "Gamma");
    c.act();

    Main().BildQualitaet = 12;  // the close step's load shows here
    OpenPrefs()->CancelButton->Push();
    EXPECT_EQ(Main().PresetMenu->Text(), c.chosenAfter);
    EXPECT_EQ(Main().PreS, Main().PresetMenu->ListIndex());
    EXPECT_EQ(Main().BildQualitaet, 33);
    EXPECT_EQ(Main().CurrentPresetFile().Name(), QString(c.chosenAfter) + ".plist");  // where the last number goes

    // Listed again on a failure's road, with no row selected: the number still goes to the chosen preset.
    WritePreset("Aaron", PresetPairs());
    Main().GetPresetList();
    EXPECT_EQ(Main().CurrentPresetFile().Name(), QString(c.chosenAfter) + ".plist");
    Restart();
    QDir(PresetFolderPath()).removeRecursively();
  }
}
