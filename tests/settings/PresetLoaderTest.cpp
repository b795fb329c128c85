/*
 * Loads preset files of many shapes with LoadPresetFile() and compares the result, the record and
 * the file's bytes afterwards. A file of at least 121 nodes is read as it stands, up to 61 pairs;
 * a shorter one is converted and written back. A failed load leaves the record alone and gives a
 * reason with the path. The Default Set is the exception among files: when it is unreadable it is
 * replaced by factory values, provided that the old file could be kept. The last test needs no
 * preset file and hands texts straight to ApplyPresetSlots().
 */
#include "settings/ApplyPreset.h"
#include "settings/PresetLoader.h"
#include "settings/PresetTestFiles.h"
#include "settings/SettingsFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <climits>
#include <functional>
#include <optional>

using namespace presettest;
using Failure = PresetLoadResult::Failure;

namespace {

Pairs Reversed(Pairs pairs) {
  std::reverse(pairs.begin(), pairs.end());
  return pairs;
}

// A record that differs from what any of the test files hold, to see that a failed load leaves it.
CurrentSetting Untouched() {
  // Starts from the factory values and changes two fields, so the other fields of an untouched
  // record still read as factory values.
  CurrentSetting r;
  r.ZielFotoBreite = 4242;
  r.NamePrefix = "before";
  return r;
}

// Takes the expected bytes from WriteFactoryPreset() itself, by way of a temporary file, so the
// tests hold no second copy of the format.
QByteArray FactoryPresetBytes() {
  testsupport::TempDir tmp;
  const FolderItem file = GetFolderItem(tmp.qpath() + "/factory.plist");
  WriteFactoryPreset(file);
  return FileBytes(file);
}

}  // namespace

