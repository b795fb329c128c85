// The preset window below the preferences window: its list of the preset folder, the row tints,
// its buttons, choosing a preset with a click or an arrow key, and deleting presets.
#include "support/TempDir.h"
#include "ui/presets/PresetWinFixture.h"

#include <QDir>
#include <QFileInfo>

using namespace mainwintest;
using namespace presetwintest;

namespace {

const QString kEol = EndOfLine();

const std::vector<Preset> kThree = {{"A", {{"Quality", "11"}}}, {"B", {{"Quality", "22"}}}, {"C", {{"Quality", "33"}}}};

}  // namespace

TEST_F(PresetWinTest, TheListShowsTheFoldersPresetsButTheDefaultSetInItsOrderWithNoneSelected) {
  MakeFirstRunFiles();
  for (const char* other : {".DS_Store", "._Holiday.plist", "notes.txt"})
    WriteBytes(Prefs("com.Pelbrix.Presets/") + other, "x");
  PresetWinClass& drawer = OpenDrawer({{"Default Set 2", {}}, {"default set", {}}, {"Web.plist", {}}});
  EXPECT_EQ(Rows(), (QStringList{"Default Set 2", "default set", "Web.plist"}));
  EXPECT_EQ(List().ListIndex(), -1);
  EXPECT_EQ(Tree().headerItem()->text(0), "Preset List");
  EXPECT_FALSE(drawer.LoadPresetLabel->Visible());
  EXPECT_EQ(drawer.LoadPresetLabel->Text(), "Loading Preset ...");
  EXPECT_EQ(Buttons(), (std::array<bool, 3>{false, false, false}));
  EXPECT_TRUE(drawer.ButtSave->Enabled());

  // Rows 0 and 2 white, row 1 light green, and so on below the last preset, to the list's end.
  List().SetBounds(128, 19, 240, 94);
  const QImage shot = Tree().viewport()->grab().toImage();
  const int rowHeight = Tree().visualItemRect(Tree().topLevelItem(0)).height();
  ASSERT_GT(shot.height(), 4 * rowHeight);
  for (int row = 0; (row + 1) * rowHeight <= shot.height(); ++row) {
    const QPoint inCell(shot.width() - 4, row * rowHeight + rowHeight / 2);
    EXPECT_EQ(shot.pixelColor(inCell), row % 2 == 0 ? QColor(255, 255, 255) : QColor(210, 240, 210)) << "row " << row;
  }

  // Activation sets the buttons by the list.
  drawer.Event_Activate();
  EXPECT_EQ(Buttons(), (std::array<bool, 3>{false, false, true}));
  List().SetListIndex(2);
  drawer.Event_Activate();
  EXPECT_EQ(Buttons(), (std::array<bool, 3>{true, true, true}));

  // A refill after the folder has changed shows exactly the new set, with no row selected.
  QFile::remove(PresetPath("default set"));
  WritePreset("Archive", PresetPairs());
  drawer.RefillPresetList();
  EXPECT_EQ(Rows(), (QStringList{"Archive", "Default Set 2", "Web.plist"}));
  EXPECT_EQ(List().ListIndex(), -1);
  EXPECT_EQ(Buttons(), (std::array<bool, 3>{false, false, true}));
}

