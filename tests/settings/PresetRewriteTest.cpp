/*
 * Drives the code that rewrites existing preset files: converting an old preset, storing a last
 * number, and the variants that answer failures through callbacks. Tests write a property list by
 * hand, run one rewrite on it, then read the file back through the presettest helpers and compare
 * keys, values or whole bytes. Calls counts the callbacks on the way, so a silent success can be
 * told from an answered failure. Apart from the default-set test, which uses the program's own
 * preset folder, the files lie in a temporary folder.
 */
#include "settings/PresetLoader.h"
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

// Copies the name views into owned strings so that the list compares directly with KeysInFile; one
// comparison then checks that no key is missing, extra or out of order.
QStringList SlotOrder() {
  QStringList names;
  for (QStringView n : PresetKeyNames()) names << n.toString();
  return names;
}

// Records which callbacks a rewrite used.
struct Calls {
  // Both counters at zero and no message mean that the rewrite went through without an answer.
  int rebuild = 0, preferences = 0;
  QStringList messages;
  // The lambdas capture this, so the callbacks must not outlive the object. They are matched to
  // the members by position, and the first two have the same shape: swapping them would still
  // compile and count the wrong answer.
  PresetRewriteCallbacks callbacks() {
    return {[this] { ++rebuild; }, [this] { ++preferences; }, [this](const QString& m) { messages << m; }};
  }
};

}  // namespace

TEST(PresetRewrite, ConversionFillsMissingAndEmptyKeys) {
  testsupport::TempDir tmp;
  const FolderItem file = GetFolderItem(tmp.qpath() + "/Old.plist");
  // Taken from a default record so that this table follows the factory text; the literal wording
  // is pinned by the next test.
  const QString factoryText = CurrentSetting().WMtxtText;
  struct Case {
    const char* label;
    Pairs input;
    // Lists just the keys a case is about; "<absent>" is what ValueInFile returns for a key the
    // file lacks.
    std::map<QString, QString> expected;  // values in the rewritten file
  };
  // Conversion fills a gap and leaves existing text alone, even text that is no number, such as
  // the Width "abc". NameLastIndexValue is filled from the preset itself: with NameNummer 7 and no
  // last index it becomes 7, while a stored 12 beside NameNummer 3 stays 12. NamePrefix stays
  // empty because its fill is empty too, and a single blank counts as a value.
  const Case cases[] = {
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
    // None of the three can be negative, so the sum is zero exactly when no callback ran.
    EXPECT_EQ(calls.rebuild + calls.preferences + calls.messages.size(), 0) << c.label;
    // Even a one-pair input has to come out with the complete key list.
    EXPECT_EQ(KeysInFile(file), SlotOrder()) << c.label;
    for (const auto& [key, value] : c.expected) EXPECT_EQ(ValueInFile(file, key), value) << c.label << " " << key.toStdString();
  }
}

