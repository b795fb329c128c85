/*
 * Pins down what the settings code writes and how it reads it back: the default set and status
 * file of a first run, saved presets, failed writes and refused paths. Expected contents are
 * spelled out or built from hand-written pairs, then compared as bytes or loaded into a record.
 * Several tests use the program's own preferences folder, others a temporary one. The failed
 * writes run in a forked child, because the size limit that provokes them holds for a whole
 * process.
 */
#include "platform/files/NativePath.h"
#include "platform/files/TextFile.h"
#include "settings/PresetLoader.h"
#include "settings/PresetRewrite.h"
#include "settings/PresetTestFiles.h"
#include "settings/PropertyList.h"
#include "settings/SettingsFiles.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <cerrno>
#include <cstring>
#include <functional>

using namespace presettest;

namespace {

// Makes missing parent folders too and accepts an existing one, so a test can run alone or after
// others.
void EnsurePresetFolder() { QDir().mkpath(PresetFolder().AbsolutePath()); }

}  // namespace

TEST(SettingsFiles, FirstRunDefaultSetIsExact) {
  EnsurePresetFolder();
  FirstSet();
  // The order used when saving, which is not the slot order of a rewritten preset:
  // FileArrangement_ follows Quality directly here, but comes near the end there.
  const QByteArray expected = WrittenFile({
      {"PrefTabIDX", "0"}, {"ResizeMenuIDX", "1"}, {"SizePercent", "31"}, {"Width", "640"},
      {"Height", "480"}, {"FixedWH", "W"}, {"LongSide", "800"}, {"CFactor", "50"}, {"RenameMenuIDX", "0"},
      {"NameNummer", "1"}, {"NameNummerFormat", "00"}, {"NameIncrement", "1"}, {"NamePrefix", ""},
      {"NameSuffix", ""}, {"NameFind", ""}, {"NameReplace", ""}, {"NameLastIndex", "False"},
      {"NameLastIndexValue", "1"}, {"DefaultTargetFolder", ""}, {"UseTarget", "False"}, {"Quality", "80"},
      {"FileArrangement_", "0"}, {"FileArrangementStatus", "False"}, {"AddFiles", "False"},
      {"SubFolder", "False"}, {"OFDate", "False"}, {"QuitAfterJob", "False"}, {"Resolution", "72"},
      {"Rotation", "0"}, {"WMTabIDX", "0"}, {"WMtStatus", "False"},
      {"WMtText", "www.pelbrix.example    Resize all of your pictures in one step."}, {"WMtFont", ""},
      {"WMtFontIDX", "0"}, {"WMtFontStyle", "0"}, {"WMtSize", "18"}, {"WMtColor", "&amp;hB2B2B2"},
      {"WMtOpacity", "False"}, {"WMtOpacityValue", "60"}, {"WMtX", "1"}, {"WMtY", "100"},
      {"WMiStatus", "False"}, {"WMiPath", ""}, {"WMiSize", "100"}, {"WMiOpacity", "False"},
      {"WMiOpacityValue", "60"}, {"WMiX", "1"}, {"WMiY", "100"}, {"LimitMenu_", "0"}, {"LimitH_", "600"},
      {"LimitW_", "800"}, {"LPL_", "W"}, {"LPP_", "H"}, {"LPLvalue_", "800"}, {"LPPvalue_", "600"},
      {"LimitDateC_", "10102010"}, {"LimitDateCMenu_", "0"}, {"LimitDateM_", "10102010"},
      {"LimitDateMMenu_", "0"}, {"LimitDateCRange_", "1010201011112011"},
      {"LimitDateMRange_", "1010201011112011"}});
  EXPECT_EQ(FileBytes(DefaultSetFile()), expected);
  EXPECT_EQ(PresetFile("Summer").Name(), "Summer.plist");
  // A name that is empty, starts with a dot or contains a slash is refused, as it would give a
  // hidden file or lead into another folder.
  for (const char* name : {"a/b", "", ".", "..", ".hidden", ". Summer"})
    EXPECT_THROW(PresetFile(name), NilObjectException) << '"' << name << '"';
  // Only a leading dot is refused. A trailing one is kept, hence two dots before the extension,
  // and a blank in front of a dot is not trimmed away.
  EXPECT_EQ(PresetFile("Summer.").Name(), "Summer..plist");
  EXPECT_EQ(PresetFile(" .Summer").Name(), " .Summer.plist");
  EXPECT_EQ(PresetNameOfFile("Summer.plist"), QString("Summer"));
  // The way back applies the same rule about dots, and a file without the .plist extension is no
  // preset.
  EXPECT_EQ(PresetNameOfFile(".hidden.plist"), std::nullopt);
  EXPECT_EQ(PresetNameOfFile("notes.txt"), std::nullopt);
  EXPECT_EQ(DefaultSetFile().AbsolutePath(),
            SpecialFolder::Preferences().AbsolutePath() + "/com.Pelbrix.Presets/Default Set.plist");

  // Saving the factory record gives the same bytes.
  testsupport::TempDir tmp;
  const FolderItem saved = GetFolderItem(tmp.qpath() + "/Saved.plist");
  // FirstSet and an ordinary save have to agree, so a change to the factory values or to the
  // writing order must reach both.
  SavePref(CurrentSetting(), saved);
  EXPECT_EQ(FileBytes(saved), expected);
}

