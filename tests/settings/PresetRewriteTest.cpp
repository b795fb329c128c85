#include "settings/PresetRewrite.h"
#include "settings/PresetTestFiles.h"
#include "settings/PropertyList.h"
#include "settings/SettingsFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <map>

using namespace presettest;

namespace {

QStringList SlotOrder() {
  QStringList names;
  for (QStringView n : PresetKeyNames()) names << n.toString();
  return names;
}

// Records which callbacks a rewrite used.
struct Calls {
  int rebuild = 0, preferences = 0;
  QStringList messages;
  PresetRewriteCallbacks callbacks() {
    return {[this] { ++rebuild; }, [this] { ++preferences; }, [this](const QString& m) { messages << m; }};
  }
};

}  // namespace

TEST(PresetRewrite, ConversionFillsMissingAndEmptyKeys) {
  testsupport::TempDir tmp;
  const FolderItem file = GetFolderItem(tmp.qpath() + "/Old.plist");
  const QString factoryText = CurrentSetting().WMtxtText;
  struct Case {
    const char* label;
    Pairs input;
    std::map<QString, QString> expected;  // values in the rewritten file
  };
  const Case cases[] = {
      {"empty dict",
       {},
       {{"WMiX", "50"}, {"WMiY", "90"}, {"LimitMenu_", "False"}, {"NameNummer", "1"},
        {"NameLastIndexValue", "1"}, {"Quality", "80"}, {"WMtText", factoryText}, {"WMtColor", "&hB2B2B2"},
        {"NamePrefix", ""}, {"NameSuffix", ""}, {"NameFind", ""}, {"NameReplace", ""},
        {"DefaultTargetFolder", ""}, {"WMiPath", ""}, {"WMtFont", ""}, {"LimitDateMRange_", "1010201011112011"}}},
      {"last index follows the number", {{"NameNummer", "7"}}, {{"NameNummer", "7"}, {"NameLastIndexValue", "7"}}},
      {"last index kept", {{"NameNummer", "3"}, {"NameLastIndexValue", "12"}},
       {{"NameNummer", "3"}, {"NameLastIndexValue", "12"}}},
      {"present but empty is filled", {{"UseTarget", ""}, {"WMtText", ""}, {"NamePrefix", ""}},
       {{"UseTarget", "False"}, {"WMtText", factoryText}, {"NamePrefix", ""}}},
      {"values are never replaced", {{"Width", "abc"}, {"PrefTabIDX", "0"}, {"WMiX", "7"}, {"NameSuffix", " "}},
       {{"Width", "abc"}, {"PrefTabIDX", "0"}, {"WMiX", "7"}, {"NameSuffix", " "}}},
      {"foreign keys dropped", {{"Foreign", "x"}, {"Width", "10"}}, {{"Foreign", "<absent>"}, {"Width", "10"}}},
      {"markup survives", {{"NamePrefix", "a&b<c>"}}, {{"NamePrefix", "a&b<c>"}}},
      {"a key named twice: the later pair wins", {{"Width", "10"}, {"Width", "20"}}, {{"Width", "20"}}},
      {"an empty key element is passed over", {{"Width", "10"}, {"", "999"}, {"Height", "5"}},
       {{"Width", "10"}, {"Height", "5"}, {"", "<absent>"}}},
      {"a 30-digit number is kept as text", {{"Width", "123456789012345678901234567890"}},
       {{"Width", "123456789012345678901234567890"}}},
  };
  for (const Case& c : cases) {
    WriteBytes(file, PlistBytes(c.input));
    Calls calls;
    ConvertOldPreset(file, calls.callbacks());
    EXPECT_EQ(calls.rebuild + calls.preferences + calls.messages.size(), 0) << c.label;
    EXPECT_EQ(KeysInFile(file), SlotOrder()) << c.label;
    for (const auto& [key, value] : c.expected) EXPECT_EQ(ValueInFile(file, key), value) << c.label << " " << key.toStdString();
  }
}

