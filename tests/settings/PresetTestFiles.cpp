/*
 * Reads a property list back as key and value texts, and builds a record of awkward values for the
 * round-trip tests. Both lookups share one private walk over the document, so they agree on what a
 * pair is. Each call reads and parses the file anew and therefore sees its state at that moment.
 */
#include "settings/PresetTestFiles.h"

#include "platform/files/TextFile.h"
#include "platform/text/XmlDocument.h"

#include <QDir>
#include <climits>

namespace presettest {

namespace {

// Steps through the dict two nodes at a time, so keys and values have to alternate strictly; the
// walk ends when no further key follows.
std::vector<std::pair<QString, QString>> PairsInFile(const FolderItem& file) {
  XmlDocument doc;
  doc.LoadXml(ReadTextFile(file));
  const XmlNode dict = doc.DocumentElement().FirstChild();
  std::vector<std::pair<QString, QString>> pairs;
  for (XmlNode key = dict.FirstChild(); !key.IsNil(); key = key.NextSibling().NextSibling()) {
    const XmlNode value = key.NextSibling();
    // An element without text has no child node; it yields a null QString, which compares equal to
    // "".
    pairs.emplace_back(key.FirstChild().Value(),
                       value.FirstChild().IsNil() ? QString() : value.FirstChild().Value());
  }
  return pairs;
}

}  // namespace

QString ValueInFile(const FolderItem& file, const QString& key) {
  // The first match wins, so a key written twice shows up only in KeysInFile.
  for (const auto& [k, v] : PairsInFile(file))
    if (k == key) return v;
  // Keeps a missing key apart from one that is present but empty.
  return "<absent>";
}

QStringList KeysInFile(const FolderItem& file) {
  QStringList keys;
  for (const auto& pair : PairsInFile(file)) keys << pair.first;
  return keys;
}

CurrentSetting DistinctRecord(const QString& base) {
  // Both names contain characters that XML has to escape, so the paths test the escaping as well.
  QDir(base).mkpath("target folder & co");
  WriteTextFile(GetFolderItem(base + "/mark <1>.png"), "not really a picture");

  CurrentSetting r;
  r.PrefTabIndex = 4;
  r.ResizeMenuIndex = "5";
  r.ZielFotoProzent = 250;
  r.ZielFotoBreite = -3;
  r.ZielFotoHoehe = INT32_MAX;
  r.WHFix = "H";
  r.LSide = 1200;
  r.CropFactor = 0;
  r.RenameMenuIndex = "4";
  r.NameNummer = 7;
  r.NameNummerFormat = "0000";
  r.NameIncrement = -2;
  r.NamePrefix = "PHstring&<b>";
  r.NameSuffix = " ";
  r.NameFind = QString::fromUtf8("Grüße 日本 \xF0\x9F\x93\xB7");
  r.NameReplace = "PLACEHOLDER__End_PList</plist>";
  r.NameNrLastStatus = true;
  r.NameNrLast = 12;
  r.DefaultTargetFolder = base + "/target folder & co";
  r.UseTarget = true;
  r.BildQualitaet = 100;
  r.FileArrangement = 2;
  r.DateSorterDesc = true;
  r.AddFilesStatus = true;
  r.SubFolderStatus = true;
  r.OFDateStatus = true;
  r.QuitAfterJob = true;
  r.ZielFotoRes = 600;
  r.RotationVar = 6;
  r.WMTabIndex = 1;
  r.WMtxtStatus = true;
  // A standard XML reader turns a literal \r\n into \n, so this text comes back equal only if the
  // carriage return is protected when written.
  r.WMtxtText = "line1\nline2\ttab \"quoted\" 'x' >\r\n";
  r.WMtxtFont = QString::fromUtf8("Zapf Dingbats Ünïcode");
  r.WMtxtFontIndex = "12";
  r.WMtxtFontStyle = "3";
  r.WMtxtSize = 100;
  r.WMtxtColor = Color(1, 2, 255);
  r.WMtxtOpacityStatus = true;
  r.WMtxtOpacity = 99;
  r.WMtxtX = 50;
  r.WMtxtY = 1;
  r.WMimgStatus = true;
  r.WMimgPath = base + "/mark <1>.png";
  r.WMimgSize = 1;
  r.WMimgOpacityStatus = true;
  r.WMimgOpacity = 1;
  r.WMimgX = 100;
  r.WMimgY = 50;
  r.LimitMenu = 14;
  r.LimitH = -1;
  r.LimitW = INT32_MIN;
  r.LPL = "H";
  r.LPP = "W";
  r.LPLvalue = 1;
  r.LPPvalue = 2;
  r.LimitDateC = "01012000";
  r.LimitDateCMenu = 4;
  r.LimitDateM = "31121999";
  r.LimitDateMMenu = 3;
  r.LimitDateCRange = "0101200002022002";
  r.LimitDateMRange = "3112199901012000";
  return r;
}

}  // namespace presettest