TEST(SettingsFiles, FirstRunStatusFileIsExactAndReadsBack) {
  // Without a preset name the fourth pair is left out altogether, not written empty.
  FirstStatus("0", "", "");
  EXPECT_EQ(FileBytes(StatusFile()),
            WrittenFile({{"PresetStatus", "0"}, {"WinPosLeft", ""}, {"WinPosTop", ""}}));
  EXPECT_EQ(StatusFile().AbsolutePath(), SpecialFolder::Preferences().AbsolutePath() + "/com.Pelbrix.plist");

  FirstStatus("3", "-20", "170.5");
  StatusFileValues v = ReadStatusFile(StatusFile());
  EXPECT_FALSE(v.NeedsRewrite());
  // Keys and values are counted as separate nodes, so three pairs give 6.
  EXPECT_EQ(v.dictChildCount, 6);
  EXPECT_EQ(v.PresetStatus, "3");
  EXPECT_EQ(v.WinPosLeft, "-20");
  // Positions stay text, so the fraction is neither rounded nor dropped.
  EXPECT_EQ(v.WinPosTop, "170.5");
  EXPECT_EQ(v.PresetName, "");

  // The chosen preset's name follows the three pairs older readers take.
  FirstStatus("3", "-20", "170.5", "Web & Print");
  EXPECT_EQ(FileBytes(StatusFile()),
            WrittenFile({{"PresetStatus", "3"}, {"WinPosLeft", "-20"}, {"WinPosTop", "170.5"},
                         {"PresetName", "Web &amp; Print"}}));
  v = ReadStatusFile(StatusFile());
  EXPECT_EQ(v.PresetStatus, "3");
  EXPECT_EQ(v.PresetName, "Web & Print");
}