TEST(PresetRewrite, LastNumberIsStoredAndEverythingElseKept) {
  testsupport::TempDir tmp;
  const FolderItem file = GetFolderItem(tmp.qpath() + "/Current.plist");

  // A complete preset saved in writing order: afterwards only the number differs, keys in slot order.
  CurrentSetting saved = DistinctRecord(tmp.qpath());
  SavePref(saved, file);
  StoreLastIndexInPresetFile(file, 42);
  EXPECT_EQ(KeysInFile(file), SlotOrder());
  for (const PresetKey& key : PresetKeys()) {
    const QString expected = key.Slot() == PresetSlot::NameLastIndexValue ? "42" : SettingText(saved, key);
    EXPECT_EQ(ValueInFile(file, key.key.toString()), expected) << key.key.toString().toStdString();
  }

  for (int32_t number : {0, -7, INT32_MAX}) {
    StoreLastIndexInPresetFile(file, number);
    EXPECT_EQ(ValueInFile(file, "NameLastIndexValue"), QString::number(number));
  }

  // An old preset never converted: keys it lacks get the fill values, keys it holds stay as they
  // are, empty ones included.
  WriteBytes(file, PlistBytes({{"Width", "300"}, {"NamePrefix", ""}, {"NameNummer", ""}, {"Foreign", "x"}}));
  StoreLastIndexInPresetFile(file, 5);
  EXPECT_EQ(KeysInFile(file), SlotOrder());
  EXPECT_EQ(ValueInFile(file, "Width"), "300");
  EXPECT_EQ(ValueInFile(file, "NamePrefix"), "");
  EXPECT_EQ(ValueInFile(file, "NameNummer"), "");
  EXPECT_EQ(ValueInFile(file, "NameLastIndexValue"), "5");
  EXPECT_EQ(ValueInFile(file, "Quality"), "80");
  EXPECT_EQ(ValueInFile(file, "Resolution"), "72");
  EXPECT_EQ(ValueInFile(file, "WMiX"), "50");
  EXPECT_EQ(ValueInFile(file, "Foreign"), "<absent>");
}

TEST(PresetRewrite, DefaultSetIsRewrittenLikeAnyPreset) {
  QDir().mkpath(PresetFolder().AbsolutePath());
  FirstSet();
  Calls calls;
  SavePreSetForLastIDX(DefaultSetFile(), 9, calls.callbacks());
  EXPECT_EQ(ValueInFile(DefaultSetFile(), "NameLastIndexValue"), "9");
  EXPECT_EQ(ValueInFile(DefaultSetFile(), "Width"), "640");
}

TEST(PresetRewrite, FailuresAreAnsweredAndTheFileKept) {
  testsupport::TempDir tmp;
  const FolderItem file = GetFolderItem(tmp.qpath() + "/Broken.plist");
  struct Case {
    const char* label;
    std::optional<QByteArray> bytes;  // nullopt: the file does not exist
    int preferences;
    int messages;
  };
  const Case cases[] = {
      {"missing file is not created", std::nullopt, 0, 0},
      {"empty file", QByteArray(), 0, 1},
      {"not XML", "Width=640", 0, 1},
      {"truncated", PlistBytes({{"Width", "1"}, {"Height", "2"}}).left(90), 0, 1},
      {"control character", "<plist><dict><key>Width</key><string>6\x01" "40</string></dict></plist>", 0, 1},
      {"not a property list", "<html><body><p>Width</p><p>1</p></body></html>", 0, 1},
      {"root element without child", "<plist/>", 1, 0},
      {"known key without value", "<plist><dict><key>Width</key><string>1</string><key>Height</key></dict></plist>", 1, 0},
  };
  for (const Case& c : cases) {
    QFile::remove(file.AbsolutePath());
    if (c.bytes) WriteBytes(file, *c.bytes);
    for (bool convert : {false, true}) {
      Calls calls;
      if (convert) ConvertOldPreset(file, calls.callbacks());
      else SavePreSetForLastIDX(file, 3, calls.callbacks());
      EXPECT_EQ(calls.preferences, c.preferences) << c.label;
      EXPECT_EQ(calls.messages.size(), c.messages) << c.label;
      EXPECT_EQ(calls.rebuild, 0) << c.label;
      if (c.messages) EXPECT_TRUE(calls.messages.front().contains(file.AbsolutePath())) << c.label;
      if (c.bytes) EXPECT_EQ(FileBytes(file), *c.bytes) << c.label;
      else EXPECT_FALSE(file.Exists()) << c.label;
    }
  }

  Calls calls;
  SavePreSetForLastIDX(FolderItem(), 3, calls.callbacks());
  EXPECT_EQ(calls.preferences, 1);
  EXPECT_NO_THROW(SavePreSetForLastIDX(FolderItem(), 3, PresetRewriteCallbacks{}));

  // A failure of the answer itself reaches the caller.
  PresetRewriteCallbacks failing;
  failing.showPreferences = [] { throw OutOfBoundsException(); };
  EXPECT_THROW(ConvertOldPreset(FolderItem(), failing), OutOfBoundsException);
}
