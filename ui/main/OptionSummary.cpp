#include "ui/main/OptionSummary.h"

#include "platform/Text.h"

namespace {

std::optional<QString> NamePreview(const CurrentSetting& s) {
  const QString& mode = s.RenameMenuIndex;
  const QString ending = QStringLiteral(".jpg");
  if (mode == u"0") {
    const int32_t number = s.NameNrLastStatus ? s.NameNrLast : s.NameNummer;
    return s.NamePrefix + Format(double(number), s.NameNummerFormat) + s.NameSuffix + ending;
  }
  if (mode == u"1") return s.NamePrefix + QStringLiteral("FileName") + s.NameSuffix + ending;
  if (mode == u"2") return s.NamePrefix + QStringLiteral("FileName") + ending;
  if (mode == u"3") return QStringLiteral("FileName") + s.NameSuffix + ending;
  if (mode == u"4") return QStringLiteral("Replace ") + s.NameFind + QStringLiteral(" with ") + s.NameReplace;
  return std::nullopt;
}

void SizeTexts(const CurrentSetting& s, OptionSummary& out) {
  const QString& mode = s.ResizeMenuIndex;
  const QString calculated = QStringLiteral("Will be calculated");
  if (mode == u"0") {
    out.widthText = out.heightText = Str(s.ZielFotoProzent) + QStringLiteral("% of original Photo");
  } else if (mode == u"2" && TextEquals(s.WHFix, QStringLiteral("W"))) {
    out.widthText = Str(s.ZielFotoBreite) + QStringLiteral(" (Fixed)");
    out.heightText = calculated;
  } else if (mode == u"2" && TextEquals(s.WHFix, QStringLiteral("H"))) {
    out.widthText = calculated;
    out.heightText = Str(s.ZielFotoHoehe) + QStringLiteral(" (Fixed)");
  } else if (mode == u"4") {
    out.widthText = out.heightText = QStringLiteral("Longest side to ") + Str(s.LSide);
  } else if (mode == u"5") {
    out.widthText = Str(s.ZielFotoBreite) + QStringLiteral(" cropped");
    out.heightText = Str(s.ZielFotoHoehe) + QStringLiteral(" cropped");
  } else if (mode == u"6") {
    out.widthText = out.heightText = QStringLiteral("Landscape / Portrait");
  }
}

}  // namespace

OptionSummary SummarizeOptions(const CurrentSetting& s) {
  OptionSummary out;
  out.namePreview = NamePreview(s);
  SizeTexts(s, out);
  const bool dateOrder = s.FileArrangement == 1 || s.FileArrangement == 2;
  out.lamps = {
      {"BGLastIDX", "txtLastIDX", s.NameNrLastStatus},
      {"BGdf", "txtDF", s.UseTarget},
      {"BGaf", "txtAF", s.AddFilesStatus},
      {"BGsf", "txtSF", s.SubFolderStatus},
      {"BGod", "txtOD", s.OFDateStatus},
      {"BGlim", "txtLim", s.LimitMenu != 0},
      {"BGaq", "txtAQ", s.QuitAfterJob},
      {"BGro", "txtRO", s.RotationVar != 0},
      {"BGtWM", "txtTWM", s.WMtxtStatus},
      {"BGiWM", "txtIWM", s.WMimgStatus},
      {"BGcmDate", "txtCMdate", dateOrder},
  };
  out.fileOrderText = s.FileArrangement == 1   ? QStringLiteral("Date C")
                      : s.FileArrangement == 2 ? QStringLiteral("Date M")
                                               : QStringLiteral("Name");
  return out;
}
