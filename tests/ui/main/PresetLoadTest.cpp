// Loading presets that cannot be read, and old presets that are converted.
#include "ui/main/MainWinFixture.h"

#include <QFileInfo>

using namespace mainwintest;

// Loads presets through the popup of an opened main window and checks the settings, the labels,
// the messages and the bytes of the preset files. Presets are written before OpenMain so that the
// popup lists them, and setting the list index is what starts a load. Dialog answers are scripted
// before that step, because the message appears while it runs.
class PresetLoadTest : public MainWinTest {
protected:
  // Rows are looked up by name because their numbers shift with the presets in the folder. A name
  // not listed gives -1, which as a list index means no selection.
  int RowOf(MainWinClass& window, const QString& name) {
    for (int row = 0; row < window.PresetMenu->ListCount(); ++row)
      if (window.PresetMenu->List(row) == name) return row;
    return -1;
  }
};

TEST_F(PresetLoadTest, ABrokenPresetIsReportedAndChangesNothing) {
  // Three ways to be unreadable: text that is no plist, a real preset cut off after 700 bytes, and
  // a file of no bytes.
  const std::pair<const char*, QByteArray> broken[] = {
      {"Garbage", "this is no preset"},
      {"Truncated", PlistBytes(PresetPairs()).left(700)},
      {"Empty", ""},
  };
  MakeFirstRunFiles();
  for (const auto& [name, bytes] : broken) WriteBytes(PresetPath(name), bytes);
  const QByteArray defaultSet = ReadBytes(PresetPath("Default Set"));
  MainWinClass& window = OpenMain();
  // 12 is not the quality stored in Default Set, so quietly loading that preset again after the
  // failure would show up in the comparison of the settings.
  window.BildQualitaet = 12;
  const CurrentSetting before = window.Settings();
  const int defaultRow = RowOf(window, "Default Set");
  for (const auto& [name, bytes] : broken) {
    SCOPED_TRACE(name);
    ScriptedDialogs dialogs;
    dialogs.Press("OK", QString(name) + ".plist");
    window.PresetMenu->SetListIndex(RowOf(window, name));
    // value(0) gives an empty string if no message came, so the check fails instead of reading
    // past the end of the list.
    EXPECT_TRUE(dialogs.Messages().value(0).contains("could not be loaded"));
    EXPECT_EQ(window.Settings(), before);
    // The broken file must stay as it was, neither repaired nor overwritten.
    EXPECT_EQ(ReadBytes(PresetPath(name)), bytes);
    // The popup goes back to the preset whose settings are in effect.
    EXPECT_EQ(window.PresetMenu->Text(), "Default Set");
    // PreS has to return together with the popup text, or the two would name different presets.
    EXPECT_EQ(window.PreS, defaultRow);
  }
  EXPECT_EQ(ReadBytes(PresetPath("Default Set")), defaultSet);
}

TEST_F(PresetLoadTest, APresetThatVanishedIsReportedByName) {
  MakeFirstRunFiles();
  WritePreset("Gone", PresetPairs({{"Quality", "33"}}));
  MainWinClass& window = OpenMain();
  // Deleted only after the window has listed it, so the row is still there to be chosen.
  QFile::remove(PresetPath("Gone"));
  ScriptedDialogs dialogs;
  dialogs.Press("OK", "Gone.plist");
  window.PresetMenu->SetListIndex(RowOf(window, "Gone"));
  // 80 is the quality already in effect; the vanished preset held 33.
  EXPECT_EQ(window.BildQualitaet, 80);
  EXPECT_FALSE(QFileInfo::exists(PresetPath("Gone")));
}

TEST_F(PresetLoadTest, AnUnreadableDefaultSetIsRestoredWithTheFactoryValues) {
  MakeFirstRunFiles();
  // The plist breaks off after a key, so reading fails while the window opens. That is why the
  // answer is scripted before OpenMain.
  WriteBytes(PresetPath("Default Set"), "<plist><dict><key>Quality</key>");
  ScriptedDialogs dialogs;
  dialogs.Press("OK", "Default Set.plist");
  MainWinClass& window = OpenMain();
  EXPECT_TRUE(window.Visible());
  EXPECT_TRUE(ReadBytes(PresetPath("Default Set")).contains("<key>Quality</key><string>80</string>"));
  // The popup is listed again; nothing is selected and nothing loaded (no endless repair).
  EXPECT_EQ(window.PresetMenu->ListCount(), 1);
  EXPECT_EQ(window.PresetMenu->ListIndex(), -1);
  // Choosing it now loads the restored file.
  window.PresetMenu->SetListIndex(0);
  EXPECT_EQ(window.ZielFotoQualityFeld->Text(), "80");
}

TEST_F(PresetLoadTest, AnOldPresetIsConvertedOnceWithItsMessage) {
  MakeFirstRunFiles();
  WritePreset("Summer", {{"Quality", "44"}, {"RenameMenuIDX", "1"}, {"NamePrefix", "S_"}});
  MainWinClass& window = OpenMain();
  ScriptedDialogs dialogs;
  // This step runs while the message is up, so it sees the labels as they are at that moment and
  // not after the load has ended.
  dialogs.Then([&] {
    // The message comes after the summary shows the new values.
    EXPECT_EQ(window.ZielFotoQualityFeld->Text(), "44");
    EXPECT_EQ(window.ZielFotoNameFeld->Text(), "S_FileName.jpg");
  });
  dialogs.Press("OK", "''Summer'' is an old Preset.");
  window.PresetMenu->SetListIndex(RowOf(window, "Summer"));
  EXPECT_EQ(window.BildQualitaet, 44);
  EXPECT_EQ(dialogs.Messages().value(0),
            "''Summer'' is an old Preset.\n\nIt is now converted to the new format.\n"
            "Please check this Preset if it is still up-to-date and save it again.");
  const QByteArray converted = ReadBytes(PresetPath("Summer"));
  // The old file held three keys; the conversion fills in the rest, such as WMiX below.
  EXPECT_EQ(converted.count("<key>"), 61);
  EXPECT_TRUE(converted.contains("<key>WMiX</key><string>50</string>"));

  // Loading it again shows no message.
  window.PresetMenu->SetListIndex(RowOf(window, "Default Set"));
  window.PresetMenu->SetListIndex(RowOf(window, "Summer"));
  // The same recorder is still in use, so a second message would raise the count to 2.
  EXPECT_EQ(dialogs.Messages().size(), 1);
  EXPECT_EQ(ReadBytes(PresetPath("Summer")), converted);
}

TEST_F(PresetLoadTest, AMissingFolderOrPictureKeepsItsStoredPathAndTurnsTheFolderOff) {
  MakeFirstRunFiles();
  WritePreset("Moved", PresetPairs({{"DefaultTargetFolder", Prefs("no such folder/")}, {"UseTarget", "True"},
                                    {"WMiPath", Prefs("gone.png")}}));
  MainWinClass& window = OpenMain();
  window.PresetMenu->SetListIndex(RowOf(window, "Moved"));
  EXPECT_EQ(window.DefaultTargetFolder, Prefs("no such folder/"));
  EXPECT_EQ(window.WMimgPath, Prefs("gone.png"));
  // The preset stores "True", but the switch goes off because the folder does not exist. The path
  // itself stays in the settings.
  EXPECT_FALSE(window.UseTarget);
  EXPECT_EQ(window.BGdf->FillColor(), RGB(214, 219, 191));
}
