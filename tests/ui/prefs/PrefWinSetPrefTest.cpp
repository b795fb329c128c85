// Applying the controls to the settings record: the replacements of empty size fields, the size
// mode's values and the main window's labels, and the rename and watermark values.
#include "ui/prefs/PrefWinFixture.h"

using namespace mainwintest;
using namespace prefwintest;

namespace {

class PrefWinSetPrefTest : public PrefWinTest {};

}  // namespace

// Each row of the table starts from the factory preset, changes some controls, calls SetPref and
// then compares the main window. The starting size is 640 by 480, so where a row expects one of
// these after typing another size, SetPref has left that side alone.
TEST_F(PrefWinSetPrefTest, TheSizeModesValuesAndLabels) {
  struct Case {
    const char* label;
    // edit runs before SetPref and may reach the main window through MainWin(); expect runs after
    // it and gets both windows, because SetPref also writes replacements back into the preference
    // fields.
    std::function<void(PrefWinClass&)> edit;
    std::function<void(PrefWinClass&, MainWinClass&)> expect;
  };
  const Case cases[] = {
      {"every empty size field is replaced, the portrait pair the other way round",
       [](PrefWinClass& w) {
         for (TextField* f : {w.FotoBreiteFeld, w.FotoHoeheFeld, w.FixFotoBreiteFeld, w.FixFotoHoeheFeld,
                              w.FreeFotoBreiteFeld, w.FreeFotoHoeheFeld, w.LongFotoBreiteFeld, w.LongFotoHoeheFeld,
                              w.CropFotoBreiteFeld, w.CropFotoHoeheFeld, w.LPLwFeld, w.LPLhFeld, w.LPPwFeld, w.LPPhFeld})
           f->SetText("");
         // Set after the loop has emptied the field: a "0" must be replaced just as an empty text
         // is, here by 600.
         w.FreeFotoHoeheFeld->SetText("0");
         // Mode 3 takes its size from the FreeFoto pair, so the replaced 800 and 600 must also
         // arrive as ZielFotoBreite and ZielFotoHoehe below.
         w.ResizerMenu->SetListIndex(3);
       },
       [](PrefWinClass& w, MainWinClass& m) {
         // The fields that fall back to 800. LPPhFeld stands among the widths because the portrait
         // pair is 600 wide and 800 high, while the landscape pair is 800 wide and 600 high.
         for (TextField* f : {w.FotoBreiteFeld, w.FixFotoBreiteFeld, w.FreeFotoBreiteFeld, w.LongFotoBreiteFeld,
                              w.CropFotoBreiteFeld, w.LPLwFeld, w.LPPhFeld})
           EXPECT_EQ(f->Text(), "800") << f->Name().toStdString();
         for (TextField* f : {w.FotoHoeheFeld, w.FixFotoHoeheFeld, w.FreeFotoHoeheFeld, w.CropFotoHoeheFeld,
                              w.LPLhFeld, w.LPPwFeld})
           EXPECT_EQ(f->Text(), "600") << f->Name().toStdString();
         EXPECT_EQ(w.LongFotoHoeheFeld->Text(), "");  // never read
         EXPECT_EQ(m.ResizeMenuIndex.Text(), "3");
         EXPECT_EQ(m.ZielFotoBreite, 800);
         EXPECT_EQ(m.ZielFotoHoehe, 600);
         EXPECT_EQ(m.ZielFotoBreiteFeld->Text(), "800");
       }},
      {"mode 2, the width fixed",
       [](PrefWinClass& w) {
         // The row is chosen before the box is set, because switching to mode 2 sets both boxes
         // from WHFix and would overwrite an earlier choice.
         w.ResizerMenu->SetListIndex(2);
         w.FixFotoBreiteFeld->SetText("500");
         w.FixFotoHoeheFeld->SetText("333");
         w.FixWCheckBox->SetValue(true);
       },
       [](PrefWinClass&, MainWinClass& m) {
         EXPECT_EQ(m.WHFix, "W");
         EXPECT_EQ(m.ZielFotoBreite, 500);
         // The 333 typed for the height is ignored while the width is fixed: the old 480 stays and
         // the label says that the height will be calculated.
         EXPECT_EQ(m.ZielFotoHoehe, 480);
         EXPECT_EQ(m.ZielFotoBreiteFeld->Text(), "500 (Fixed)");
         EXPECT_EQ(m.ZielFotoHoeheFeld->Text(), "Will be calculated");
       }},
      {"mode 2, the height fixed",
       [](PrefWinClass& w) {
         w.ResizerMenu->SetListIndex(2);
         w.FixFotoHoeheFeld->SetText("333");
         w.FixHCheckBox->SetValue(true);
       },
       [](PrefWinClass&, MainWinClass& m) {
         EXPECT_EQ(m.WHFix, "H");
         // The mirror of the case above: 333 is taken for the height and the width keeps its 640.
         EXPECT_EQ(m.ZielFotoBreite, 640);
         EXPECT_EQ(m.ZielFotoHoehe, 333);
         EXPECT_EQ(m.ZielFotoBreiteFeld->Text(), "Will be calculated");
         EXPECT_EQ(m.ZielFotoHoeheFeld->Text(), "333 (Fixed)");
       }},
      {"mode 2, neither box: only the mode",
       [](PrefWinClass& w) {
         // Must be emptied before the row is chosen, since the switch reads it to decide which box
         // to check.
         MainWin().WHFix = QString();  // the switch then checks neither box
         w.ResizerMenu->SetListIndex(2);
         w.FixFotoBreiteFeld->SetText("500");
       },
       [](PrefWinClass& w, MainWinClass& m) {
         EXPECT_FALSE(w.FixWCheckBox->Value() || w.FixHCheckBox->Value());
         EXPECT_EQ(m.ResizeMenuIndex.Text(), "2");
         EXPECT_EQ(m.WHFix, "");
         // With no side fixed, the typed 500 goes nowhere, although the mode itself has already
         // changed to 2.
         EXPECT_EQ(m.ZielFotoBreite, 640);
       }},
      {"mode 4, the label as typed",
       [](PrefWinClass& w) {
         w.ResizerMenu->SetListIndex(4);
         // The leading zero tells the two uses apart: the setting is the number 900, the labels
         // repeat the text "0900".
         w.LongFotoBreiteFeld->SetText("0900");
       },
       [](PrefWinClass&, MainWinClass& m) {
         EXPECT_EQ(m.LSide, 900);
         EXPECT_EQ(m.ZielFotoBreiteFeld->Text(), "Longest side to 0900");
         EXPECT_EQ(m.ZielFotoHoeheFeld->Text(), "Longest side to 0900");
       }},
      {"mode 6 leaves the size, names both sides",
       [](PrefWinClass& w) {
         w.ResizerMenu->SetListIndex(6);
         w.LPLhFeld->SetText("700");
         // The checked box gives the letter and its field gives the value: the height box with 700
         // becomes LPL "H" and LPLvalue 700, the portrait width box with 400 becomes LPP "W" and
         // LPPvalue 400.
         w.LPLhBox->SetValue(true);
         w.LPPwFeld->SetText("400");
         w.LPPwBox->SetValue(true);
       },
       [](PrefWinClass&, MainWinClass& m) {
         EXPECT_EQ(m.LPL, "H");
         EXPECT_EQ(m.LPLvalue, 700);
         EXPECT_EQ(m.LPP, "W");
         EXPECT_EQ(m.LPPvalue, 400);
         EXPECT_EQ(m.ZielFotoBreite, 640);
         EXPECT_EQ(m.ZielFotoBreiteFeld->Text(), "Landscape / Portrait");
       }},
      {"no mode row: no size value, still the quality and resolution labels",
       [](PrefWinClass& w) {
         // Row -1 means that nothing is chosen. The stored mode stays "1" and the typed 1200 is
         // not taken, but the quality of 44 must still reach its label.
         w.ResizerMenu->SetListIndex(-1);
         w.FotoBreiteFeld->SetText("1200");
         w.JPEGQualityFeld->SetText("44");
       },
       [](PrefWinClass&, MainWinClass& m) {
         EXPECT_EQ(m.ResizeMenuIndex.Text(), "1");
         EXPECT_EQ(m.ZielFotoBreite, 640);
         EXPECT_EQ(m.ZielFotoQualityFeld->Text(), "44");
         EXPECT_EQ(m.ZielFotoResFeld->Text(), "72");
       }},
      {"rotation rows and the increment",
       [](PrefWinClass& w) {
         // Rows are not the stored rotation values: row 2 stands for 6 and, in the next case, row
         // 3 for 4.
         w.RotationMenu->SetListIndex(2);
         // An increment of 0 is raised to 1, as is the empty one in the next case.
         w.IncrementFeld->SetText("0");
       },
       [](PrefWinClass&, MainWinClass& m) {
         EXPECT_EQ(m.RotationVar, 6);
         EXPECT_EQ(m.NameIncrement, 1);
       }},
      {"an empty increment, the last index on, the prompt font",
       [](PrefWinClass& w) {
         w.RotationMenu->SetListIndex(3);
         w.IncrementFeld->SetText("");
         w.NummerFeld->SetText("");
         w.LastIndexBox->SetValue(true);
         // Row 0 is the prompt and not a font, so the font name is stored empty while the index is
         // stored as "0".
         w.WMtxtFontMenu->SetListIndex(0);
       },
       [](PrefWinClass&, MainWinClass& m) {
         EXPECT_EQ(m.RotationVar, 4);
         EXPECT_EQ(m.NameIncrement, 1);
         EXPECT_TRUE(m.NameNrLastStatus);
         EXPECT_EQ(m.NameNummer, 1);  // not read while the last index is on
         EXPECT_EQ(m.WMtxtFont, "");
         EXPECT_EQ(m.WMtxtFontIndex, "0");
       }},
      {"the value labels, not the sliders; the swatch's colour",
       [](PrefWinClass& w) {
         // Setting the label's text does not move the slider. The two then differ, and the 33
         // found in the settings can only have come from the label.
         w.WMtxtSizeFeld->SetText("33");
         w.WMimgOpaFeld->SetText("12");
         w.WMColorMuster->SetFillColor(RGB(1, 2, 3));
         w.RenameMenu->SetListIndex(4);
         w.PrefixFeld->SetText("kept");
       },
       [](PrefWinClass& w, MainWinClass& m) {
         EXPECT_EQ(m.WMtxtSize, 33);
         EXPECT_NE(w.WMtxtSizeSlider->Value(), 33);
         EXPECT_EQ(m.WMimgOpacity, 12);
         EXPECT_EQ(m.WMtxtColor, RGB(1, 2, 3));
         EXPECT_EQ(m.RenameMenuIndex.Text(), "4");
         EXPECT_EQ(m.NamePrefix, "kept");  // written whatever the mode
       }},
      {"the main window's lamps and example name follow",
       [](PrefWinClass& w) {
         w.QuitAfterJobBox->SetValue(true);
         w.PrefixFeld->SetText("x_");
       },
       [](PrefWinClass&, MainWinClass& m) {
         // The name is put together from the prefix "x_", the number written as "01" and the
         // extension.
         EXPECT_EQ(m.ZielFotoNameFeld->Text(), "x_01.jpg");
         EXPECT_EQ(m.BGaq->FillColor(), RGB(148, 151, 134));  // "Auto Quit" lit
         EXPECT_EQ(m.ZielFotoBreiteFeld->Text(), "640");
       }},
  };
  // The window is opened anew for each case and Restart follows it, so that edits such as the
  // emptied WHFix do not reach the next case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    PrefWinClass& w = OpenFactory();
    c.edit(w);
    w.SetPref();
    c.expect(w, Main());
    Restart();
  }
}

