// The option summary computed from the settings: name preview, size texts and lamps.
#include "ui/main/MainWin.h"
#include "ui/main/OptionSummary.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

// Checks SummarizeOptions as a plain function from a CurrentSetting to texts and lamps, with no
// window opened. Each case fills a new CurrentSetting, calls the function and compares the
// optional texts, where nullopt means that the summary has nothing to write. Lamps are told apart
// by pointers to members of MainWinClass, so they can be compared without a window object.
struct NameCase {
  const char* what;
  std::function<void(CurrentSetting&)> set;
  std::optional<QString> preview;
};

// Starts from a new CurrentSetting on each call, so no field set by one case reaches the next.
CurrentSetting With(const std::function<void(CurrentSetting&)>& set) {
  CurrentSetting s;
  set(s);
  return s;
}

}  // namespace

TEST(OptionSummary, NamePreviewByRenameMode) {
  const NameCase cases[] = {
      {"numbering from the first number",
       [](CurrentSetting& s) {
         // NameNrLast holds 42, but with its status off the preview takes NameNummer: 7 padded by
         // "000" gives 007, between prefix and suffix.
         s.RenameMenuIndex = "0"; s.NamePrefix = "Trip_"; s.NameSuffix = "_web"; s.NameNummer = 7;
         s.NameNrLast = 42; s.NameNrLastStatus = false; s.NameNummerFormat = "000";
       },
       QString("Trip_007_web.jpg")},
      {"numbering goes on from the last number",
       [](CurrentSetting& s) {
         // The same two numbers with the status on: now 42 is taken and 7 ignored. The format "00"
         // adds nothing to a number that already has two digits.
         s.RenameMenuIndex = "0"; s.NamePrefix = ""; s.NameSuffix = ""; s.NameNummer = 7;
         s.NameNrLast = 42; s.NameNrLastStatus = true; s.NameNummerFormat = "00";
       },
       QString("42.jpg")},
      {"prefix and suffix", [](CurrentSetting& s) { s.RenameMenuIndex = "1"; s.NamePrefix = "a"; s.NameSuffix = "b"; },
       QString("aFileNameb.jpg")},
      {"prefix only, empty", [](CurrentSetting& s) { s.RenameMenuIndex = "2"; s.NamePrefix = ""; s.NameSuffix = "x"; },
       QString("FileName.jpg")},
      {"suffix only", [](CurrentSetting& s) { s.RenameMenuIndex = "3"; s.NamePrefix = "x"; s.NameSuffix = "_s"; },
       QString("FileName_s.jpg")},
      {"find and replace, empty", [](CurrentSetting& s) { s.RenameMenuIndex = "4"; s.NameFind = ""; s.NameReplace = ""; },
       QString("Replace  with ")},
      {"find and replace", [](CurrentSetting& s) { s.RenameMenuIndex = "4"; s.NameFind = "IMG"; s.NameReplace = "Holiday"; },
       QString("Replace IMG with Holiday")},
      {"a mode beyond 4 writes nothing", [](CurrentSetting& s) { s.RenameMenuIndex = "7"; }, std::nullopt},
  };
  // A nullopt preview equals only an unset one, so an empty string for mode 7 would fail here.
  for (const NameCase& c : cases) EXPECT_EQ(SummarizeOptions(With(c.set)).namePreview, c.preview) << c.what;
}

TEST(OptionSummary, SizeTextsBySizeMode) {
  struct Case {
    QString mode, fixed;
    std::optional<QString> width, height;
  };
  const Case cases[] = {
      {"0", "", QString("31% of original Photo"), QString("31% of original Photo")},
      {"1", "", std::nullopt, std::nullopt},
      {"2", "W", QString("800 (Fixed)"), QString("Will be calculated")},
      {"2", "H", QString("Will be calculated"), QString("600 (Fixed)")},
      // The side letter in any case, as the job takes it.
      {"2", "w", QString("800 (Fixed)"), QString("Will be calculated")},
      {"2", "h", QString("Will be calculated"), QString("600 (Fixed)")},
      {"2", "X", std::nullopt, std::nullopt},
      {"2", "", std::nullopt, std::nullopt},
      {"3", "", std::nullopt, std::nullopt},
      {"4", "", QString("Longest side to 1024"), QString("Longest side to 1024")},
      {"5", "", QString("800 cropped"), QString("600 cropped")},
      {"6", "", QString("Landscape / Portrait"), QString("Landscape / Portrait")},
      {"9", "", std::nullopt, std::nullopt},
  };
  // All four size values are set in each case and differ from one another, so a text built from
  // the wrong field shows: 31 for percent, 800 for width, 600 for height, 1024 for the longest
  // side.
  for (const Case& c : cases) {
    CurrentSetting s;
    s.ResizeMenuIndex = c.mode;
    s.WHFix = c.fixed;
    s.ZielFotoProzent = 31;
    s.ZielFotoBreite = 800;
    s.ZielFotoHoehe = 600;
    s.LSide = 1024;
    const OptionSummary summary = SummarizeOptions(s);
    EXPECT_EQ(summary.widthText, c.width) << c.mode.toStdString() << c.fixed.toStdString();
    EXPECT_EQ(summary.heightText, c.height) << c.mode.toStdString() << c.fixed.toStdString();
  }
}

