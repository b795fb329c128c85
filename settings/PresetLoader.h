#pragma once
// Loading a preset file into the settings record: everything of the main window's preset loading
// that needs no window. The window acts on the result (labels, option summary, messages, popup).
#include "platform/files/FolderItem.h"
#include "settings/CurrentSetting.h"
#include "settings/PresetKeys.h"

#include <QStringList>

struct PresetLoadResult {
  // The kind of failure, as the main window's recovery tells them apart.
  enum class Failure {
    None,
    NilObject,    // no file, or a file without the expected nodes: show the preferences window
    OutOfBounds,  // fewer pairs than a preset has: rebuild the preset popup
    Other,        // unreadable, not XML, not a property list, a failed conversion: report reason
  };

  Failure failure = Failure::None;
  // On failure: a text for the user, naming the file and what went wrong. The record is untouched.
  QString reason;
  // The file was the Default Set, its content could not be read, and it now holds the factory
  // values again (no other preset is ever rewritten after a failure); the reason then ends with
  // DefaultSetRestoredMessage. Rebuild the preset popup.
  bool defaultSetRestored = false;

  // On success:
  // The file was an old preset and has been converted; show OldPresetMessage(file) after the
  // option summary.
  bool convertedOldPreset = false;
  // The value texts read; the main window shows slots Width, Height, Quality and Resolution
  // (PresetSlot::...) in its labels exactly as they stand in the file.
  PresetSlots values;
  // The missing-folder / missing-picture messages for stored paths whose items are gone.
  QStringList missingPaths;

  bool ok() const { return failure == Failure::None; }
};

// Reads file (converting an old preset in place first) and applies it to record. Never throws.
// Only when the whole file was read is the record changed, all 61 fields at once.
PresetLoadResult LoadPresetFile(const FolderItem& file, CurrentSetting& record);

// Copies an unreadable Default Set beside it as ".Default Set.unreadable.plist" (replacing an
// older copy) before the factory values take its place; the copy, or nil when there was no file
// to keep. Throws IOException when the copy cannot be made.
FolderItem KeepUnreadableDefaultSet(const FolderItem& defaultSet);
// "The Default Set was restored with the factory values.", then where the old file was kept.
QString DefaultSetRestoredMessage(const FolderItem& kept);

// The message after an old preset was converted: "''Summer'' is an old Preset.", an empty line,
// "It is now converted to the new format.", "Please check this Preset if it is still up-to-date
// and save it again.".
QString OldPresetMessage(const FolderItem& file);
