#pragma once
// Where the settings files lie, and the writers of presets and the status file.
// All writes are atomic (see WritePropertyListFile): a failed write throws IOException naming the
// file and leaves the old file as it was. Presets are written by WritePresetFile: a link in the
// place of a preset file is replaced by the file, never written through.
#include "platform/files/FolderItem.h"
#include "settings/CurrentSetting.h"

#include <QString>
#include <cstdint>
#include <optional>

inline const QString kPresetFolderName = QStringLiteral("com.Pelbrix.Presets");
inline const QString kStatusFileName = QStringLiteral("com.Pelbrix.plist");
inline const QString kDefaultSetName = QStringLiteral("Default Set");
inline const QString kPresetFileExtension = QStringLiteral(".plist");

// The preset folder in the user's preferences folder (existing or not), the Default Set in it, the
// file of the preset with a given name, and the status file. NilObjectException when the
// preferences folder cannot be had, and for a preset name that is empty, begins with "." (a
// hidden file no list shows) or holds "/" (not one file name).
FolderItem PresetFolder();
FolderItem DefaultSetFile();
FolderItem PresetFile(const QString& presetName);
FolderItem StatusFile();

// The preset name for a file name in the preset folder ("Summer.plist" -> "Summer"); nothing for
// names that begin with "." or do not end in ".plist".
std::optional<QString> PresetNameOfFile(const QString& fileName);
// The preset name under which the lists show an item of the preset folder (a link under its own
// name): that of its file name, but none for a named pipe or a device (also behind a link), which
// holds no preset and is never read. A folder or a link that leads nowhere is listed; loading it
// tells why it fails.
std::optional<QString> ListedPresetName(const FolderItem& item);

// The longest name the user may give a preset, and the characters a name never holds (control
// characters are refused as well).
inline constexpr int kPresetNameMaxLength = 24;
inline const QString kPresetNameRefusedCharacters = QStringLiteral(":/");
// Whether a name the user typed may name a preset that is saved or renamed: 1 to 24 characters
// (code points: an emoji is one, half of one is none), no ":", "/" or control character, and no
// leading "." (a hidden file that no list shows, and never "." or "..").
bool IsUsablePresetName(const QString& name);

// A preset keeps a path (the default target folder, the watermark picture) as it is or not at all:
// a name that is not text XML holds (bytes that are not UTF-8, a control character) would be
// written without them and name another file. The program itself reads and writes such files by
// their bytes.
bool PresetCanKeepPath(const QString& path);
// Why such a path is refused, without the path.
QString UnkeptPathReason();

// Saves the whole record into file as a preset, keys in writing order. Nil file: nothing. A path
// the preset cannot keep (PresetCanKeepPath) is refused before anything is written: IOException
// naming the file, and the path as it is shown.
void SavePref(const CurrentSetting& record, const FolderItem& file);

// Saves the whole record as the preset `name` (a usable name) in the preset folder: the file of
// that name is replaced whole or not at all. Throws IOException naming the file (also for a path
// the preset cannot keep);
// InvalidArgumentException
// for a name that is not usable (see IsUsablePresetName).
void SavePresetInFolder(const CurrentSetting& record, const QString& name);

// The factory preset into file (any file; FirstSet uses the Default Set).
void WriteFactoryPreset(const FolderItem& file);
// Replaces the Default Set by the factory preset. Does not create the preset folder: without it
// the write fails with IOException.
void FirstSet();
// Replaces the status file with these three texts and, after them, the chosen preset's name
// under "PresetName" when one is given.
void FirstStatus(const QString& presetStatus, const QString& winPosLeft, const QString& winPosTop,
                 const QString& presetName = QString());

// What the status file holds. A dict of fewer than five nodes is not read: NeedsRewrite() is then
// true and the texts are empty; the caller writes the file anew (FirstStatus) and reads it again.
// Otherwise the first three pairs are read by name, and "PresetName" wherever it stands (empty
// when the file has none: a row alone names a preset only until presets are added or removed).
struct StatusFileValues {
  QString PresetStatus;
  QString WinPosLeft;
  QString WinPosTop;
  int32_t dictChildCount = 0;
  QString PresetName{};
  bool NeedsRewrite() const { return dictChildCount < 5; }
};
// Throws as ParsePropertyListFile and PairContainer do (IOException for a missing file,
// XmlException, NilObjectException).
StatusFileValues ReadStatusFile(const FolderItem& file);
