/*
 * Checks the table that ties each preset key to its slot, its position in a written file and its
 * factory text, and the conversions that rest on it. A key name goes through PresetSlotOf() to a
 * slot, the slot indexes PresetKeys(), and the entry found there tells SetSettingFromText() and
 * SettingText() which field of the record to set or read. This works only while slot and table
 * index agree and no two names match each other. Everything happens in memory; no preset file is
 * read or written.
 */
#include "settings/PresetKeys.h"
#include "settings/PresetTestFiles.h"

#include <gtest/gtest.h>

#include <QSet>
#include <climits>

namespace {

QString Joined(const std::array<QStringView, kPresetKeyCount>& names) {
  QStringList list;
  for (QStringView n : names) list << n.toString();
  return list.join(' ');
}

}  // namespace

TEST(PresetKeys, TableHasEveryKeyOnceInSlotAndWritingOrder) {
  const auto& keys = PresetKeys();
  QSet<QString> lower;
  QSet<int> positions;
  for (size_t i = 0; i < keys.size(); ++i) {
    // PresetSlotOf() results are used as indexes into this table, so an entry out of place would
    // send a value to the wrong field.
    EXPECT_EQ(keys[i].Slot(), int(i));
    // Lookup ignores case, so two keys that differ only in case could not be told apart.
    lower.insert(keys[i].key.toString().toLower());
    positions.insert(keys[i].position);
    // The writing order holds pointers to these same entries, not copies, hence the comparison of
    // addresses.
    EXPECT_EQ(PresetKeysInWritingOrder()[size_t(keys[i].position)], &keys[i]);
  }
  EXPECT_EQ(lower.size(), kPresetKeyCount) << "names differ even ignoring case";
  EXPECT_EQ(positions.size(), kPresetKeyCount);
  EXPECT_EQ(*std::min_element(positions.begin(), positions.end()), 0);
  // 61 different positions with smallest 0 and largest 60 leave no gap, so each place in the file
  // is taken exactly once.
  EXPECT_EQ(*std::max_element(positions.begin(), positions.end()), 60);

  // The slot order differs from the writing order in two blocks only: the file-order pair and the
  // font triple.
  EXPECT_EQ(Joined(PresetKeyNames()),
            "PrefTabIDX ResizeMenuIDX SizePercent Width Height FixedWH LongSide CFactor RenameMenuIDX "
            "NameNummer NameNummerFormat NameIncrement NamePrefix NameSuffix NameFind NameReplace "
            "NameLastIndex NameLastIndexValue DefaultTargetFolder UseTarget Quality AddFiles SubFolder "
            "OFDate QuitAfterJob Resolution Rotation WMTabIDX WMtStatus WMtText WMtSize WMtColor "
            "WMtOpacity WMtOpacityValue WMtX WMtY WMiStatus WMiPath WMiSize WMiOpacity WMiOpacityValue "
            "WMiX WMiY WMtFont WMtFontIDX WMtFontStyle LimitMenu_ LimitH_ LimitW_ LPL_ LPP_ LPLvalue_ "
            "LPPvalue_ FileArrangement_ FileArrangementStatus LimitDateC_ LimitDateCMenu_ LimitDateM_ "
            "LimitDateMMenu_ LimitDateCRange_ LimitDateMRange_");
}

TEST(PresetKeys, KeysAreMatchedAsWholeNames) {
  // Several keys begin with another whole key. Matching by prefix could give NameNummerFormat the
  // slot of NameNummer, 9 instead of 10.
  EXPECT_EQ(PresetSlotOf(u"NameNummer"), 9);
  EXPECT_EQ(PresetSlotOf(u"NameNummerFormat"), 10);
  EXPECT_EQ(PresetSlotOf(u"NameLastIndex"), 16);
  EXPECT_EQ(PresetSlotOf(u"NameLastIndexValue"), 17);
  EXPECT_EQ(PresetSlotOf(u"WMtFont"), 43);
  EXPECT_EQ(PresetSlotOf(u"WMtFontIDX"), 44);
  EXPECT_EQ(PresetSlotOf(u"WMtOpacity"), 32);
  EXPECT_EQ(PresetSlotOf(u"WMiOpacityValue"), 40);
  EXPECT_EQ(PresetSlotOf(u"width"), 3);  // the framework's text equality ignores case
  // Names are not trimmed, and -1 stands for no match, so a caller has to test for it before
  // indexing.
  EXPECT_EQ(PresetSlotOf(u"Width "), -1);
  EXPECT_EQ(PresetSlotOf(u"NameNumme"), -1);
  EXPECT_EQ(PresetSlotOf(u""), -1);
}

