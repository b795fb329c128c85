/*
 * Copies fields of the settings record one to one into the small input structs of naming, sizing,
 * limit filter and watermarks, and writes a computed size back. No range is checked here, so the
 * code that receives a struct has to cope with whatever the record holds. Each adapter fills a new
 * struct from the record as it stands at the call.
 */
#include "engine/SettingsAdapters.h"

namespace engine {

NamingSettings NamingSettingsOf(const CurrentSetting& s) {
  NamingSettings n;
  n.renameMode = s.RenameMenuIndex;
  n.number = s.NameNummer;
  n.numberFormat = s.NameNummerFormat;
  n.increment = s.NameIncrement;
  n.prefix = s.NamePrefix;
  n.suffix = s.NameSuffix;
  n.find = s.NameFind;
  n.replace = s.NameReplace;
  return n;
}

SizeSettings SizeSettingsOf(const CurrentSetting& s) {
  SizeSettings z;
  z.sizeMode = s.ResizeMenuIndex;
  z.percent = s.ZielFotoProzent;
  z.width = s.ZielFotoBreite;
  z.height = s.ZielFotoHoehe;
  z.fixedSide = s.WHFix;
  z.longestSide = s.LSide;
  z.cropFactor = s.CropFactor;
  z.landscapeSide = s.LPL;
  z.landscapeValue = s.LPLvalue;
  z.portraitSide = s.LPP;
  z.portraitValue = s.LPPvalue;
  return z;
}

LimitSettings LimitSettingsOf(const CurrentSetting& s) {
  LimitSettings l;
  l.rule = s.LimitMenu;
  l.limitWidth = s.LimitW;
  l.limitHeight = s.LimitH;
  l.creationLimit = s.LimitDateC;
  l.modificationLimit = s.LimitDateM;
  l.creationMode = s.LimitDateCMenu;
  l.modificationMode = s.LimitDateMMenu;
  l.creationRange = s.LimitDateCRange;
  l.modificationRange = s.LimitDateMRange;
  return l;
}

ImageWatermarkSettings ImageWatermarkOf(const CurrentSetting& s) {
  ImageWatermarkSettings w;
  w.enabled = s.WMimgStatus;
  w.path = s.WMimgPath;
  w.sizePercent = s.WMimgSize;
  w.opacityOn = s.WMimgOpacityStatus;
  w.opacity = s.WMimgOpacity;
  w.x = s.WMimgX;
  w.y = s.WMimgY;
  return w;
}

TextWatermarkSettings TextWatermarkOf(const CurrentSetting& s) {
  TextWatermarkSettings t;
  t.enabled = s.WMtxtStatus;
  t.text = s.WMtxtText;
  t.font = s.WMtxtFont;
  t.size = s.WMtxtSize;
  t.style = s.WMtxtFontStyle;
  t.color = s.WMtxtColor;
  t.opacityOn = s.WMtxtOpacityStatus;
  t.opacity = s.WMtxtOpacity;
  t.x = s.WMtxtX;
  t.y = s.WMtxtY;
  return t;
}

// SizeSettingsOf reads these same two fields, so a size stored for one image is the starting size
// of the next. Labels, percentage and crop window are not stored. SizePassesOn tells when this
// carry-over can change a later image.
void StoreTargetSize(CurrentSetting& s, const TargetSize& size) {
  s.ZielFotoBreite = size.width;
  s.ZielFotoHoehe = size.height;
}

}  // namespace engine