// The main window's size labels read the same whether a preset was just loaded or the preferences
// window applied the same settings: one composition serves both windows.
TEST_F(PrefWinSetPrefTest, BothWindowsWriteTheSameSizeTextsForTheSameSettings) {
  const std::vector<presettest::Pairs> presets = {
      {{"ResizeMenuIDX", "0"}, {"SizePercent", "55"}},
      {{"ResizeMenuIDX", "2"}, {"FixedWH", "W"}, {"Width", "1200"}},
      {{"ResizeMenuIDX", "2"}, {"FixedWH", "H"}, {"Height", "900"}},
      {{"ResizeMenuIDX", "4"}, {"LongSide", "1024"}},
      {{"ResizeMenuIDX", "5"}, {"Width", "700"}, {"Height", "500"}},
      {{"ResizeMenuIDX", "6"}},
  };
  for (const presettest::Pairs& preset : presets) {
    // Names the preset by its first and last values, for example "0 55" or "2 1200"; the preset
    // with a single pair gives "6 6".
    SCOPED_TRACE(preset.front().second.toStdString() + " " + preset.back().second.toStdString());
    PrefWinClass& w = OpenWith(preset);
    // Copied before SetPref runs, while the labels still hold what loading the preset wrote.
    const QStringList loaded = {Main().ZielFotoBreiteFeld->Text(), Main().ZielFotoHoeheFeld->Text()};
    // A null QString equals an empty one, so this fails if loading left either label blank.
    // Without it, two blank labels could match two blank labels below.
    EXPECT_FALSE(loaded.contains(QString()));
    // Both labels are cleared so that the comparison cannot pass on text left from the load:
    // SetPref has to write each of them again.
    Main().ZielFotoBreiteFeld->SetText(QString());
    Main().ZielFotoHoeheFeld->SetText(QString());
    w.SetPref();
    EXPECT_EQ(QStringList({Main().ZielFotoBreiteFeld->Text(), Main().ZielFotoHoeheFeld->Text()}), loaded);
    // The preferences close first, because their close step lists the presets and loads the
    // remembered one in the main window, which must still be there.
    w.Close();
    Main().Close();
    DeleteClosedWindows();
  }
}