TEST(SettingsFiles, StatusFileReading) {
  testsupport::TempDir tmp;
  const FolderItem file = GetFolderItem(tmp.qpath() + "/status.plist");
  struct Case {
    const char* label;
    QByteArray bytes;
    bool needsRewrite;
    QString status, left, top;
    QString name = "";
  };
  // A dict with fewer than five nodes, such as two pairs with four, asks for a rewrite and yields
  // no values. Otherwise the status and the two positions are looked up by key, in whatever order,
  // among the first three pairs only, while PresetName is found anywhere. With PresetName in
  // front, WinPosLeft moves to fourth place and reads as empty. In the indented case, line breaks
  // between elements do not count as nodes.
  const Case cases[] = {
      {"two pairs", PlistBytes({{"PresetStatus", "4"}, {"WinPosLeft", "10"}}), true, "", "", ""},
      {"exactly five nodes: read, the fifth a key without value",
       "<plist><dict><key>PresetStatus</key><string>1</string><key>WinPosLeft</key><string>7</string>"
       "<key>X</key></dict></plist>",
       false, "1", "7", ""},
      {"the name anywhere; it still takes one of the first three places",
       PlistBytes({{"PresetName", "Web"}, {"WinPosTop", "50"}, {"PresetStatus", "2"}, {"WinPosLeft", "7"}}), false,
       "2", "", "50", "Web"},
      {"a name key without value reads as none",
       "<plist><dict><key>PresetStatus</key><string>1</string><key>WinPosLeft</key><string>7</string>"
       "<key>WinPosTop</key><string>9</string><key>PresetName</key></dict></plist>",
       false, "1", "7", "9", ""},
      {"other order", PlistBytes({{"WinPosTop", "50"}, {"PresetStatus", "2"}, {"WinPosLeft", "7"}}), false,
       "2", "7", "50"},
      {"fourth pair not read",
       PlistBytes({{"PresetStatus", "1"}, {"X", "x"}, {"WinPosLeft", "7"}, {"WinPosTop", "9"}}), false, "1",
       "7", ""},
      {"indented", "<plist>\n  <dict>\n    <key>PresetStatus</key>\n    <string>5</string>\n"
                   "    <key>WinPosLeft</key>\n    <string/>\n    <key>WinPosTop</key>\n"
                   "    <string>44</string>\n  </dict>\n</plist>\n",
       false, "5", "", "44"},
  };
  for (const Case& c : cases) {
    WriteBytes(file, c.bytes);
    const StatusFileValues v = ReadStatusFile(file);
    EXPECT_EQ(v.NeedsRewrite(), c.needsRewrite) << c.label;
    EXPECT_EQ(v.PresetStatus, c.status) << c.label;
    EXPECT_EQ(v.WinPosLeft, c.left) << c.label;
    EXPECT_EQ(v.WinPosTop, c.top) << c.label;
    EXPECT_EQ(v.PresetName, c.name) << c.label;
  }
  // Five nodes whose fifth is one of the three keys: its value is missing.
  WriteBytes(file, "<plist><dict><key>PresetStatus</key><string>1</string><key>WinPosLeft</key>"
                   "<string>7</string><key>WinPosTop</key></dict></plist>");
  // The unknown key X was accepted as fifth node without a value; WinPosTop is one of the keys
  // looked up, so its missing value is an error.
  EXPECT_THROW(ReadStatusFile(file), NilObjectException);
  WriteBytes(file, "<plist><dict><key>PresetStatus</key>");
  // Each failure keeps its own exception type: text cut off in the middle, a root without a dict,
  // and a file that does not exist.
  EXPECT_THROW(ReadStatusFile(file), XmlException);
  WriteBytes(file, "<plist/>");
  EXPECT_THROW(ReadStatusFile(file), NilObjectException);
  EXPECT_THROW(ReadStatusFile(GetFolderItem(tmp.qpath() + "/missing.plist")), IOException);
}

TEST(SettingsFiles, SavedPresetLoadsBackEveryField) {
  testsupport::TempDir tmp;
  const CurrentSetting saved = DistinctRecord(tmp.qpath());
  for (const PresetKey& key : PresetKeys())  // so that the round trip covers every field
    ASSERT_NE(SettingText(saved, key), SettingText(CurrentSetting(), key)) << key.key.toString().toStdString();

  const FolderItem file = GetFolderItem(tmp.qpath() + "/All.plist");
  SavePref(saved, file);
  CurrentSetting loaded;
  const PresetLoadResult result = LoadPresetFile(file, loaded);
  ASSERT_TRUE(result.ok()) << result.reason.toStdString();
  // A saved preset holds the full set of keys, so loading it must not start a conversion.
  EXPECT_FALSE(result.convertedOldPreset);
  // Holds because DistinctRecord created the folder and the picture its paths name.
  EXPECT_TRUE(result.missingPaths.isEmpty());
  EXPECT_EQ(loaded, saved);
  EXPECT_EQ(loaded.NameSuffix, " ");
  EXPECT_EQ(loaded.NamePrefix, "PHstring&<b>");
  // Besides filling the record, the result carries the stored texts by slot.
  EXPECT_EQ(result.values[PresetSlot::Width], "-3");

  // Same record, same bytes; a save replaces whatever the file held.
  const QByteArray first = FileBytes(file);
  WriteBytes(file, PlistBytes({{"Width", "1"}, {"Foreign", "x"}}));
  SavePref(saved, file);
  EXPECT_EQ(FileBytes(file), first);
}

