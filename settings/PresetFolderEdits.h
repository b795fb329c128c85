#pragma once
// What the preset window does to the preset folder: list its presets, delete them and give one a
// new name. Only items directly in the preset folder are touched; a link there is handled as the
// link itself, so what it leads to is never renamed or deleted. (Saving a preset under a new name:
// SavePresetInFolder in SettingsFiles.h.)
#include <QString>
#include <QStringList>

// The presets the preset window lists, by name, in the folder's order: every preset but the Default
// Set (names compared exactly, as the file system tells letter case apart). A missing folder lists
// none and is not created.
QStringList ListedPresetNames();

// Whether the folder holds an item of that preset's name: a file, a folder, or a link, also one
// that leads nowhere. NilObjectException for a name that names no preset file (see PresetFile).
bool PresetNameTaken(const QString& name);

// Deletes the file of a preset: a file, or a link itself; never a folder (not even an empty one)
// and never the Default Set. A file that is gone already counts as deleted. Throws IOException
// naming the file; NilObjectException for a name that names no preset file.
void DeletePresetFile(const QString& name);

// Deletes these presets one by one as DeletePresetFile does, each once, whatever happens to the
// others; answers one line for each that stayed (its file and why), in the same order.
QStringList DeletePresetFiles(const QStringList& names);

// Gives the preset `from` the usable name `to`: its file is renamed within the folder and keeps its
// bytes. An item that has the new name already is never replaced: IOException naming the file, as
// for a file that is gone or a rename the file system refuses. InvalidArgumentException for a name that
// is not usable (see IsUsablePresetName).
void RenamePresetFile(const QString& from, const QString& to);