TEST(OptionSummary, EachLampFollowsItsOption) {
  // Every option behind a lamp is switched off by hand, so the test does not rest on the defaults
  // of CurrentSetting. The cases below start from a copy of this state.
  CurrentSetting off;
  off.NameNrLastStatus = off.UseTarget = off.AddFilesStatus = off.SubFolderStatus = off.OFDateStatus = false;
  off.QuitAfterJob = off.WMtxtStatus = off.WMimgStatus = false;
  off.LimitMenu = off.RotationVar = off.FileArrangement = 0;
  for (const OptionLamp& lamp : SummarizeOptions(off).lamps) EXPECT_FALSE(lamp.on);
  // The loop above would also pass on an empty list; the count rules that out.
  EXPECT_EQ(SummarizeOptions(off).lamps.size(), 11u);

  struct Case {
    RoundRectangle* MainWinClass::*box;
    const char* name;
    std::function<void(CurrentSetting&)> set;
  };
  // The three numeric options light their lamps at -1, 3 and 2, so a lamp must not wait for the
  // value 1 or for a positive one.
  const Case cases[] = {
      {&MainWinClass::BGLastIDX, "BGLastIDX", [](CurrentSetting& s) { s.NameNrLastStatus = true; }},
      {&MainWinClass::BGdf, "BGdf", [](CurrentSetting& s) { s.UseTarget = true; }},
      {&MainWinClass::BGaf, "BGaf", [](CurrentSetting& s) { s.AddFilesStatus = true; }},
      {&MainWinClass::BGsf, "BGsf", [](CurrentSetting& s) { s.SubFolderStatus = true; }},
      {&MainWinClass::BGod, "BGod", [](CurrentSetting& s) { s.OFDateStatus = true; }},
      {&MainWinClass::BGlim, "BGlim", [](CurrentSetting& s) { s.LimitMenu = -1; }},
      {&MainWinClass::BGaq, "BGaq", [](CurrentSetting& s) { s.QuitAfterJob = true; }},
      {&MainWinClass::BGro, "BGro", [](CurrentSetting& s) { s.RotationVar = 3; }},
      {&MainWinClass::BGtWM, "BGtWM", [](CurrentSetting& s) { s.WMtxtStatus = true; }},
      {&MainWinClass::BGiWM, "BGiWM", [](CurrentSetting& s) { s.WMimgStatus = true; }},
      {&MainWinClass::BGcmDate, "BGcmDate", [](CurrentSetting& s) { s.FileArrangement = 2; }},
  };
  for (const Case& c : cases) {
    CurrentSetting s = off;
    c.set(s);
    // One option is on, so the lamp of that option must be lit and the other ten dark; a lamp
    // wired to a second option fails in that option's case.
    for (const OptionLamp& lamp : SummarizeOptions(s).lamps)
      EXPECT_EQ(lamp.on, lamp.box == c.box) << c.name;
  }
}

TEST(OptionSummary, FileOrderLampText) {
  // Only 1 and 2 have texts of their own. Values outside the range, here 3 and -1, read "Name"
  // like 0.
  const std::pair<int, const char*> cases[] = {{0, "Name"}, {1, "Date C"}, {2, "Date M"}, {3, "Name"}, {-1, "Name"}};
  for (const auto& [order, text] : cases) {
    CurrentSetting s;
    s.FileArrangement = order;
    EXPECT_EQ(SummarizeOptions(s).fileOrderText, text) << order;
  }
}
