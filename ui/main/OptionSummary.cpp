/*
 * Turns a settings record into the texts and lamp states of the main window without writing to a
 * control. SummarizeOptions takes the name preview from the rename mode, lets the shared size
 * texts describe the resize mode, and pairs each lamp's controls with its switch. Where a mode has
 * nothing to say, the text stays unset and the window keeps its label.
 */
#include "ui/main/OptionSummary.h"

#include "platform/text/Text.h"
#include "ui/main/MainWin.h"
#include "ui/main/SizeModeTexts.h"

namespace {

// The word "FileName" stands in for the source name: the prefix "Trip_" in prefix mode gives
// "Trip_FileName.jpg". A stored number that names no mode gives no preview.
std::optional<QString> NamePreview(const CurrentSetting& s) {
  const std::optional<RenameMode> mode = s.RenameMenuIndex.Named();
  if (!mode) return std::nullopt;
  const QString ending = QStringLiteral(".jpg");
  switch (*mode) {
    case RenameMode::Numbered: {
      // With the last-index switch on, the preview shows the last number; otherwise it shows the
      // first.
      const int32_t number = s.NameNrLastStatus ? s.NameNrLast : s.NameNummer;
      return s.NamePrefix + Format(double(number), s.NameNummerFormat) + s.NameSuffix + ending;
    }
    case RenameMode::PrefixSuffix: return s.NamePrefix + QStringLiteral("FileName") + s.NameSuffix + ending;
    case RenameMode::Prefix: return s.NamePrefix + QStringLiteral("FileName") + ending;
    case RenameMode::Suffix: return QStringLiteral("FileName") + s.NameSuffix + ending;
    // There is no sample name to replace in, so this describes the rule and has no ".jpg" ending.
    case RenameMode::FindReplace:
      return QStringLiteral("Replace ") + s.NameFind + QStringLiteral(" with ") + s.NameReplace;
  }
  return std::nullopt;
}

// A text that names no mode leaves the labels as they are, as the ratio 4:3 and free-size modes do.
void SizeTexts(const CurrentSetting& s, OptionSummary& out) {
  const std::optional<SizeMode> mode = s.ResizeMenuIndex.Named();
  if (!mode) return;
  sizetexts::ModeFigures figures;
  figures.percent = s.ZielFotoProzent;
  figures.width = s.ZielFotoBreite;
  figures.height = s.ZielFotoHoehe;
  figures.longestSide = Str(s.LSide);
  // Any other text leaves the side unset, and the fixed-side mode then gives no texts.
  if (TextEquals(s.WHFix, QStringLiteral("W"))) figures.fixedSide = u'W';
  if (TextEquals(s.WHFix, QStringLiteral("H"))) figures.fixedSide = u'H';
  const sizetexts::LabelTexts texts = sizetexts::OfMode(*mode, figures);
  out.widthText = texts.width;
  out.heightText = texts.height;
}

}  // namespace

OptionSummary SummarizeOptions(const CurrentSetting& s) {
  OptionSummary out;
  out.namePreview = NamePreview(s);
  SizeTexts(s, out);
  // The same two numbers choose the "Date C" and "Date M" texts below, so the lamp is lit just
  // when the text names a date.
  const bool dateOrder = s.FileArrangement == 1 || s.FileArrangement == 2;
  // Box and label in a row must belong to the same lamp, as the window colours them together.
  out.lamps = {
      {&MainWinClass::BGLastIDX, &MainWinClass::txtLastIDX, s.NameNrLastStatus},
      {&MainWinClass::BGdf, &MainWinClass::txtDF, s.UseTarget},
      {&MainWinClass::BGaf, &MainWinClass::txtAF, s.AddFilesStatus},
      {&MainWinClass::BGsf, &MainWinClass::txtSF, s.SubFolderStatus},
      {&MainWinClass::BGod, &MainWinClass::txtOD, s.OFDateStatus},
      {&MainWinClass::BGlim, &MainWinClass::txtLim, s.LimitMenu != 0},
      {&MainWinClass::BGaq, &MainWinClass::txtAQ, s.QuitAfterJob},
      {&MainWinClass::BGro, &MainWinClass::txtRO, s.RotationVar != 0},
      {&MainWinClass::BGtWM, &MainWinClass::txtTWM, s.WMtxtStatus},
      {&MainWinClass::BGiWM, &MainWinClass::txtIWM, s.WMimgStatus},
      {&MainWinClass::BGcmDate, &MainWinClass::txtCMdate, dateOrder},
  };
  out.fileOrderText = s.FileArrangement == 1   ? QStringLiteral("Date C")
                      : s.FileArrangement == 2 ? QStringLiteral("Date M")
                                               : QStringLiteral("Name");
  return out;
}
