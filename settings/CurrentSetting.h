#pragma once
// The settings record: every option of the current preset, one field per preset key. The main
// window owns one; the job, the preferences and preset windows read and write its fields directly.
// A new record holds the factory values (the values of the factory Default Set).
#include "platform/picture/Color.h"
#include "settings/SettingModes.h"
#include "settings/StoredNumber.h"

#include <QString>
#include <cstdint>

struct CurrentSetting {
  CurrentSetting();  // the factory values

  int32_t PrefTabIndex = 0;          // preferences page shown on opening, 0..4
  SizeModeSetting ResizeMenuIndex;   // size mode, stored "0".."6"
  int32_t ZielFotoProzent = 0;       // size mode "0": percent of the source
  int32_t ZielFotoBreite = 0;        // target width in pixels
  int32_t ZielFotoHoehe = 0;         // target height in pixels
  QString WHFix;                     // size mode "2": fixed side "W" or "H"
  int32_t LSide = 0;                 // size mode "4": longer side in pixels
  int32_t CropFactor = 0;            // size mode "5": share of the source, 0..100
  RenameModeSetting RenameMenuIndex; // rename mode, stored "0".."4"
  int32_t NameNummer = 0;            // rename mode "0": first number
  QString NameNummerFormat;          // number pattern, a run of "0"
  int32_t NameIncrement = 0;         // step after each image
  QString NamePrefix;
  QString NameSuffix;
  QString NameFind;                  // rename mode "4"
  QString NameReplace;
  bool NameNrLastStatus = false;     // numbering continues from NameNrLast
  int32_t NameNrLast = 0;            // next number after the last job
  QString DefaultTargetFolder;       // absolute path, "" for none, or the missing-folder message
  bool UseTarget = false;            // write into DefaultTargetFolder without asking
  int32_t BildQualitaet = 0;         // JPEG quality 0..100
  StoredNumber FileArrangement;      // batch order: 0 name, 1 created, 2 modified
  bool DateSorterDesc = false;       // date orders descending
  bool AddFilesStatus = false;       // a drop adds to the batch
  bool SubFolderStatus = false;      // dropped folders are searched recursively
  bool OFDateStatus = false;         // new files get the source dates
  bool QuitAfterJob = false;
  int32_t ZielFotoRes = 0;           // resolution in dpi
  int32_t RotationVar = 0;           // eighths of a turn: 0, 2, 4, 6
  int32_t WMTabIndex = 0;            // watermark page: 0 text, 1 image
  bool WMtxtStatus = false;          // stamp the text watermark
  QString WMtxtText;
  QString WMtxtFont;                 // font name, "" for none
  QString WMtxtFontIndex;            // row of the font menu, as decimal text
  QString WMtxtFontStyle;            // "0" plain, "1" bold, "2" italic, "3" bold italic
  int32_t WMtxtSize = 0;             // points
  Color WMtxtColor;
  bool WMtxtOpacityStatus = false;
  int32_t WMtxtOpacity = 0;          // percent 1..99
  int32_t WMtxtX = 0;                // 1..100
  int32_t WMtxtY = 0;                // 1..100
  bool WMimgStatus = false;          // stamp the image watermark
  QString WMimgPath;                 // absolute path, "" for none, or the missing-picture message
  int32_t WMimgSize = 0;             // percent of the picture's own size
  bool WMimgOpacityStatus = false;
  int32_t WMimgOpacity = 0;          // percent 1..99
  int32_t WMimgX = 0;                // 1..100
  int32_t WMimgY = 0;                // 1..100
  StoredNumber LimitMenu;            // skip rule; no editor, kept as loaded
  StoredNumber LimitH;
  StoredNumber LimitW;
  QString LPL;                       // size mode "6", landscape: side "W" or "H"
  QString LPP;                       // size mode "6", portrait: side "W" or "H"
  int32_t LPLvalue = 0;
  int32_t LPPvalue = 0;
  QString LimitDateC;                // DDMMYYYY
  StoredNumber LimitDateCMenu;
  QString LimitDateM;                // DDMMYYYY
  StoredNumber LimitDateMMenu;
  QString LimitDateCRange;           // DDMMYYYYDDMMYYYY
  QString LimitDateMRange;           // DDMMYYYYDDMMYYYY

  friend bool operator==(const CurrentSetting&, const CurrentSetting&) = default;
};
