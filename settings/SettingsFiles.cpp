#include "settings/SettingsFiles.h"

#include "platform/TextFile.h"
#include "settings/PresetKeys.h"
#include "settings/PropertyList.h"

#include <vector>

namespace {

FolderItem RequireItem(const FolderItem& item, const char* what) {
  if (item.IsNil()) throw NilObjectException(what);
  return item;
}

constexpr QStringView kStatusKeys[] = {u"PresetStatus", u"WinPosLeft", u"WinPosTop"};

}  // namespace

FolderItem PresetFolder() {
  return RequireItem(RequireItem(SpecialFolder::Preferences(), "no preferences folder")
                         .Child(kPresetFolderName),
                     "no preset folder");
}

FolderItem DefaultSetFile() { return PresetFile(kDefaultSetName); }

FolderItem PresetFile(const QString& presetName) {
  // A name that is not one path component gives no item; saving to it must fail, not do nothing.
  return RequireItem(PresetFolder().Child(presetName + kPresetFileExtension), "not a valid preset name");
}

FolderItem StatusFile() {
  return RequireItem(SpecialFolder::Preferences(), "no preferences folder").Child(kStatusFileName);
}

std::optional<QString> PresetNameOfFile(const QString& fileName) {
  if (fileName.startsWith(u'.') || !fileName.endsWith(kPresetFileExtension)) return std::nullopt;
  return fileName.left(fileName.size() - kPresetFileExtension.size());
}

void SavePref(const CurrentSetting& record, const FolderItem& file) {
  std::vector<PlistPair> pairs;
  for (const PresetKey* key : PresetKeysInWritingOrder())
    pairs.push_back({key->key, SettingText(record, *key)});
  WritePropertyListFile(file, pairs);
}

void WriteFactoryPreset(const FolderItem& file) {
  std::vector<PlistPair> pairs;
  for (const PresetKey* key : PresetKeysInWritingOrder())
    pairs.push_back({key->key, key->factory.toString()});
  WritePropertyListFile(file, pairs);
}

void FirstSet() { WriteFactoryPreset(DefaultSetFile()); }

void FirstStatus(const QString& presetStatus, const QString& winPosLeft, const QString& winPosTop) {
  const PlistPair pairs[] = {{kStatusKeys[0], presetStatus},
                             {kStatusKeys[1], winPosLeft},
                             {kStatusKeys[2], winPosTop}};
  WritePropertyListFile(StatusFile(), pairs);
}

StatusFileValues ReadStatusFile(const FolderItem& file) {
  if (file.IsNil()) throw NilObjectException("no status file");
  XmlDocument doc;
  doc.LoadXml(ReadTextFile(file));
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
  return result;
}