TEST_F(PresetWinTest, AFolderWithOnlyTheDefaultSetListsNothingAndAMissingOneIsNotMade) {
  PresetWinClass& drawer = OpenDrawer();
  EXPECT_TRUE(Rows().isEmpty());
  // The empty list is tinted all the same, in rows as high as a preset's.
  List().SetBounds(128, 19, 240, 94);
  const QImage shot = Tree().viewport()->grab().toImage();
  List().AddRow("measure");
  const int rowHeight = Tree().visualItemRect(Tree().topLevelItem(0)).height();
  drawer.RefillPresetList();
  for (int row = 0; (row + 1) * rowHeight <= shot.height(); ++row) {
    for (int y : {row * rowHeight + 1, (row + 1) * rowHeight - 2})
      EXPECT_EQ(shot.pixelColor(shot.width() - 4, y), row % 2 == 0 ? QColor(255, 255, 255) : QColor(210, 240, 210))
          << "row " << row << " y " << y;
  }
  drawer.Event_Activate();
  EXPECT_EQ(Buttons(), (std::array<bool, 3>{false, false, false}));

  QDir(PresetFolderPath()).removeRecursively();
  drawer.RefillPresetList();
  EXPECT_TRUE(Rows().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(PresetFolderPath()));
  ScriptedDialogs dialogs;
  dialogs.Press("OK", "No preset could be found");  // the preferences window's close step says so
  CloseAll();
}

TEST_F(PresetWinTest, AClickOrAnArrowKeyLoadsTheRowItLeadsTo) {
  struct Case {
    const char* label;
    int selected;             // before; -1: none, as after a refill
    std::function<void()> act;
    const char* loaded;       // "" : nothing
    int selectedAfter;
  };
  const auto click = [this](int row) { return [this, row] { ClickRow(row); }; };
  const auto up = [this] { PressKey(Qt::Key_Up); };
  const auto down = [this] { PressKey(Qt::Key_Down); };
  const Case cases[] = {
      {"click with none selected", -1, click(1), "B", 1},
      {"click on the selected row", 1, click(1), "B", 1},
      {"click on another row", 0, click(2), "C", 2},
      {"up from B", 1, up, "A", 0},
      {"up on the first row", 0, up, "", 0},
      {"down from B", 1, down, "C", 2},
      {"down on the last row", 2, down, "", 2},
      {"down with none selected", -1, down, "A", 0},
      {"up with none selected", -1, up, "", -1},
      {"a letter, which would select the row it begins", 1, [this] { PressKey(Qt::Key_C, "c"); }, "", 1},
  };
  PresetWinClass& drawer = OpenDrawer(kThree);
  const std::map<QString, int> quality = {{"A", 11}, {"B", 22}, {"C", 33}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    StartFrom(c.selected);
    Main().BildQualitaet = 0;  // a load shows here which preset it read
    c.act();
    const QString loaded = c.loaded;
    EXPECT_EQ(Main().BildQualitaet, loaded.isEmpty() ? 0 : quality.at(loaded));
    if (!loaded.isEmpty()) {
      EXPECT_EQ(OpenPrefs()->JPEGQualityFeld->Text(), Str(quality.at(loaded)));
    }
    EXPECT_EQ(List().ListIndex(), c.selectedAfter);
    EXPECT_EQ(drawer.ButtRename->Enabled(), c.selectedAfter >= 0);
    EXPECT_EQ(drawer.ButtDelete->Enabled(), c.selectedAfter >= 0);
    EXPECT_FALSE(drawer.LoadPresetLabel->Visible());
  }
}