TEST(PresetLoader, ReadsWhatTheFileHolds) {
  testsupport::TempDir tmp;
  const FolderItem file = GetFolderItem(tmp.qpath() + "/Test.plist");
  const Pairs full = With(FactoryPairs(), "Width", "1234");
  // Keeps Height's value but empties its key, so the 999 stands directly after the Width pair.
  Pairs emptyKeyInMiddle = With(full, "Height", "999");
  for (auto& p : emptyKeyInMiddle)
    if (p.first == "Height") p.first = "";

  struct Case {
    const char* label;
    QByteArray bytes;
    // Runs after the checks that all cases share, and only when the load succeeded.
    std::function<void(const CurrentSetting&, const PresetLoadResult&)> check;
  };
  const Case cases[] = {
      {"keys in another order", PlistBytes(Reversed(full)),
       [](const CurrentSetting& r, const PresetLoadResult&) {
         // A new record with one field changed: equality shows that the order of keys does not
         // matter and that nothing of Untouched(), such as the prefix "before", is left.
         CurrentSetting expected;
         expected.ZielFotoBreite = 1234;
         EXPECT_EQ(r, expected);
       }},
      {"indented, with a comment before the dict",
       "<?xml version=\"1.0\"?>\n<!DOCTYPE plist SYSTEM \"x.dtd\">\n<plist version=\"1.0\">\n"
       "  <!-- written by hand -->\n  <dict>\n" +
           PlistBytes(full).mid(PlistBytes(full).indexOf("<dict>") + 6).replace("<key>", "\n    <key>"),
       [](const CurrentSetting& r, const PresetLoadResult&) { EXPECT_EQ(r.ZielFotoBreite, 1234); }},
      {"a key named twice, later empty", PlistBytes([&] { Pairs p = full; p.insert(p.begin() + 10, {"Width", ""}); p.pop_back(); return p; }()),
       [](const CurrentSetting& r, const PresetLoadResult& res) {
         // The later pair wins even when it is empty, and an empty number reads as 0. Dropping the
         // last pair in this case keeps the count at 61.
         EXPECT_EQ(r.ZielFotoBreite, 0);
         EXPECT_EQ(res.values[PresetSlot::Width], "");
       }},
      {"foreign pair first pushes the last pair out", PlistBytes([&] { Pairs p = full; p.insert(p.begin(), {"Foreign", "x"}); return p; }()),
       [](const CurrentSetting& r, const PresetLoadResult&) {
         // Reading stops after 61 pairs whether their keys are known or not. The foreign pair uses
         // up one place, LimitDateMRange_ becomes the 62nd pair and is not read, and in a full
         // preset an unread key ends up empty, not at its factory value.
         EXPECT_EQ(r.ZielFotoBreite, 1234);
         EXPECT_EQ(r.LimitDateMRange, "");
       }},
      {"extra pairs after the 61", PlistBytes([&] { Pairs p = full; p.push_back({"Width", "1"}); return p; }()),
       [](const CurrentSetting& r, const PresetLoadResult& res) {
         // The second Width is the 62nd pair, so the rule that a later pair wins does not reach
         // it.
         EXPECT_EQ(r.ZielFotoBreite, 1234);
         EXPECT_FALSE(res.convertedOldPreset);
       }},
      {"empty key element lends its value to the key before", PlistBytes(emptyKeyInMiddle),
       [](const CurrentSetting& r, const PresetLoadResult&) {
         // A value without a key name goes to the key named last: Width's 1234 is replaced by 999,
         // and Height, which now has no pair, reads as 0.
         EXPECT_EQ(r.ZielFotoBreite, 999);
         EXPECT_EQ(r.ZielFotoHoehe, 0);
       }},
      {"30-digit number saturates", PlistBytes(With(full, "Width", "123456789012345678901234567890")),
       [](const CurrentSetting& r, const PresetLoadResult& res) {
         EXPECT_EQ(r.ZielFotoBreite, INT32_MAX);
         // The result's values keep the file's own text, while the record holds the converted
         // number.
         EXPECT_EQ(res.values[PresetSlot::Width], "123456789012345678901234567890");  // the label shows it
       }},
      {"blank and markup values", PlistBytes(With(With(full, "NameSuffix", "  "), "NamePrefix", "<&>")),
       [](const CurrentSetting& r, const PresetLoadResult&) {
         EXPECT_EQ(r.NameSuffix, "  ");
         EXPECT_EQ(r.NamePrefix, "<&>");
       }},
      {"out-of-range values load unchanged", PlistBytes(With(With(full, "SizePercent", "250"), "Quality", "101")),
       [](const CurrentSetting& r, const PresetLoadResult& res) {
         // Loading checks no ranges, so whoever uses these fields has to expect a percentage of
         // 250 or a quality of 101.
         EXPECT_EQ(r.ZielFotoProzent, 250);
         EXPECT_EQ(r.BildQualitaet, 101);
         EXPECT_EQ(res.values[PresetSlot::Quality], "101");
       }},
      {"empty rename mode reads as 0", PlistBytes(With(full, "RenameMenuIDX", "")),
       [](const CurrentSetting& r, const PresetLoadResult&) { EXPECT_EQ(r.RenameMenuIndex.Text(), "0"); }},
  };
  for (const Case& c : cases) {
    WriteBytes(file, c.bytes);
    // Begins with values that none of the files hold, so a field the load failed to set would
    // stand out.
    CurrentSetting record = Untouched();
    const PresetLoadResult result = LoadPresetFile(file, record);
    ASSERT_TRUE(result.ok()) << c.label << ": " << result.reason.toStdString();
    EXPECT_FALSE(result.convertedOldPreset) << c.label;
    EXPECT_EQ(FileBytes(file), c.bytes) << c.label << ": a full preset is never rewritten by loading";
    c.check(record, result);
  }
}