TEST(SettingsFiles, NilTargetWritesNothing) {
  // A nil item means that there is nowhere to write; the writers return quietly instead of
  // throwing.
  EXPECT_NO_THROW(SavePref(CurrentSetting(), FolderItem()));
  EXPECT_NO_THROW(WriteFactoryPreset(FolderItem()));
  const PlistPair pair{u"a", "b"};
  EXPECT_NO_THROW(WritePropertyListFile(FolderItem(), std::span(&pair, 1)));
}

TEST(SettingsFiles, FailedWriteKeepsTheOldFileAndNamesIt) {
  testsupport::TempDir tmp;
  const FolderItem file = GetFolderItem(tmp.qpath() + "/Summer.plist");
  // One missing key makes the preset old, so the conversion has something to fill and really
  // attempts a write.
  const QByteArray old = PlistBytes(Without(FactoryPairs(), "WMtText"));  // an old preset
  struct Case {
    const char* label;
    std::function<void()> write;
  };
  const Case cases[] = {
      {"SavePref", [&] { SavePref(CurrentSetting(), file); }},
      {"factory preset", [&] { WriteFactoryPreset(file); }},
      {"conversion", [&] { ConvertOldPresetFile(file); }},
      {"last number", [&] { StoreLastIndexInPresetFile(file, 5); }},
  };
  for (const Case& c : cases) {
    // Has to happen in the parent, before the limit applies, because these bytes already exceed
    // it.
    WriteBytes(file, old);
    // The limit is sure to be hit: the tags alone take 28 bytes a pair, so 61 pairs need 1708
    // bytes before any key or value. An exception cannot cross from the child into the test, so
    // the outcome travels as an exit code.
    const int code = testsupport::WithFileSizeLimit(1024, [&] {
      try {
        c.write();
      } catch (const IOException& e) {
        // The path has to be that of the preset itself, whatever file was being written when the
        // limit struck.
        return e.path() == file.AbsolutePath().toStdString() ? 0 : 2;
      } catch (...) {
        return 3;
      }
      return 1;
    });
    EXPECT_EQ(code, 0) << c.label << " (1: no exception, 2: wrong path, 3: other exception)";
    EXPECT_EQ(FileBytes(file), old) << c.label;
    // Hidden files are listed too, so a partly written file left behind under another name would
    // be noticed.
    EXPECT_EQ(QDir(tmp.qpath()).entryList(QDir::Files | QDir::Hidden), QStringList{"Summer.plist"}) << c.label;
  }

  // The handled rewriter reports it through the message callback, with the file's path.
  WriteBytes(file, old);
  // Here the exception is caught by the rewriter, so what counts is the message. It is checked
  // inside the child, since the parent's memory never sees the text. The size-limit helper ignores
  // the signal for oversized files, which makes the write fail with EFBIG, and the message has to
  // carry that reason.
  const int code = testsupport::WithFileSizeLimit(1024, [&] {
    QString message;
    PresetRewriteCallbacks callbacks;
    callbacks.showMessage = [&](const QString& text) { message = text; };
    SavePreSetForLastIDX(file, 5, callbacks);
    return message.contains(file.AbsolutePath()) && message.contains(std::strerror(EFBIG)) ? 0 : 1;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(FileBytes(file), old);
}

// A preset keeps a path as it is, or refuses it before anything is written: a name with a byte
// that is not UTF-8 (kept by nativepath as a lone surrogate) or a control character XML cannot
// hold would be written without it and name another file. The message names the path as it is
// shown, U+FFFD for each such byte; the old file stays, and no new one is made.
TEST(SettingsFiles, APresetKeepsAPathAsItIsOrRefusesIt) {
  testsupport::TempDir tmp;
  EnsurePresetFolder();
  // The byte E9 is é in Latin-1 but an incomplete sequence in UTF-8, so the name cannot be decoded
  // as it stands.
  const QString latin1 = nativepath::FromNative(QByteArray("/media/card/caf\xe9"));
  const QString shownLatin1 = QStringLiteral("/media/card/caf\uFFFD");
  const struct {
    const char* label;
    // A pointer to member lets one table cover both path fields of the record.
    QString CurrentSetting::*field;
    QString path;
    QString refusal;  // empty: kept as it is
  } cases[] = {
      {"a folder not UTF-8", &CurrentSetting::DefaultTargetFolder, latin1,
       "the default target folder ''" + shownLatin1 + "'': " + UnkeptPathReason()},
      {"a picture not UTF-8", &CurrentSetting::WMimgPath, latin1 + ".png",
       "the watermark picture ''" + shownLatin1 + ".png'': " + UnkeptPathReason()},
      {"a picture with a control character", &CurrentSetting::WMimgPath, QStringLiteral("/tmp/mark\x01.png"),
       "the watermark picture ''/tmp/mark\x01.png'': " + UnkeptPathReason()},
      {"a folder of any text", &CurrentSetting::DefaultTargetFolder,
       QStringLiteral("/tmp/caf\u00e9 & <b>\t\uFFFD \U0001F600"), ""},
      {"a picture of any text", &CurrentSetting::WMimgPath, QStringLiteral("/tmp/\u00fc\r\n\"'.png"), ""},
  };
  const FolderItem existing = GetFolderItem(tmp.qpath() + "/Summer.plist");
  const QByteArray old = PlistBytes(FactoryPairs());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    CurrentSetting record;
    record.*c.field = c.path;
    // The predicate has to agree with what the saves below do: true exactly where they succeed.
    EXPECT_EQ(PresetCanKeepPath(c.path), c.refusal.isEmpty());
    // Built anew for each case because the lambdas capture that case's record by reference.
    const struct {
      const char* road;
      FolderItem file;
      std::function<void()> save;
    } roads[] = {
        {"over a preset", existing, [&] { SavePref(record, existing); }},
        {"a new preset", PresetFile("New"), [&] { SavePresetInFolder(record, "New"); }},
    };
    for (const auto& road : roads) {
      SCOPED_TRACE(road.road);
      // Both files are reset for each road; otherwise a preset left by an accepted path could pass
      // for the result of a later save, or make the check for a new file fail.
      WriteBytes(existing, old);
      QFile::remove(PresetFile("New").AbsolutePath());
      if (c.refusal.isEmpty()) {
        road.save();
        CurrentSetting loaded;
        // Loading compares the path itself, so a character lost or replaced on the way to the file
        // would show.
        ASSERT_TRUE(LoadPresetFile(road.file, loaded).ok());
        EXPECT_EQ(loaded.*c.field, c.path);
        continue;
      }
      try {
        road.save();
        // Reached only when the save did not throw; it records the failure without throwing, so
        // the checks on the files still run.
        ADD_FAILURE() << "saved";
      } catch (const IOException& e) {
        // The exception names the preset that was to be written, while its reason names the path
        // that was refused.
        EXPECT_EQ(e.path(), road.file.AbsolutePath().toStdString());
        EXPECT_EQ(QString::fromStdString(e.reason()), c.refusal);
      }
      // Checked on both roads: a refused new preset must not touch the neighbouring file, and a
      // refused overwrite must not create another.
      EXPECT_EQ(FileBytes(existing), old);
      EXPECT_FALSE(PresetFile("New").Exists());
    }
  }
}
