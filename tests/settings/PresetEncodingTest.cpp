// Preset and status files written in another encoding than UTF-8: read as their byte-order mark
// or XML declaration says, written back as UTF-8.
#include "settings/PresetLoader.h"
#include "settings/PresetRewrite.h"
#include "settings/PresetTestFiles.h"
#include "settings/SettingsFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace presettest;

namespace {

// Both accented letters exist in Latin-1, so toLatin1() loses nothing. They take one byte there
// and two in UTF-8, so a file decoded with the wrong encoding cannot give this text back.
const QString kCafe = QString::fromUtf8("Caf\xC3\xA9 \xC3\xBC");  // "Café ü"

// The property list of these pairs, declared and encoded as `encoding`.
QByteArray Encoded(const Pairs& pairs, const char* encoding) {
  const QString text = QString::fromUtf8(PlistBytes(pairs))
                           .replace("encoding=\"UTF-8\"", QStringLiteral("encoding=\"%1\"").arg(encoding));
  // Only this exact name gives Latin-1 bytes; with any other name the bytes below are UTF-16,
  // whatever the declaration says.
  if (qstrcmp(encoding, "ISO-8859-1") == 0) return text.toLatin1();
  // UTF-16, little-endian, with its byte-order mark.
  QByteArray bytes("\xFF\xFE", 2);
  // Low byte first: "é" is U+00E9 and becomes E9 00.
  for (const QChar c : text) bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
  return bytes;
}

}  // namespace

TEST(PresetEncoding, APresetReadsInItsDeclaredEncoding) {
  testsupport::TempDir tmp;
  const FolderItem file = GetFolderItem(tmp.qpath() + "/Latin.plist");
  for (const char* encoding : {"ISO-8859-1", "UTF-16"}) {
    const QByteArray bytes = Encoded(With(FactoryPairs(), "NamePrefix", kCafe), encoding);
    WriteBytes(file, bytes);
    CurrentSetting record;
    const PresetLoadResult result = LoadPresetFile(file, record);
    ASSERT_TRUE(result.ok()) << encoding << ": " << result.reason.toStdString();
    EXPECT_EQ(record.NamePrefix, kCafe) << encoding;
    // A full set of 61 pairs is not an old preset, so the load has no conversion to write back and
    // the file keeps its own encoding.
    EXPECT_EQ(FileBytes(file), bytes) << encoding << ": loading a full preset writes nothing";
  }
}

// Rewriting keeps every character: the file is written back in UTF-8, as every file is.
TEST(PresetEncoding, RewritingADeclaredEncodingKeepsItsCharacters) {
  testsupport::TempDir tmp;
  const FolderItem file = GetFolderItem(tmp.qpath() + "/Old.plist");
  // An old preset: converted when it is loaded.
  WriteBytes(file, Encoded({{"NamePrefix", kCafe}, {"Width", "300"}}, "ISO-8859-1"));
  CurrentSetting record;
  // Two pairs are four nodes, far below the 121 that mark a full preset, so this load converts the
  // file and writes it back.
  ASSERT_TRUE(LoadPresetFile(file, record).ok());
  EXPECT_EQ(record.NamePrefix, kCafe);
  EXPECT_EQ(ValueInFile(file, "NamePrefix"), kCafe);
  EXPECT_TRUE(FileBytes(file).startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));

  // A full preset in which the last number is stored.
  WriteBytes(file, Encoded(With(FactoryPairs(), "NamePrefix", kCafe), "ISO-8859-1"));
  // Storing the number rewrites a file that is still Latin-1: its text has to be decoded before it
  // goes out as UTF-8, or the prefix would be damaged.
  StoreLastIndexInPresetFile(file, 12);
  EXPECT_EQ(ValueInFile(file, "NamePrefix"), kCafe);
  EXPECT_EQ(ValueInFile(file, "NameLastIndexValue"), "12");
  // A fresh record, so the prefix checked below can come only from this second load.
  record = CurrentSetting();
  ASSERT_TRUE(LoadPresetFile(file, record).ok());
  EXPECT_EQ(record.NamePrefix, kCafe);
}

TEST(PresetEncoding, AUtf16DefaultSetIsReadNotReplaced) {
  QDir().mkpath(PresetFolder().AbsolutePath());
  // Width 1234 is not the factory 640, so a Default Set put back to factory values could not pass
  // for the one written here.
  const QByteArray bytes = Encoded(With(FactoryPairs(), "Width", "1234"), "UTF-16");
  WriteBytes(DefaultSetFile(), bytes);
  CurrentSetting record;
  const PresetLoadResult result = LoadPresetFile(DefaultSetFile(), record);
  ASSERT_TRUE(result.ok()) << result.reason.toStdString();
  EXPECT_FALSE(result.defaultSetRestored);
  EXPECT_EQ(record.ZielFotoBreite, 1234);
  EXPECT_EQ(FileBytes(DefaultSetFile()), bytes);
  FirstSet();
}

TEST(PresetEncoding, AnUnknownEncodingIsAFailureNamingTheFile) {
  testsupport::TempDir tmp;
  const FolderItem file = GetFolderItem(tmp.qpath() + "/Odd.plist");
  // The declared name changes while the content stays as it was, so it is the unknown name that
  // makes the load fail.
  const QByteArray bytes = QByteArray(PlistBytes(FactoryPairs())).replace("UTF-8", "X-NO-SUCH-CODE");
  WriteBytes(file, bytes);
  CurrentSetting record;
  const PresetLoadResult result = LoadPresetFile(file, record);
  EXPECT_EQ(result.failure, PresetLoadResult::Failure::Other);
  EXPECT_TRUE(result.reason.contains(file.AbsolutePath()));
  EXPECT_EQ(record, CurrentSetting());
  EXPECT_EQ(FileBytes(file), bytes);
}

TEST(PresetEncoding, TheStatusFileReadsInItsDeclaredEncoding) {
  testsupport::TempDir tmp;
  const FolderItem file = GetFolderItem(tmp.qpath() + "/status.plist");
  WriteBytes(file, Encoded({{"PresetStatus", "2"}, {"WinPosLeft", "7"}, {"WinPosTop", "50"}, {"PresetName", kCafe}},
                           "UTF-16"));
  const StatusFileValues values = ReadStatusFile(file);
  EXPECT_EQ(values.PresetStatus, "2");
  EXPECT_EQ(values.WinPosTop, "50");
  EXPECT_EQ(values.PresetName, kCafe);
}
