#pragma once
// Rewriting a preset file in place: converting an old preset to the full key set, and storing the
// last rename number. Each reads the whole file, then writes all 61 keys in slot order over it
// atomically, without yielding in between, so nothing saved meanwhile is overwritten with stale
// values. A link is read through but replaced by the file written (WritePresetFile). Only a property list (a "plist" root whose first child is a "dict") is ever rewritten,
// and a file that no longer exists is not created again.
#include "platform/files/FolderItem.h"
#include "settings/PresetKeys.h"

#include <QString>
#include <cstdint>
#include <functional>

// A preset whose dict holds fewer nodes than this is an old preset, written before every key
// existed: a key node and a value node for every key, less one, so that a dict lacking only its
// last value still counts as full.
inline constexpr int32_t kFullPresetNodes = 2 * kPresetKeyCount - 1;

// Throwing forms, for callers that handle failures themselves (the preset loader):
// NilObjectException for a nil file or a file without a pair container or with a key lacking its
// value, IOException when reading or writing fails, XmlException, PresetFormatException.

// Every key that is missing or empty gets its fill value (the factory text, except "WMiX" "50",
// "WMiY" "90", "LimitMenu_" "False", "NameLastIndexValue" the value written for "NameNummer",
// and no value for the prefix, suffix, find, replace, target folder, picture and font keys).
void ConvertOldPresetFile(const FolderItem& file);

// Every key keeps the text the file holds; "NameLastIndexValue" becomes the decimal text of
// nameNrLast. A key the file lacks gets its fill value; in an old preset never converted (fewer
// than kFullPresetNodes nodes) so does every key present but empty. Once stored the file counts
// as complete, and no quality or resolution may then load as 0.
void StoreLastIndexInPresetFile(const FolderItem& file, int32_t nameNrLast);

// What the main window gives the rewriters for reporting failures. Empty functions are skipped.
struct PresetRewriteCallbacks {
  std::function<void()> rebuildPresetList;          // after an index out of range
  std::function<void()> showPreferences;            // after a nil object
  std::function<void(const QString&)> showMessage;  // any other failure, with a text naming the file
};

// The two rewriters as the main window offers them: they catch every failure of the rewrite,
// answer it through the callbacks and return normally; only a failure raised by a callback
// reaches the caller.
void ConvertOldPreset(const FolderItem& file, const PresetRewriteCallbacks& callbacks);
void SavePreSetForLastIDX(const FolderItem& file, int32_t nameNrLast,
                          const PresetRewriteCallbacks& callbacks);
