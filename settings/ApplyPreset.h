#pragma once
// Turning the value texts of a preset into the settings record.
#include "settings/CurrentSetting.h"
#include "settings/PresetKeys.h"

#include <QStringList>

// The two-line texts that take the place of a stored path whose item no longer exists.
QString FolderMissingMessage();  // "FOLDER does NOT exist!" / "Please set a NEW Default Folder!"
QString ImageMissingMessage();   // "The Image does NOT exist!" / "Please choose a NEW image!"

// Sets all 61 fields from the slot texts, each by its key's text form; nothing is clamped or trimmed.
// Then: a default target folder that is not empty and does not exist becomes FolderMissingMessage()
// and UseTarget becomes false; a watermark picture path that is not empty and does not exist
// becomes ImageMissingMessage() (WMimgStatus stays as stored); an empty rename mode becomes "0".
// An empty path means none chosen and stays empty. Returns the messages stored, folder first.
QStringList ApplyPresetSlots(const PresetSlots& values, CurrentSetting& record);