TEST(PresetLoader, BadFilesGiveAReasonAndChangeNothing) {
  testsupport::TempDir tmp;
  const FolderItem file = GetFolderItem(tmp.qpath() + "/Bad.plist");
  const QByteArray full = PlistBytes(FactoryPairs());
  QByteArray withControl = full;
  // The literal is split because a hex escape takes in every hex digit that follows: "\x0140"
  // would be a single escape, not the byte 01 and the text "40". XML 1.0 does not allow that byte.
  withControl.replace("<string>640</string>", "<string>6\x01" "40</string>");

  struct Case {
    const char* label;
    std::optional<QByteArray> bytes;  // nullopt: no file
    Failure failure;
  };
  // NilObject marks something expected that is absent: the dict, or the value of a known last key.
  // Unreadable or malformed files and a foreign root element give Other. Taking the last value
  // away leaves 121 nodes, enough to count as a full preset, so that file is not converted but
  // fails at its last key.
  const Case cases[] = {
      {"empty file", QByteArray(), Failure::Other},
      {"truncated", full.left(full.size() / 2), Failure::Other},
      {"not XML", "Width=640\nHeight=480\n", Failure::Other},
      {"not a property list", "<html><body><p>Width</p><p>640</p></body></html>", Failure::Other},
      {"plist without dict", "<plist version=\"1.0\"/>", Failure::NilObject},
      {"control character", withControl, Failure::Other},
      {"external entity", "<!DOCTYPE plist [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><plist><dict>"
                          "<key>Width</key><string>&e;</string></dict></plist>",
       Failure::Other},
      {"121 nodes ending in a known key without value", PlistBytes(FactoryPairs()).replace(
                                                            "<string>1010201011112011</string></dict>", "</dict>"),
       Failure::NilObject},
      {"missing file", std::nullopt, Failure::Other},
  };
  for (const Case& c : cases) {
    // Clears away the previous case's file, which the "missing file" case would otherwise find.
    QFile::remove(file.AbsolutePath());
    if (c.bytes) WriteBytes(file, *c.bytes);
    CurrentSetting record = Untouched();
    const PresetLoadResult result = LoadPresetFile(file, record);
    EXPECT_EQ(result.failure, c.failure) << c.label << ": " << result.reason.toStdString();
    EXPECT_TRUE(result.reason.contains(file.AbsolutePath())) << c.label;
    EXPECT_FALSE(result.defaultSetRestored) << c.label;
    EXPECT_FALSE(result.convertedOldPreset) << c.label;
    EXPECT_EQ(record, Untouched()) << c.label;
    if (c.bytes) EXPECT_EQ(FileBytes(file), *c.bytes) << c.label << ": never rewritten";
    else EXPECT_FALSE(file.Exists()) << c.label << ": not created";
  }

  CurrentSetting record = Untouched();
  // A FolderItem that names no file has no path to report, so only the kind of failure is checked.
  EXPECT_EQ(LoadPresetFile(FolderItem(), record).failure, Failure::NilObject);
  EXPECT_EQ(record, Untouched());
}

TEST(PresetLoader, OnlyAnUnreadableDefaultSetIsPutBackToFactoryValues) {
  QDir().mkpath(PresetFolder().AbsolutePath());
  const FolderItem other = PresetFile("Summer");
  const QByteArray garbage = "not a preset";

  // Another preset that cannot be read: the Default Set stays as the user saved it.
  testsupport::TempDir tmp;
  CurrentSetting custom;
  // A width of 1 marks this Default Set as the user's; factory values would bring back 640.
  custom.ZielFotoBreite = 1;
  SavePref(custom, DefaultSetFile());
  const QByteArray usersDefault = FileBytes(DefaultSetFile());
  WriteBytes(other, garbage);
  CurrentSetting record;
  PresetLoadResult result = LoadPresetFile(other, record);
  EXPECT_EQ(result.failure, Failure::Other);
  EXPECT_FALSE(result.defaultSetRestored);
  EXPECT_EQ(FileBytes(DefaultSetFile()), usersDefault);
  EXPECT_EQ(FileBytes(other), garbage);

  // The Default Set itself cannot be read: it gets the factory values back, and the bad file is
  // kept beside it under a hidden name (a newer one replacing an older copy), as the message says.
  const FolderItem kept = PresetFolder().Child(".Default Set.unreadable.plist");
  // One file that is not XML, one without a dict and one that is empty, so both kinds of failure
  // lead to the restore. Each round also has to replace the copy kept by the round before.
  for (const QByteArray& bad : {garbage, QByteArray("<plist/>"), QByteArray()}) {
    WriteBytes(DefaultSetFile(), bad);
    record = Untouched();
    result = LoadPresetFile(DefaultSetFile(), record);
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.defaultSetRestored);
    // Restoring repairs the file only. The load still counts as failed and the record keeps its
    // values, so a caller who wants the factory values has to load again.
    EXPECT_EQ(record, Untouched());
    EXPECT_EQ(FileBytes(DefaultSetFile()), FactoryPresetBytes());
    EXPECT_EQ(FileBytes(kept), bad);
    EXPECT_TRUE(result.reason.startsWith("The Preset could not be loaded:\n" + DefaultSetFile().AbsolutePath()));
    EXPECT_TRUE(result.reason.endsWith("\n\nThe Default Set was restored with the factory values.\n"
                                       "The unreadable file was kept as:\n" + kept.AbsolutePath()))
        << result.reason.toStdString();
  }
  EXPECT_FALSE(PresetNameOfFile(kept.Name()));  // no list shows the copy

  // No Default Set at all: nothing to keep.
  QFile::remove(kept.AbsolutePath());
  QFile::remove(DefaultSetFile().AbsolutePath());
  result = LoadPresetFile(DefaultSetFile(), record);
  // A missing Default Set is written anew just like an unreadable one, but the message then ends
  // without naming a copy.
  EXPECT_TRUE(result.defaultSetRestored);
  EXPECT_TRUE(result.reason.endsWith("\n\nThe Default Set was restored with the factory values."));
  EXPECT_FALSE(kept.Exists());
  EXPECT_EQ(FileBytes(DefaultSetFile()), FactoryPresetBytes());

  // Without a copy the user's file is not replaced.
  WriteBytes(DefaultSetFile(), garbage);
  QDir().mkpath(kept.AbsolutePath());  // a folder where the copy would go
  result = LoadPresetFile(DefaultSetFile(), record);
  // Keeping the old file comes before replacing it: with a folder in the way no copy can be made,
  // so the unreadable file stays where it is.
  EXPECT_FALSE(result.defaultSetRestored);
  EXPECT_EQ(FileBytes(DefaultSetFile()), garbage);
  // Left in place, the folder would block the copy for any later load of an unreadable Default
  // Set.
  QDir().rmdir(kept.AbsolutePath());
  QFile::remove(other.AbsolutePath());
}