// Home, End, Page Up and Page Down move in the list as in the results list, and each loads the
// preset of the row it leads to, as a click does: the selected row is always the preset loaded
// last. At an end the row stays and nothing loads.
TEST_F(PresetWinTest, HomeEndAndThePageKeysLoadTheRowTheyLeadTo) {
  std::vector<Preset> presets;
  for (int i = 0; i < 12; ++i) presets.push_back({QStringLiteral("P%1").arg(i, 2, 10, QChar(u'0')), {{"Quality", Str(10 + i)}}});
  PresetWinClass& drawer = OpenDrawer(presets);
  const int last = List().ListCount() - 1;
  ASSERT_EQ(last, 11);
  // Which row a key led to: the row selected, which must be the preset loaded (-1: none loaded).
  const auto press = [&](int qtKey) {
    Main().BildQualitaet = 0;
    PressKey(qtKey);
    EXPECT_FALSE(drawer.LoadPresetLabel->Visible());
    const int selected = List().ListIndex();
    if (Main().BildQualitaet == 0) return -1;
    EXPECT_EQ(Main().BildQualitaet, 10 + selected);
    EXPECT_EQ(OpenPrefs()->JPEGQualityFeld->Text(), Str(10 + selected));
    return selected;
  };
  const struct {
    const char* label;
    int selected;  // before; -1: none, as after a refill
    int qtKey;
    int loaded;  // -1: none, the selection stays
  } cases[] = {
      {"Home", 5, Qt::Key_Home, 0},
      {"End", 5, Qt::Key_End, last},
      {"Home with none selected", -1, Qt::Key_Home, 0},
      {"End with none selected", -1, Qt::Key_End, last},
      {"Page Down with none selected", -1, Qt::Key_PageDown, 0},
      {"Home on the first row", 0, Qt::Key_Home, -1},
      {"Page Up on the first row", 0, Qt::Key_PageUp, -1},
      {"End on the last row", last, Qt::Key_End, -1},
      {"Page Down on the last row", last, Qt::Key_PageDown, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    StartFrom(c.selected);
    EXPECT_EQ(press(c.qtKey), c.loaded);
    EXPECT_EQ(List().ListIndex(), c.loaded >= 0 ? c.loaded : c.selected);
  }
  // A page at a time, further than an arrow goes (but where the list ends), to the last row and back.
  List().SetListIndex(0);
  for (const auto& [qtKey, end] : {std::pair{Qt::Key_PageDown, last}, std::pair{Qt::Key_PageUp, 0}}) {
    std::vector<int> rows{List().ListIndex()};
    while (rows.size() < 12 && rows.back() != end) rows.push_back(press(qtKey));
    std::string trace;
    for (int row : rows) trace += std::to_string(row) + " ";
    SCOPED_TRACE(trace);
    ASSERT_EQ(rows.back(), end);
    EXPECT_GT(rows.size(), 2u);
    for (size_t i = 1; i + 1 < rows.size(); ++i) EXPECT_GT(std::abs(rows[i] - rows[i - 1]), 1);
  }
}

TEST_F(PresetWinTest, AFreshListTakesTheFocusWithoutARowSoTheDownArrowLoadsAndSelectsTheFirst) {
  PresetWinClass& drawer = OpenDrawer(kThree);
  drawer.TopLevel()->activateWindow();
  List().SetFocus();
  QCoreApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), &Tree());  // a real focus-in, as the drawer opens
  EXPECT_FALSE(Tree().currentIndex().isValid());  // no frame on any row

  PressKey(Qt::Key_Down);
  EXPECT_EQ(Main().BildQualitaet, 11);
  EXPECT_EQ(List().ListIndex(), 0);
  drawer.ButtRename->Push();
  EXPECT_EQ(WindowInstance<RenameWinClass>::Existing()->RenameEditFeld->Text(), "A");
  WindowInstance<RenameWinClass>::Existing()->PushButton2->Push();
  ScriptedDialogs dialogs;
  dialogs.Press("Cancel", "''A''");
  drawer.ButtDelete->Push();

  // So does a list refilled while it has the focus.
  drawer.RefillPresetList();
  drawer.TopLevel()->activateWindow();
  List().SetFocus();
  QCoreApplication::processEvents();
  PressKey(Qt::Key_Down);
  EXPECT_EQ(List().ListIndex(), 0);
}

