/*
 * Maps the settings record to and from the value texts of a preset file, driven by one constant
 * table. A row ties a key name to a member pointer of the record, so SettingText and
 * SetSettingFromText serve every field by visiting the pointer's type, with no code per key. Two
 * orders run through the table: the row index is the slot by which value arrays are indexed, while
 * the position column gives the writing order, which PresetKeysInWritingOrder works out once. The
 * table is constant, so the references and pointers handed out do not go stale.
 */
#include "settings/PresetKeys.h"

#include "platform/text/Text.h"

#include <algorithm>
#include <array>

namespace {

using CS = CurrentSetting;
using enum PresetFill;

// The factory text of "WMtText": a web address, four blanks and a slogan, 63 characters.
constexpr QStringView kFactoryWatermarkText =
    u"www.pelbrix.example    Resize all of your pictures in one step.";

// Slot order (a key's slot is its row). Columns: key, writing position, field, factory text,
// old-preset fill.
const auto kKeys = std::to_array<PresetKey>({
    {u"PrefTabIDX", 0, &CS::PrefTabIndex, u"0", Factory, {}},
    {u"ResizeMenuIDX", 1, &CS::ResizeMenuIndex, u"1", Factory, {}},
    {u"SizePercent", 2, &CS::ZielFotoProzent, u"31", Factory, {}},
    {u"Width", 3, &CS::ZielFotoBreite, u"640", Factory, {}},
    {u"Height", 4, &CS::ZielFotoHoehe, u"480", Factory, {}},
    {u"FixedWH", 5, &CS::WHFix, u"W", Factory, {}},
    {u"LongSide", 6, &CS::LSide, u"800", Factory, {}},
    {u"CFactor", 7, &CS::CropFactor, u"50", Factory, {}},
    {u"RenameMenuIDX", 8, &CS::RenameMenuIndex, u"0", Factory, {}},
    {u"NameNummer", 9, &CS::NameNummer, u"1", Factory, {}},
    {u"NameNummerFormat", 10, &CS::NameNummerFormat, u"00", Factory, {}},
    {u"NameIncrement", 11, &CS::NameIncrement, u"1", Factory, {}},
    {u"NamePrefix", 12, &CS::NamePrefix, u"", None, {}},
    {u"NameSuffix", 13, &CS::NameSuffix, u"", None, {}},
    {u"NameFind", 14, &CS::NameFind, u"", None, {}},
    {u"NameReplace", 15, &CS::NameReplace, u"", None, {}},
    {u"NameLastIndex", 16, &CS::NameNrLastStatus, u"False", Factory, {}},
    {u"NameLastIndexValue", 17, &CS::NameNrLast, u"1", NameNummer, {}},
    {u"DefaultTargetFolder", 18, &CS::DefaultTargetFolder, u"", None, {}},
    {u"UseTarget", 19, &CS::UseTarget, u"False", Factory, {}},
    {u"Quality", 20, &CS::BildQualitaet, u"80", Factory, {}},
    {u"AddFiles", 23, &CS::AddFilesStatus, u"False", Factory, {}},
    {u"SubFolder", 24, &CS::SubFolderStatus, u"False", Factory, {}},
    {u"OFDate", 25, &CS::OFDateStatus, u"False", Factory, {}},
    {u"QuitAfterJob", 26, &CS::QuitAfterJob, u"False", Factory, {}},
    {u"Resolution", 27, &CS::ZielFotoRes, u"72", Factory, {}},
    {u"Rotation", 28, &CS::RotationVar, u"0", Factory, {}},
    {u"WMTabIDX", 29, &CS::WMTabIndex, u"0", Factory, {}},
    {u"WMtStatus", 30, &CS::WMtxtStatus, u"False", Factory, {}},
    {u"WMtText", 31, &CS::WMtxtText, kFactoryWatermarkText, Factory, {}},
    {u"WMtSize", 35, &CS::WMtxtSize, u"18", Factory, {}},
    {u"WMtColor", 36, &CS::WMtxtColor, u"&hB2B2B2", Factory, {}},
    {u"WMtOpacity", 37, &CS::WMtxtOpacityStatus, u"False", Factory, {}},
    {u"WMtOpacityValue", 38, &CS::WMtxtOpacity, u"60", Factory, {}},
    {u"WMtX", 39, &CS::WMtxtX, u"1", Factory, {}},
    {u"WMtY", 40, &CS::WMtxtY, u"100", Factory, {}},
    {u"WMiStatus", 41, &CS::WMimgStatus, u"False", Factory, {}},
    {u"WMiPath", 42, &CS::WMimgPath, u"", None, {}},
    {u"WMiSize", 43, &CS::WMimgSize, u"100", Factory, {}},
    {u"WMiOpacity", 44, &CS::WMimgOpacityStatus, u"False", Factory, {}},
    {u"WMiOpacityValue", 45, &CS::WMimgOpacity, u"60", Factory, {}},
    {u"WMiX", 46, &CS::WMimgX, u"1", Text, u"50"},
    {u"WMiY", 47, &CS::WMimgY, u"100", Text, u"90"},
    {u"WMtFont", 32, &CS::WMtxtFont, u"", None, {}},
    {u"WMtFontIDX", 33, &CS::WMtxtFontIndex, u"0", Factory, {}},
    {u"WMtFontStyle", 34, &CS::WMtxtFontStyle, u"0", Factory, {}},
    {u"LimitMenu_", 48, &CS::LimitMenu, u"0", Text, u"False"},
    {u"LimitH_", 49, &CS::LimitH, u"600", Factory, {}},
    {u"LimitW_", 50, &CS::LimitW, u"800", Factory, {}},
    {u"LPL_", 51, &CS::LPL, u"W", Factory, {}},
    {u"LPP_", 52, &CS::LPP, u"H", Factory, {}},
    {u"LPLvalue_", 53, &CS::LPLvalue, u"800", Factory, {}},
    {u"LPPvalue_", 54, &CS::LPPvalue, u"600", Factory, {}},
    {u"FileArrangement_", 21, &CS::FileArrangement, u"0", Factory, {}},
    {u"FileArrangementStatus", 22, &CS::DateSorterDesc, u"False", Factory, {}},
    {u"LimitDateC_", 55, &CS::LimitDateC, u"10102010", Factory, {}},
    {u"LimitDateCMenu_", 56, &CS::LimitDateCMenu, u"0", Factory, {}},
    {u"LimitDateM_", 57, &CS::LimitDateM, u"10102010", Factory, {}},
    {u"LimitDateMMenu_", 58, &CS::LimitDateMMenu, u"0", Factory, {}},
    {u"LimitDateCRange_", 59, &CS::LimitDateCRange, u"1010201011112011", Factory, {}},
    {u"LimitDateMRange_", 60, &CS::LimitDateMRange, u"1010201011112011", Factory, {}},
});
// The count every slot array is sized by is this table's length.
static_assert(std::tuple_size_v<decltype(kKeys)> == kPresetKeyCount);

// Answers 0 to 15 for a hexadecimal digit in either case and -1 for anything else, so a caller
// must test for a negative result before calculating with it.
int hexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  return -1;
}

}  // namespace

