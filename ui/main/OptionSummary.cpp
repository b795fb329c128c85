#include "ui/main/OptionSummary.h"

#include "platform/Text.h"
#include "ui/main/MainWin.h"

namespace {

std::optional<QString> NamePreview(const CurrentSetting& s) {
  const std::optional<RenameMode> mode = s.RenameMenuIndex.Named();
  if (!mode) return std::nullopt;
  const QString ending = QStringLiteral(".jpg");
  switch (*mode) {
    case RenameMode::Numbered: {
      const int32_t number = s.NameNrLastStatus ? s.NameNrLast : s.NameNummer;
      return s.NamePrefix + Format(double(number), s.NameNummerFormat) + s.NameSuffix + ending;
    }
    case RenameMode::PrefixSuffix: return s.NamePrefix + QStringLiteral("FileName") + s.NameSuffix + ending;
    case RenameMode::Prefix: return s.NamePrefix + QStringLiteral("FileName") + ending;
    case RenameMode::Suffix: return QStringLiteral("FileName") + s.NameSuffix + ending;
    case RenameMode::FindReplace:
      return QStringLiteral("Replace ") + s.NameFind + QStringLiteral(" with ") + s.NameReplace;
  }
  return std::nullopt;
}

// The ratio 4:3 and free-size modes, and a text that names no mode, leave the labels as they are.
void SizeTexts(const CurrentSetting& s, OptionSummary& out) {
  const QString calculated = QStringLiteral("Will be calculated");
  switch (s.ResizeMenuIndex.Named().value_or(SizeMode::Ratio4x3)) {
    case SizeMode::Percentage:
      out.widthText = out.heightText = Str(s.ZielFotoProzent) + QStringLiteral("% of original Photo");
      break;
    case SizeMode::FixedSide:
      if (TextEquals(s.WHFix, QStringLiteral("W"))) {
        out.widthText = Str(s.ZielFotoBreite) + QStringLiteral(" (Fixed)");
        out.heightText = calculated;
      } else if (TextEquals(s.WHFix, QStringLiteral("H"))) {
        out.widthText = calculated;
        out.heightText = Str(s.ZielFotoHoehe) + QStringLiteral(" (Fixed)");
      }
      break;
    case SizeMode::LongestSide:
      out.widthText = out.heightText = QStringLiteral("Longest side to ") + Str(s.LSide);
      break;
    case SizeMode::Crop:
      out.widthText = Str(s.ZielFotoBreite) + QStringLiteral(" cropped");
      out.heightText = Str(s.ZielFotoHoehe) + QStringLiteral(" cropped");
      break;
    case SizeMode::LandscapePortrait:
      out.widthText = out.heightText = QStringLiteral("Landscape / Portrait");
      break;
    case SizeMode::Ratio4x3:
    case SizeMode::FreeSize:
      break;
  }
}

}  // namespace

OptionSummary SummarizeOptions(const CurrentSetting& s) {
  OptionSummary out;
  out.namePreview = NamePreview(s);
  SizeTexts(s, out);
  const bool dateOrder = s.FileArrangement == 1 || s.FileArrangement == 2;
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
