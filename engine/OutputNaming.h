#pragma once
// The file name an image is written under, built by the rename mode of the current preset.
#include <QString>
#include <cstdint>

namespace engine {

struct NamingSettings {
  QString renameMode;     // "0" new name with prefix, number and suffix; "1" prefix and suffix;
                          // "2" prefix; "3" suffix; "4" find and replace
  int32_t number = 1;     // the running number, used by mode "0"
  QString numberFormat;   // digit pattern of the number, "000" writes 7 as 007
  int32_t increment = 1;  // added to the number for every named image
  QString prefix;
  QString suffix;
  QString find;           // mode "4": replaced wherever it stands, letter case counts
  QString replace;
};

struct NamingResult {
  QString outputName;  // one path component ending in ".jpg"
  int32_t nextNumber;  // the running number for the next image
};

// Names one image after its source file name (the name without its folder). Every mode advances
// the number, also those that do not use it. An unknown mode names the image after its source
// (as mode "3" with no suffix does), so there is never an empty name. "/", ":" and NUL become "-".
NamingResult MakeOutputName(const NamingSettings& settings, const QString& sourceName);

}  // namespace engine
