#include "settings/SettingsFiles.h"

#include "platform/files/NativePath.h"
#include "platform/files/RegularFile.h"
#include "platform/text/Text.h"
#include "platform/text/XmlDocument.h"
#include "settings/PresetKeys.h"
#include "settings/PropertyList.h"

#include <algorithm>
#include <vector>

namespace {

FolderItem RequireItem(const FolderItem& item, const char* what) {
  if (item.IsNil()) throw NilObjectException(what);
  return item;
}

constexpr QStringView kStatusKeys[] = {u"PresetStatus", u"WinPosLeft", u"WinPosTop"};
constexpr QStringView kPresetNameKey[] = {u"PresetName"};

// The record as the pairs of a preset file, keys in writing order.
std::vector<PlistPair> PairsOf(const CurrentSetting& record) {
  std::vector<PlistPair> pairs;
  for (const PresetKey* key : PresetKeysInWritingOrder()) pairs.push_back({key->key, SettingText(record, *key)});
  return pairs;
}

// The paths a preset keeps, by the names the user knows them by.
const std::pair<QString CurrentSetting::*, const char*> kKeptPaths[] = {
    {&CurrentSetting::DefaultTargetFolder, "the default target folder"},
    {&CurrentSetting::WMimgPath, "the watermark picture"},
};

// IOException naming the first path of the record that a preset cannot keep.
void RefuseUnkeptPaths(const CurrentSetting& record, const FolderItem& file) {
  for (const auto& [field, what] : kKeptPaths) {
    const QString& path = record.*field;
    if (PresetCanKeepPath(path)) continue;
    const QString reason = QString::fromLatin1(what) + " ''" + path + "'': " + UnkeptPathReason();
    throw IOException(nativepath::Shown(file.AbsolutePath()).toStdString(), nativepath::Shown(reason).toStdString());
  }
}

}  // namespace

bool PresetCanKeepPath(const QString& path) { return XmlHoldsWhole(path); }

QString UnkeptPathReason() {
  return QStringLiteral("its name is not text a preset can keep (valid UTF-8 without control characters)");
}

FolderItem PresetFolder() {
  return RequireItem(RequireItem(SpecialFolder::Preferences(), "no preferences folder")
                         .Child(kPresetFolderName),
                     "no preset folder");
}

FolderItem DefaultSetFile() { return PresetFile(kDefaultSetName); }

FolderItem PresetFile(const QString& presetName) {
  // An empty name or one beginning with "." would make a hidden file that no list shows; a name
  // that is not one path component gives no item. Saving to either must fail, not do nothing.
  if (presetName.isEmpty() || presetName.startsWith(u'.'))
    throw NilObjectException("not a valid preset name");
  return RequireItem(PresetFolder().Child(presetName + kPresetFileExtension), "not a valid preset name");
}

FolderItem StatusFile() {
  return RequireItem(SpecialFolder::Preferences(), "no preferences folder").Child(kStatusFileName);
}

std::optional<QString> PresetNameOfFile(const QString& fileName) {
  if (fileName.startsWith(u'.') || !fileName.endsWith(kPresetFileExtension)) return std::nullopt;
  return fileName.left(fileName.size() - kPresetFileExtension.size());
}

std::optional<QString> ListedPresetName(const FolderItem& item) {
  std::optional<QString> name = PresetNameOfFile(item.Name());
  // A regular file, the common case, is told by one look.
  if (name && !NotARegularFileReasonAt(item.AbsolutePath()).isEmpty() && !item.Directory()) name.reset();
  return name;
}

bool IsUsablePresetName(const QString& name) {
  // Characters are code points; a half of one (a lone surrogate) makes no file name.
  if (name.isEmpty() || Len(name) > kPresetNameMaxLength || name.startsWith(u'.') || !name.isValidUtf16())
    return false;
  return std::none_of(name.begin(), name.end(), [](QChar c) {
    return c.category() == QChar::Other_Control || kPresetNameRefusedCharacters.contains(c);
  });
}

void SavePref(const CurrentSetting& record, const FolderItem& file) {
  if (file.IsNil()) return;
  RefuseUnkeptPaths(record, file);
  WritePresetFile(file, PairsOf(record));
}

void SavePresetInFolder(const CurrentSetting& record, const QString& name) {
  if (!IsUsablePresetName(name)) throw InvalidArgumentException("not a usable preset name");
  SavePref(record, PresetFile(name));
}

void WriteFactoryPreset(const FolderItem& file) {
  std::vector<PlistPair> pairs;
  for (const PresetKey* key : PresetKeysInWritingOrder())
    pairs.push_back({key->key, key->factory.toString()});
  WritePresetFile(file, pairs);
}

void FirstSet() { WriteFactoryPreset(DefaultSetFile()); }

void FirstStatus(const QString& presetStatus, const QString& winPosLeft, const QString& winPosTop,
                 const QString& presetName) {
  std::vector<PlistPair> pairs{{kStatusKeys[0], presetStatus},
                               {kStatusKeys[1], winPosLeft},
                               {kStatusKeys[2], winPosTop}};
  if (!presetName.isEmpty()) pairs.push_back({kPresetNameKey[0], presetName});
  WritePropertyListFile(StatusFile(), pairs);
}

StatusFileValues ReadStatusFile(const FolderItem& file) {
  if (file.IsNil()) throw NilObjectException("no status file");
  XmlDocument doc;
  doc.LoadXmlBytes(ReadSettingsFileBytes(file));
  const XmlNode dict = PairContainer(doc);
  StatusFileValues result;
  result.dictChildCount = dict.ChildCount();
  if (result.NeedsRewrite()) return result;
  QString values[3];
  bool found[3] = {};
  ReadPairs(dict, PairWalk{kStatusKeys, 3, true}, values, found);
  result.PresetStatus = values[0];
  result.WinPosLeft = values[1];
  result.WinPosTop = values[2];
  // The name came later than the three pairs: it is looked for anywhere, and a file whose name
  // pair is broken still gives its row.
  try {
    bool nameFound[1] = {};
    ReadPairs(dict, PairWalk{kPresetNameKey, -1, false}, std::span<QString>(&result.PresetName, 1),
              nameFound);
  } catch (const NilObjectException&) {
    result.PresetName.clear();
  }
  return result;
}