// Every fill value, in slot order, exactly as the converted file holds it.
TEST(PresetRewrite, AnEmptyOldPresetIsWrittenWithEveryFillValue) {
  testsupport::TempDir tmp;
  const FolderItem file = GetFolderItem(tmp.qpath() + "/Old.plist");
  // Compared byte for byte, so the order and the escaping count as well: the color is stored as
  // &amp;hB2B2B2. Two fills differ from what a factory preset holds: WMiX and WMiY become 50 and
  // 90 here, but 1 and 100 in the first-run default set.
  const QByteArray expected = WrittenFile({
      {"PrefTabIDX", "0"}, {"ResizeMenuIDX", "1"}, {"SizePercent", "31"}, {"Width", "640"},
      {"Height", "480"}, {"FixedWH", "W"}, {"LongSide", "800"}, {"CFactor", "50"}, {"RenameMenuIDX", "0"},
      {"NameNummer", "1"}, {"NameNummerFormat", "00"}, {"NameIncrement", "1"}, {"NamePrefix", ""},
      {"NameSuffix", ""}, {"NameFind", ""}, {"NameReplace", ""}, {"NameLastIndex", "False"},
      {"NameLastIndexValue", "1"}, {"DefaultTargetFolder", ""}, {"UseTarget", "False"}, {"Quality", "80"},
      {"AddFiles", "False"}, {"SubFolder", "False"}, {"OFDate", "False"}, {"QuitAfterJob", "False"},
      {"Resolution", "72"}, {"Rotation", "0"}, {"WMTabIDX", "0"}, {"WMtStatus", "False"},
      {"WMtText", "www.pelbrix.example    Resize all of your pictures in one step."}, {"WMtSize", "18"},
      {"WMtColor", "&amp;hB2B2B2"}, {"WMtOpacity", "False"}, {"WMtOpacityValue", "60"}, {"WMtX", "1"},
      {"WMtY", "100"}, {"WMiStatus", "False"}, {"WMiPath", ""}, {"WMiSize", "100"}, {"WMiOpacity", "False"},
      {"WMiOpacityValue", "60"}, {"WMiX", "50"}, {"WMiY", "90"}, {"WMtFont", ""}, {"WMtFontIDX", "0"},
      {"WMtFontStyle", "0"}, {"LimitMenu_", "False"}, {"LimitH_", "600"}, {"LimitW_", "800"}, {"LPL_", "W"},
      {"LPP_", "H"}, {"LPLvalue_", "800"}, {"LPPvalue_", "600"}, {"FileArrangement_", "0"},
      {"FileArrangementStatus", "False"}, {"LimitDateC_", "10102010"}, {"LimitDateCMenu_", "0"},
      {"LimitDateM_", "10102010"}, {"LimitDateMMenu_", "0"}, {"LimitDateCRange_", "1010201011112011"},
      {"LimitDateMRange_", "1010201011112011"}});
  // Keys missing, or present with no text: the same file.
  Pairs allEmpty;
  for (const QString& key : SlotOrder()) allEmpty.emplace_back(key, "");
  // The pair count in the failure text tells the inputs apart: 0 for the missing keys, 61 for the
  // empty ones.
  for (const Pairs& input : {Pairs{}, allEmpty}) {
    WriteBytes(file, PlistBytes(input));
    Calls calls;
    ConvertOldPreset(file, calls.callbacks());
    EXPECT_EQ(calls.rebuild + calls.preferences + calls.messages.size(), 0);
    EXPECT_EQ(FileBytes(file), expected) << input.size() << " pairs";
  }
}

TEST(PresetRewrite, LastNumberIsStoredAndEverythingElseKept) {
  testsupport::TempDir tmp;
  const FolderItem file = GetFolderItem(tmp.qpath() + "/Current.plist");

  // A complete preset saved in writing order: afterwards only the number differs, keys in slot order.
  CurrentSetting saved = DistinctRecord(tmp.qpath());
  // SavePref writes the keys in another order than the slots, so the key check below also proves
  // that storing the number reorders the file.
  SavePref(saved, file);
  StoreLastIndexInPresetFile(file, 42);
  EXPECT_EQ(KeysInFile(file), SlotOrder());
  for (const PresetKey& key : PresetKeys()) {
    const QString expected = key.Slot() == PresetSlot::NameLastIndexValue ? "42" : SettingText(saved, key);
    EXPECT_EQ(ValueInFile(file, key.key.toString()), expected) << key.key.toString().toStdString();
  }

  // The number is stored as plain decimal text, without a lower or upper bound. Each round starts
  // from the file the previous one left, so repeated stores are covered too.
  for (int32_t number : {0, -7, INT32_MAX}) {
    StoreLastIndexInPresetFile(file, number);
    EXPECT_EQ(ValueInFile(file, "NameLastIndexValue"), QString::number(number));
  }

  // An old preset never converted: keys it lacks and keys it holds empty get the fill values, as
  // the conversion would give them; the file then counts as complete, so nothing may stay empty
  // that would load as 0.
  WriteBytes(file, PlistBytes({{"Width", "300"}, {"NamePrefix", ""}, {"NameNummer", ""}, {"Quality", ""},
                               {"Resolution", ""}, {"UseTarget", ""}, {"Foreign", "x"}}));
  StoreLastIndexInPresetFile(file, 5);
  EXPECT_EQ(KeysInFile(file), SlotOrder());
  EXPECT_EQ(ValueInFile(file, "Width"), "300");
  EXPECT_EQ(ValueInFile(file, "NamePrefix"), "");  // its fill is no value
  EXPECT_EQ(ValueInFile(file, "NameNummer"), "1");
  // The number passed in wins over the rule of the conversion, which would have copied the 1 just
  // filled into NameNummer.
  EXPECT_EQ(ValueInFile(file, "NameLastIndexValue"), "5");
  EXPECT_EQ(ValueInFile(file, "Quality"), "80");
  EXPECT_EQ(ValueInFile(file, "Resolution"), "72");
  EXPECT_EQ(ValueInFile(file, "UseTarget"), "False");
  // WMiX was not in the input at all, so it shows the fill for a missing key, as Quality does for
  // an empty one.
  EXPECT_EQ(ValueInFile(file, "WMiX"), "50");
  EXPECT_EQ(ValueInFile(file, "Foreign"), "<absent>");
  CurrentSetting loaded;
  ASSERT_TRUE(LoadPresetFile(file, loaded).ok());
  EXPECT_EQ(loaded.BildQualitaet, 80);
  EXPECT_EQ(loaded.ZielFotoRes, 72);

  // A complete preset keeps a value it holds empty: only the number is stored.
  WriteBytes(file, PlistBytes(With(FactoryPairs(), "Quality", "")));
  // Completeness is judged by the keys present, not by their values. Quality is empty here as it
  // was above, but there other keys were missing and it became 80; here it stays empty.
  StoreLastIndexInPresetFile(file, 6);
  EXPECT_EQ(ValueInFile(file, "Quality"), "");
  EXPECT_EQ(ValueInFile(file, "NameLastIndexValue"), "6");
}