TEST(PresetKeys, NewRecordHoldsTheFactoryValues) {
  const CurrentSetting r;
  EXPECT_EQ(r.ZielFotoBreite, 640);
  EXPECT_EQ(r.ZielFotoHoehe, 480);
  EXPECT_EQ(r.ResizeMenuIndex.Text(), "1");
  EXPECT_EQ(r.WHFix, "W");
  EXPECT_EQ(r.RotationVar, 0);
  EXPECT_EQ(r.BildQualitaet, 80);
  EXPECT_EQ(r.ZielFotoRes, 72);
  EXPECT_EQ(r.NameNrLast, 1);
  EXPECT_FALSE(r.UseTarget || r.NameNrLastStatus || r.WMtxtStatus || r.WMimgStatus || r.DateSorterDesc);
  EXPECT_EQ(r.WMtxtColor, Color(178, 178, 178));
  EXPECT_EQ(r.WMtxtText, "www.pelbrix.example    Resize all of your pictures in one step.");
  EXPECT_EQ(r.WMtxtText.size(), 63);
  EXPECT_EQ(r.NamePrefix, "");
  EXPECT_EQ(r.WMtxtFont, "");
  EXPECT_EQ(r.DefaultTargetFolder, "");
  EXPECT_EQ(r.LimitH, 600);
  EXPECT_EQ(r.LimitDateCRange, "1010201011112011");
  EXPECT_EQ(r.LPPvalue, 600);
  // The factory values exist twice, as the record's defaults and as texts in the table. Comparing
  // them as text keeps both in step: the field 640 must match the entry "640".
  for (const PresetKey& key : PresetKeys())
    EXPECT_EQ(SettingText(r, key), key.factory.toString()) << key.key.toString().toStdString();
}

TEST(PresetKeys, ValueTextsConvertBothWays) {
  struct Case {
    const char* key;
    QString text;
    QString textAfterLoad;  // SettingText of the loaded field
  };
  // Loading never fails on a value. A number is read as far as its digits go ("12.9" gives 12), is
  // 0 without any, and stops at the limits of a 32-bit int. A switch is on only for "True" in
  // either case shown, and a colour that is not "&h" with six hex digits turns black.
  const Case cases[] = {
      {"Width", "640", "640"},
      {"Width", "0640", "640"},
      {"Width", "-5", "-5"},
      {"Width", "", "0"},
      {"Width", "12.9", "12"},
      {"Width", "abc", "0"},
      {"Width", "123456789012345678901234567890", "2147483647"},
      {"Width", "-123456789012345678901234567890", "-2147483648"},
      {"NameLastIndexValue", "99", "99"},
      {"NameLastIndexValue", "", "0"},
      {"UseTarget", "True", "True"},
      {"UseTarget", "true", "True"},
      {"UseTarget", "False", "False"},
      {"UseTarget", "", "False"},
      {"UseTarget", "yes", "False"},
      {"WMtColor", "&hB2B2B2", "&hB2B2B2"},
      {"WMtColor", "&hb2b2b2", "&hB2B2B2"},
      {"WMtColor", "&h0102FF", "&h0102FF"},
      {"WMtColor", "&h12345", "&h000000"},
      {"WMtColor", "&hGG0000", "&h000000"},
      {"WMtColor", "", "&h000000"},
      {"NamePrefix", "  a & b  ", "  a & b  "},
      {"LimitDateCRange_", "1010201011112011", "1010201011112011"},
  };
  for (const Case& c : cases) {
    // The cast would turn -1 into a huge index, so the cases may name only keys that the table
    // has.
    const PresetKey& key = PresetKeys()[size_t(PresetSlotOf(QString(c.key)))];
    CurrentSetting r;
    SetSettingFromText(r, key, c.text);
    EXPECT_EQ(SettingText(r, key), c.textAfterLoad) << c.key << " <- " << c.text.toStdString();
  }
  // 178 is 11 * 16 + 2, hence B2 for each part.
  EXPECT_EQ(ColorText(Color(178, 178, 178)), "&hB2B2B2");
}