TEST(PresetLoader, OldPresetIsConvertedOnceAndReported) {
  testsupport::TempDir tmp;
  const FolderItem file = GetFolderItem(tmp.qpath() + "/Summer.plist");
  // Two of the 61 pairs are missing, which leaves 118 nodes, so the file counts as old.
  WriteBytes(file, PlistBytes(With(Without(Without(FactoryPairs(), "WMtText"), "WMiX"), "Width", "800")));

  CurrentSetting record;
  PresetLoadResult result = LoadPresetFile(file, record);
  ASSERT_TRUE(result.ok()) << result.reason.toStdString();
  EXPECT_TRUE(result.convertedOldPreset);
  EXPECT_EQ(record.ZielFotoBreite, 800);
  // In an old preset a missing key takes its factory value, here 50, where a full preset would
  // read it as empty. Keys that are present, such as Width, keep theirs.
  EXPECT_EQ(record.WMimgX, 50);
  EXPECT_EQ(record.WMtxtText, CurrentSetting().WMtxtText);
  EXPECT_EQ(KeysInFile(file).size(), 61);
  EXPECT_EQ(OldPresetMessage(file),
            "''Summer'' is an old Preset.\n\nIt is now converted to the new format.\n"
            "Please check this Preset if it is still up-to-date and save it again.");

  // The conversion wrote all 61 keys, so the same file now has 122 nodes and is read as it is.
  result = LoadPresetFile(file, record);
  EXPECT_TRUE(result.ok());
  EXPECT_FALSE(result.convertedOldPreset);
}