TEST(PresetRewrite, DefaultSetIsRewrittenLikeAnyPreset) {
  // Succeeds also when the folder is already there, so the test does not depend on another one
  // having run first.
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
    // Expected number of calls to each callback; 0 and 0 mean that the failure passes silently.
    int preferences;
    int messages;
  };
  // Three kinds of answer: a missing file is ignored, a file that is not well-formed XML or has
  // another root element gives a message, and a property list lacking its dict or a value leads to
  // the preferences. The control-character literal is split after \x01 because a hex escape takes
  // in the digits that follow, and "\x0140" would be a different character.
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
    // The previous case's file has to go, or the missing-file case would find it.
    QFile::remove(file.AbsolutePath());
    if (c.bytes) WriteBytes(file, *c.bytes);
    // Both rewriters run on the same file without restoring it in between, so the second also
    // depends on the first having left the bytes alone.
    for (bool convert : {false, true}) {
      Calls calls;
      if (convert) ConvertOldPreset(file, calls.callbacks());
      else SavePreSetForLastIDX(file, 3, calls.callbacks());
      EXPECT_EQ(calls.preferences, c.preferences) << c.label;
      EXPECT_EQ(calls.messages.size(), c.messages) << c.label;
      EXPECT_EQ(calls.rebuild, 0) << c.label;
      if (c.messages) { EXPECT_TRUE(calls.messages.front().contains(file.AbsolutePath())) << c.label; }
      if (c.bytes) { EXPECT_EQ(FileBytes(file), *c.bytes) << c.label; }
      else EXPECT_FALSE(file.Exists()) << c.label;
    }
  }

  Calls calls;
  SavePreSetForLastIDX(FolderItem(), 3, calls.callbacks());
  // An item that names no file is answered with the preferences, unlike a named file that does not
  // exist, which gets no answer.
  EXPECT_EQ(calls.preferences, 1);
  // Callbacks are optional: with none set, the same failure ends quietly.
  EXPECT_NO_THROW(SavePreSetForLastIDX(FolderItem(), 3, PresetRewriteCallbacks{}));

  // A failure of the answer itself reaches the caller.
  PresetRewriteCallbacks failing;
  // The nil item leads to showPreferences, as just shown, so what this lambda throws comes from
  // inside the failure handling itself.
  failing.showPreferences = [] { throw OutOfBoundsException(); };
  EXPECT_THROW(ConvertOldPreset(FolderItem(), failing), OutOfBoundsException);
}
