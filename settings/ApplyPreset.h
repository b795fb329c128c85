#pragma once
// Turning the value texts of a preset into the settings record.
#include "settings/CurrentSetting.h"
#include "settings/PresetKeys.h"

#include <QStringList>

// The two-line texts shown in place of a stored path whose item no longer exists.
QString FolderMissingMessage();  // "FOLDER does NOT exist!" / "Please set a NEW Default Folder!"
QString ImageMissingMessage();   // "The Image does NOT exist!" / "Please choose a NEW image!"

// Whether a stored path names an item that is not there (a relative path names none). An empty
// path means none chosen: false.
bool NamesMissingItem(const QString& path);

// Sets all 61 fields from the slot texts, each by its key's text form; nothing is clamped or trimmed.
// Stored paths stay as stored, also when their item is gone (an unplugged drive may come back; the
// windows show the messages in their place). A default target folder that is gone turns UseTarget
// off, so the job asks for a folder; the watermark switch stays as stored. An empty rename mode
// becomes "0". Returns the messages for the items that are gone, folder first.
QStringList ApplyPresetSlots(const PresetSlots& values, CurrentSetting& record);
