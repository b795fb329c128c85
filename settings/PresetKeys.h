#pragma once
// The one table of the 61 preset keys: key text, slot, writing position, field of the settings
// record, factory text and what converting an old preset writes for the key when it is missing.
// Every reader and writer of preset files goes through this table.
#include "settings/CurrentSetting.h"

#include <QString>
#include <QStringView>
#include <array>
#include <variant>

// The rows of the table; PresetKeys.cpp checks it against the table at compile time.
inline constexpr int kPresetKeyCount = 61;

// The value texts of one preset, indexed by slot.
using PresetSlots = std::array<QString, kPresetKeyCount>;

// What converting an old preset writes for a key that is missing or empty.
enum class PresetFill {
  Factory,     // the factory text
  Text,        // PresetKey::fillText
  NameNummer,  // whatever is written for "NameNummer" (slot 9)
  None,        // nothing: the value stays empty
};

using SettingField = std::variant<int32_t CurrentSetting::*, bool CurrentSetting::*, Color CurrentSetting::*,
                                  QString CurrentSetting::*, SizeModeSetting CurrentSetting::*,
                                  RenameModeSetting CurrentSetting::*, StoredNumber CurrentSetting::*>;

struct PresetKey {
  QStringView key;
  int position;  // order in which saving a preset and the factory preset write the keys
  SettingField field;
  QStringView factory;
  PresetFill fill;
  QStringView fillText;  // for PresetFill::Text

  // Index in PresetSlots: the key's row in PresetKeys(); also the order the rewriters write.
  int Slot() const;
};

// Slots that code refers to by number.
namespace PresetSlot {
inline constexpr int Width = 3;
inline constexpr int Height = 4;
inline constexpr int RenameMenuIDX = 8;
inline constexpr int NameNummer = 9;
inline constexpr int NameLastIndexValue = 17;
inline constexpr int DefaultTargetFolder = 18;
inline constexpr int UseTarget = 19;
inline constexpr int Quality = 20;
inline constexpr int Resolution = 25;
inline constexpr int WMiPath = 37;
}  // namespace PresetSlot

// The table in slot order, and the same rows in writing order.
const std::array<PresetKey, kPresetKeyCount>& PresetKeys();
const std::array<const PresetKey*, kPresetKeyCount>& PresetKeysInWritingOrder();
// The key names in slot order.
const std::array<QStringView, kPresetKeyCount>& PresetKeyNames();

// The slot of a key compared as a whole name (ignoring case); -1 when it names no key.
int PresetSlotOf(QStringView key);

// The factory text of every key, by slot.
PresetSlots FactorySlots();

// The value text of one field as a preset stores it: Int32 in decimal, Boolean "True"/"False",
// Color "&hRRGGBB" (upper-case hexadecimal), text and mode texts unchanged.
QString SettingText(const CurrentSetting& record, const PresetKey& key);
// Stores a value text into the key's field: Int32 by Val, saturating at the Int32 limits;
// Boolean true only for "True" (any case); Color from "&h" and six hexadecimal digits, black for
// any other text; text unchanged.
void SetSettingFromText(CurrentSetting& record, const PresetKey& key, const QString& text);

// The colour forms on their own.
QString ColorText(const Color& color);
Color ColorFromText(const QString& text);