// 120 nodes or fewer: an old preset, converted. 121 or more: read as it is.
TEST(PresetLoader, OldPresetBoundaryIs121Nodes) {
  testsupport::TempDir tmp;
  const FolderItem file = GetFolderItem(tmp.qpath() + "/Edge.plist");
  const QByteArray sixtyPairs = PlistBytes(Without(FactoryPairs(), "LimitDateMRange_"));  // 120 nodes
  struct Case {
    const char* label;
    QByteArray bytes;
    Failure failure;
    bool converted;
    QString lastRange;  // LimitDateMRange after the load
  };
  // A lone key added to 60 pairs makes 121 nodes, so neither of the last two files is converted. A
  // foreign key without a value is passed over and leaves the range empty; a known key without one
  // has nothing to store and fails the load.
  const Case cases[] = {
      {"120 nodes", sixtyPairs, Failure::None, true, "1010201011112011"},
      {"121 nodes, last a foreign key", QByteArray(sixtyPairs).replace("</dict>", "<key>Foreign</key></dict>"),
       Failure::None, false, ""},
      {"121 nodes, last a known key", QByteArray(sixtyPairs).replace("</dict>", "<key>LimitDateMRange_</key></dict>"),
       Failure::NilObject, false, ""},
  };
  for (const Case& c : cases) {
    WriteBytes(file, c.bytes);
    CurrentSetting record = Untouched();
    const PresetLoadResult result = LoadPresetFile(file, record);
    EXPECT_EQ(result.failure, c.failure) << c.label << ": " << result.reason.toStdString();
    EXPECT_EQ(result.convertedOldPreset, c.converted) << c.label;
    // After a failure the record still has the factory range from Untouched(), not the empty
    // lastRange, so the two are compared only when the load succeeded.
    if (result.ok()) { EXPECT_EQ(record.LimitDateMRange, c.lastRange) << c.label; }
    // The bytes must have changed when the file was converted, and must be the same when it was
    // not.
    EXPECT_EQ(FileBytes(file) == c.bytes, !c.converted) << c.label;
  }
}

TEST(ApplyPreset, PathsAreCheckedForExistence) {
  testsupport::TempDir tmp;
  const QString folder = QString::fromStdString(tmp.mkdir("out"));
  const QString picture = tmp.qpath() + "/mark.png";
  // Opening for writing creates an empty file. That is enough, because only the existence of the
  // picture is checked, not whether it can be read as an image.
  QFile(picture).open(QIODevice::WriteOnly);
  struct Case {
    const char* label;
    QString folderPath, picturePath;
    QString folderAfter, pictureAfter;
    // Also tells whether messages are expected: in each case folder and picture are either both
    // missing or both accepted.
    bool useTargetAfter;
  };
  // An empty path means nothing was chosen and is no error. A relative path counts as missing; it
  // is not looked up in the temporary folder. The kind of item is not checked, so a file passes as
  // the folder and a folder as the picture.
  const Case cases[] = {
      {"both exist", folder, picture, folder, picture, true},
      {"none chosen", "", "", "", "", true},
      // A gone item keeps its path (its drive may come back); the job asks for a folder.
      {"both missing", folder + "/gone", picture + ".gone", folder + "/gone", picture + ".gone", false},
      {"relative paths", "out", "mark.png", "out", "mark.png", false},
      {"a file where the folder should be", picture, folder, picture, folder, true},
  };
  for (const Case& c : cases) {
    PresetSlots values = FactorySlots();
    values[PresetSlot::DefaultTargetFolder] = c.folderPath;
    values[PresetSlot::WMiPath] = c.picturePath;
    // Switched on in every case, so a False afterwards can come only from the missing folder.
    values[PresetSlot::UseTarget] = "True";
    values[size_t(PresetSlotOf(u"WMiStatus"))] = "True";
    CurrentSetting record;
    const QStringList messages = ApplyPresetSlots(values, record);
    EXPECT_EQ(record.DefaultTargetFolder, c.folderAfter) << c.label;
    EXPECT_EQ(record.WMimgPath, c.pictureAfter) << c.label;
    EXPECT_EQ(record.UseTarget, c.useTargetAfter) << c.label;
    EXPECT_TRUE(record.WMimgStatus) << c.label << ": the stamp switch keeps its stored value";
    // When both items are missing, the folder's message comes first.
    EXPECT_EQ(messages, c.useTargetAfter ? QStringList() : QStringList({FolderMissingMessage(), ImageMissingMessage()}))
        << c.label;
    // NamesMissingItem() has to agree with the outcome above: false for an empty path, true for a
    // path with nothing there and for a relative one.
    EXPECT_EQ(NamesMissingItem(c.folderPath), !c.useTargetAfter) << c.label;
  }
  EXPECT_EQ(FolderMissingMessage(), "FOLDER does NOT exist!\nPlease set a NEW Default Folder!");
  EXPECT_EQ(ImageMissingMessage(), "The Image does NOT exist!\nPlease choose a NEW image!");
}