// The slot is the pointer distance from the table's first row, so it holds only for a row reached
// by reference or pointer into the table. On a copy of a PresetKey the subtraction would mix
// unrelated addresses; loops must take the rows by reference.
int PresetKey::Slot() const { return int(this - kKeys.data()); }

const std::array<PresetKey, kPresetKeyCount>& PresetKeys() { return kKeys; }

const std::array<const PresetKey*, kPresetKeyCount>& PresetKeysInWritingOrder() {
  static const auto ordered = [] {
    std::array<const PresetKey*, kPresetKeyCount> rows{};
    // The positions must be a permutation of 0 to 60: a repeated one would overwrite a pointer and
    // leave another entry null. FileArrangement_ stands in row 53 but has position 21, so it is
    // written right after Quality at position 20.
    for (const PresetKey& key : kKeys) rows[static_cast<size_t>(key.position)] = &key;
    return rows;
  }();
  return ordered;
}

// ReadPairs stores a value under the index of the matching name, so keeping these names in slot
// order is what makes its result a PresetSlots array.
const std::array<QStringView, kPresetKeyCount>& PresetKeyNames() {
  static const auto names = [] {
    std::array<QStringView, kPresetKeyCount> result{};
    for (const PresetKey& key : kKeys) result[static_cast<size_t>(key.Slot())] = key.key;
    return result;
  }();
  return names;
}