TEST_F(PresetWinTest, AnUnreadableOrVanishedPresetIsReportedAndLeavesTheSettingsAndEveryControlAsTheyWere) {
  prefwintest::BuildResources resources;
  MakeFirstRunFiles();
  WriteBytes(PresetPath("Unreadable"), "this is no preset");
  OpenDrawer({{"Good", {{"Quality", "44"}, {"ResizeMenuIDX", "5"}, {"WMtStatus", "True"}}}});
  ClickRow(RowOfPreset("Good"));
  const CurrentSetting before = Main().Settings();
  const auto controls = ControlStates(*OpenPrefs());
  const QByteArray defaultSet = ReadBytes(PresetPath("Default Set"));
  {
    ScriptedDialogs dialogs;
    dialogs.Then([this] { EXPECT_TRUE(Drawer()->LoadPresetLabel->Visible()); })  // while it loads
        .Press("OK", "Unreadable.plist");
    ClickRow(RowOfPreset("Unreadable"));
    EXPECT_TRUE(dialogs.Messages().value(0).contains("could not be loaded"));
  }
  EXPECT_EQ(Main().Settings(), before);
  EXPECT_EQ(Differences(controls, ControlStates(*OpenPrefs())).join("\n").toStdString(), "");
  EXPECT_EQ(ReadBytes(PresetPath("Default Set")), defaultSet);
  EXPECT_EQ(ReadBytes(PresetPath("Unreadable")), "this is no preset");
  EXPECT_FALSE(Drawer()->LoadPresetLabel->Visible());

  // A row whose file has gone since the list was made: named in a message, the list is made anew,
  // nothing is loaded.
  QFile::remove(PresetPath("Good"));
  {
    ScriptedDialogs dialogs;
    dialogs.Press("OK", PresetPath("Good"));
    ClickRow(RowOfPreset("Good"));
    EXPECT_TRUE(dialogs.Messages().value(0).startsWith("The Preset could not be loaded:"));
    EXPECT_TRUE(dialogs.Messages().value(0).contains("no longer there"));
  }
  EXPECT_EQ(Rows(), QStringList{"Unreadable"});
  EXPECT_EQ(List().ListIndex(), -1);
  EXPECT_EQ(Main().Settings(), before);
  EXPECT_FALSE(Drawer()->ButtRename->Enabled());
  EXPECT_FALSE(Drawer()->ButtDelete->Enabled());
}

TEST_F(PresetWinTest, DeletePresetAsksByNameAndDeletesOnlyOnOk) {
  PresetWinClass& drawer = OpenDrawer(kThree);
  drawer.Event_Activate();
  List().SetListIndex(1);
  const QString question = "Do yau want to delete the Preset ''B'' ?" + kEol + kEol +
                           "Click on button ''Cancel'' to hold this Preset or click on button ''Ok'' to delete the "
                           "Preset.";
  {
    ScriptedDialogs dialogs;
    dialogs.Press("Cancel");
    drawer.ButtDelete->Push();
    ASSERT_EQ(dialogs.Log().size(), 1u);
    EXPECT_EQ(dialogs.Log()[0].text, question);
    EXPECT_EQ(dialogs.Log()[0].buttons, (QStringList{"OK", "Cancel"}));
  }
  EXPECT_TRUE(QFileInfo::exists(PresetPath("B")));
  EXPECT_EQ(Rows(), (QStringList{"A", "B", "C"}));
  EXPECT_EQ(List().ListIndex(), 1);
  EXPECT_EQ(Buttons(), (std::array<bool, 3>{true, true, true}));

  Main().BildQualitaet = 22;  // B's settings in effect stay so
  {
    ScriptedDialogs dialogs;
    dialogs.Press("OK", "''B''");
    drawer.ButtDelete->Push();
  }
  EXPECT_FALSE(QFileInfo::exists(PresetPath("B")));
  EXPECT_EQ(Rows(), (QStringList{"A", "C"}));
  EXPECT_EQ(List().ListIndex(), 0);  // selected, not loaded
  EXPECT_EQ(Main().BildQualitaet, 22);
  EXPECT_EQ(Buttons(), (std::array<bool, 3>{true, true, true}));

  // A row that is a folder is not deleted: the message names it, and it stays listed.
  ASSERT_TRUE(QDir().mkpath(PresetFolderPath() + "/Sub.plist"));
  drawer.RefillPresetList();
  List().SetListIndex(RowOfPreset("Sub"));
  {
    ScriptedDialogs dialogs;
    dialogs.Press("OK", "''Sub''").Press("OK", "Sub.plist");
    drawer.ButtDelete->Push();
    EXPECT_TRUE(dialogs.Messages().value(1).startsWith("The Preset could not be deleted:"));
  }
  EXPECT_EQ(Rows(), (QStringList{"A", "C", "Sub"}));
  QDir(PresetFolderPath() + "/Sub.plist").removeRecursively();

  for (const char* name : {"A", "C"}) {
    ScriptedDialogs dialogs;
    dialogs.Press("OK", QString("''%1''").arg(name));
    drawer.ButtDelete->Push();
  }
  EXPECT_TRUE(Rows().isEmpty());
  EXPECT_EQ(Buttons(), (std::array<bool, 3>{false, false, false}));
  EXPECT_TRUE(QFileInfo::exists(PresetPath("Default Set")));
}

