// A preset name never addresses a file outside the preset folder: a link there is read through, but
// every writer of presets, driven as the user drives it, replaces the link (or renames it) and
// leaves what it leads to as it was.
#include "ui/presets/PresetWinFixture.h"

#include <QFileInfo>

using namespace mainwintest;
using namespace presetwintest;

namespace {

class PresetLinksTest : public PresetWinTest {
protected:
  QString OutsidePath() const { return outside_.qpath() + "/shared.plist"; }

  // The preset `name` in the folder as a link to a file outside it holding `pairs`.
  void LinkPreset(const QString& name, const Pairs& pairs) {
    WriteBytes(OutsidePath(), PlistBytes(pairs));
    QFile::remove(PresetPath(name));
    ASSERT_TRUE(QFile::link(OutsidePath(), PresetPath(name)));
  }

  void OpenPrefsAndDrawer() {
    Main().PrefButton->Push();
    PrefWin().PresetWinButton->Push();
  }

  testsupport::TempDir outside_;
};

}  // namespace

TEST_F(PresetLinksTest, EveryWriterOfPresetsLeavesWhatALinkLeadsToUntouched) {
  // An old preset, written before some keys existed: loading it converts it.
  const Pairs old = presettest::Without(PresetPairs({{"Quality", "44"}}), "WMtText");
  const Pairs numbered = PresetPairs({{"Quality", "44"}, {"RenameMenuIDX", "0"}});
  struct Case {
    const char* label;
    const char* linked;  // the preset whose file is the link
    Pairs outside;
    std::function<void()> write;
    const char* leftAs;  // the preset of that name afterwards, and whether it is a link
    bool link;
  };
  const Case cases[] = {
      {"conversion of an old preset, by a click on its row", "Linked", old,
       [this] {
         OpenPrefsAndDrawer();
         ScriptedDialogs dialogs;
         dialogs.Press("OK", "is an old Preset");
         ClickRow(RowOfPreset("Linked"));
         EXPECT_EQ(Main().BildQualitaet, 44);
       },
       "Linked", false},
      {"the last number, when the main window closes", "Linked", numbered,
       [this] {
         Main().PresetMenu->SetListIndex(RowOf("Linked"));
         Main().NameNrLast = 77;
         Main().Close();
       },
       "Linked", false},
      {"Save as Default Set", "Default Set", numbered, [this] { OpenPrefsAndDrawer(); PrefWin().SaveButton->Push(); },
       "Default Set", false},
      {"Factory Reset", "Default Set", numbered, [this] { OpenPrefsAndDrawer(); PrefWin().ResetButton->Push(); },
       "Default Set", false},
      {"Save as Preset", "Linked", numbered,
       [this] {
         OpenPrefsAndDrawer();
         Drawer()->ButtSave->Push();
         prefwintest::Retype(*WindowInstance<AddWinClass>::Existing()->AddEditFeld, "Linked");
         ScriptedDialogs dialogs;
         dialogs.Press("OK", "There is already a Preset with the name: ''Linked''.");
         WindowInstance<AddWinClass>::Existing()->PushButton1->Push();
       },
       "Linked", false},
      {"Rename Preset", "Linked", numbered,
       [this] {
         OpenPrefsAndDrawer();
         List().SetListIndex(RowOfPreset("Linked"));
         Drawer()->ButtRename->Push();
         prefwintest::Retype(*WindowInstance<RenameWinClass>::Existing()->RenameEditFeld, "Moved");
         WindowInstance<RenameWinClass>::Existing()->PushButton1->Push();
       },
       "Moved", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    MakeFirstRunFiles();
    LinkPreset(c.linked, c.outside);
    const QByteArray outside = ReadBytes(OutsidePath());
    OpenMain();
    c.write();
    CloseAll();
    EXPECT_EQ(ReadBytes(OutsidePath()), outside);
    // Written: a file in the folder in place of the link. Renamed: the link under its new name.
    const QFileInfo left(PresetPath(c.leftAs));
    EXPECT_TRUE(left.exists());
    EXPECT_EQ(left.isSymLink(), c.link);
    Restart();
    QDir(PresetFolderPath()).removeRecursively();
  }
}