int PresetSlotOf(QStringView key) {
  for (const PresetKey& row : kKeys)
    if (row.key.compare(key, Qt::CaseInsensitive) == 0) return row.Slot();
  return -1;
}

// Takes the factory column, not the fill for old presets: "WMiX" gets "1" here, whereas converting
// an old preset writes "50" for it.
PresetSlots FactorySlots() {
  PresetSlots values;
  for (const PresetKey& key : kKeys) values[static_cast<size_t>(key.Slot())] = key.factory.toString();
  return values;
}

QString ColorText(const Color& color) {
  // Padding to two digits turns 5 into "05", so channels from 0 to 255 give the eight characters
  // that ColorFromText insists on. Upper-casing happens before the prefix is joined on, which
  // keeps the h of "&h" small.
  const QString digits = QStringLiteral("%1%2%3")
                             .arg(color.Red, 2, 16, QChar(u'0'))
                             .arg(color.Green, 2, 16, QChar(u'0'))
                             .arg(color.Blue, 2, 16, QChar(u'0'));
  return QStringLiteral("&h") + digits.toUpper();
}

Color ColorFromText(const QString& text) {
  // The exact length is settled first, so the digit reads below, at indexes 2 to 7, stay inside
  // the text.
  if (text.size() != 8 || !text.startsWith(QStringLiteral("&h"), Qt::CaseInsensitive)) return Color();
  int channels[3];
  for (int c = 0; c < 3; ++c) {
    // For "&hB2B2B2" the first pass reads indexes 2 and 3: 11 * 16 + 2 gives 178. One bad digit
    // gives up the whole colour, not just its channel.
    const int high = hexDigit(text.at(2 + 2 * c)), low = hexDigit(text.at(3 + 2 * c));
    if (high < 0 || low < 0) return Color();
    channels[c] = high * 16 + low;
  }
  return Color(channels[0], channels[1], channels[2]);
}

QString SettingText(const CurrentSetting& record, const PresetKey& key) {
  return std::visit(
      [&](auto member) -> QString {
        // The type of value is a const reference; without std::decay_t none of the comparisons
        // below would match and every field would fall through to the last branch.
        const auto& value = record.*member;
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, int32_t>) return Str(value);
        else if constexpr (std::is_same_v<T, bool>) return value ? QStringLiteral("True") : QStringLiteral("False");
        else if constexpr (std::is_same_v<T, Color>) return ColorText(value);
        else if constexpr (std::is_same_v<T, QString>) return value;
        else return value.Text();  // StoredNumber and the stored modes keep their text
      },
      key.field);
}

// A Boolean text such as "1" or "yes" is not refused but stored as false. The last branch hands
// the text itself to QString fields and to the two mode types, so a type added to SettingField
// needs a branch here and in SettingText unless it takes and gives text the same way.
void SetSettingFromText(CurrentSetting& record, const PresetKey& key, const QString& text) {
  std::visit(
      [&](auto member) {
        auto& value = record.*member;
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, int32_t>) value = ValInt(text);
        else if constexpr (std::is_same_v<T, StoredNumber>) value = StoredNumber::FromText(text);
        else if constexpr (std::is_same_v<T, bool>) value = text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0;
        else if constexpr (std::is_same_v<T, Color>) value = ColorFromText(text);
        else value = text;
      },
      key.field);
}