TEST_F(PresetWinTest, DeleteAllRemovesWhatTheListShowsAndNeverAFolderOrWhatALinkLeadsTo) {
  testsupport::TempDir outside;
  const QString target = outside.qpath() + "/target.plist";
  const QByteArray targetBytes = PlistBytes(PresetPairs({{"Quality", "77"}}));
  WriteBytes(target, targetBytes);
  MakeFirstRunFiles();
  const QString folder = PresetFolderPath();
  ASSERT_TRUE(QFile::link(target, folder + "/L.plist"));
  WriteBytes(folder + "/notes.txt", "notes");
  WriteBytes(folder + "/.hidden.plist", "hidden");
  ASSERT_TRUE(QDir().mkpath(folder + "/Sub.plist"));
  WriteBytes(folder + "/Sub.plist/inside.txt", "inside");
  PresetWinClass& drawer = OpenDrawer({{"A", {}}, {"B", {}}});
  const QByteArray defaultSet = ReadBytes(PresetPath("Default Set"));
  drawer.Event_Activate();
  EXPECT_EQ(Rows(), (QStringList{"A", "B", "L", "Sub"}));

  const QString question = "Do yau want to delete all Presets ?" + kEol + kEol +
                           "Click on button ''Cancel'' to hold the Presets or click on button ''Ok'' to delete all "
                           "Presets.";
  {
    ScriptedDialogs dialogs;
    dialogs.Press("Cancel");
    drawer.ButtDeleteAll->Push();
    EXPECT_EQ(dialogs.Messages(), QStringList{question});
  }
  EXPECT_EQ(Rows(), (QStringList{"A", "B", "L", "Sub"}));
  EXPECT_TRUE(drawer.ButtDeleteAll->Enabled());

  {
    ScriptedDialogs dialogs;
    dialogs.Press("OK", "delete all Presets").Press("OK", "Sub.plist");
    drawer.ButtDeleteAll->Push();
    ASSERT_EQ(dialogs.Messages().size(), 2);
    for (const char* deleted : {"A.plist", "B.plist", "L.plist"}) EXPECT_FALSE(dialogs.Messages()[1].contains(deleted));
  }
  for (const char* gone : {"A.plist", "B.plist", "L.plist"}) {
    const QFileInfo info(folder + "/" + gone);
    EXPECT_FALSE(info.exists() || info.isSymLink()) << gone;
  }
  EXPECT_EQ(ReadBytes(target), targetBytes);
  EXPECT_EQ(ReadBytes(folder + "/notes.txt"), "notes");
  EXPECT_EQ(ReadBytes(folder + "/.hidden.plist"), "hidden");
  EXPECT_EQ(ReadBytes(folder + "/Sub.plist/inside.txt"), "inside");
  EXPECT_EQ(ReadBytes(PresetPath("Default Set")), defaultSet);
  EXPECT_EQ(Rows(), QStringList{"Sub"});
  EXPECT_EQ(List().ListIndex(), -1);
  EXPECT_EQ(Buttons(), (std::array<bool, 3>{false, false, false}));
}
