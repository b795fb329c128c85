#pragma once
// The file name an image is written under, built by the rename mode of the current preset.
#include "settings/SettingModes.h"

#include <QString>
#include <cstdint>

namespace engine {

struct NamingSettings {
  RenameModeSetting renameMode;  // read as a number: "" and "0.0" are the numbered mode
  int32_t number = 1;     // the running number, used by the numbered mode
  QString numberFormat;   // digit pattern of the number, "000" writes 7 as 007
  int32_t increment = 1;  // added to the number for every named image
  QString prefix;
  QString suffix;
  QString find;           // find and replace: replaced wherever it stands, letter case counts
  QString replace;
};

struct NamingResult {
  QString outputName;  // one path component ending in ".jpg"
  int32_t nextNumber;  // the running number for the next image
};

// Names one image after its source file name (the name without its folder). Every mode advances
// the number, also those that do not use it. A text that names no mode names the image after its
// source (as the suffix mode with no suffix does), so there is never an empty name. "/", ":" and NUL become "-".
NamingResult MakeOutputName(const NamingSettings& settings, const QString& sourceName);

// Whether a name can be one file's name: at most NAME_MAX (255) bytes as the file system gets it.
// A longer one, as a prefix of thousands of characters makes, is refused before anything is
// written under it.
bool FitsAFileName(const QString& name);
// Why such a name is refused, in the system's own words ("File name too long"), as a write under
// it would fail.
QString NameTooLongReason();

}  // namespace engine
