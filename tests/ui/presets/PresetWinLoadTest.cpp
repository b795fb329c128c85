// Loading a preset from the preset window into the settings and the whole preferences window: the
// controls show what opening the window with that preset shows, whatever preset was shown before,
// and a later save stores the loaded preset.
#include "platform/gui/Fonts.h"
#include "settings/ApplyPreset.h"
#include "support/ImageFixtures.h"
#include "support/TempDir.h"
#include "ui/presets/PresetWinFixture.h"

#include <QFile>

using namespace mainwintest;
using namespace presetwintest;

namespace {

const Color kRed = RGB(220, 0, 0);
const Color kBlack = RGB(0, 0, 0);

class PresetWinLoadTest : public PresetWinTest {
protected:
  // The drawer over the preferences window opened with the preset "Shown", then a load of the
  // preset "Loaded".
  PrefWinClass& Load(const Pairs& loaded, const Pairs& shown = {}) {
    MakeFirstRunFiles();
    WritePreset("Shown", PresetPairs(shown));
    WritePreset("Loaded", PresetPairs(loaded));
    MainWinClass& main = OpenMain();
    main.PresetMenu->SetListIndex(RowOf("Shown"));
    main.PrefButton->Push();
    OpenPrefs()->PresetWinButton->Push();
    EXPECT_TRUE(Drawer()->LoadPreset(RowOfPreset("Loaded")));
    return *OpenPrefs();
  }
};

// Presets that differ from the factory values and from each other in every option a window shows:
// size mode 6 and rename mode 2, size mode 2 and rename mode 0 with the last number, both
// watermarks on and off, folders and pictures present and gone.
Pairs Varied(const QString& folder, const QString& picture) {
  return {{"PrefTabIDX", "1"}, {"ResizeMenuIDX", "6"}, {"SizePercent", "55"}, {"Width", "1000"}, {"Height", "750"},
          {"FixedWH", "H"}, {"LongSide", "1200"}, {"CFactor", "40"}, {"RenameMenuIDX", "2"}, {"NameNummer", "7"},
          {"NameNummerFormat", "000"}, {"NameIncrement", "3"}, {"NamePrefix", "pre_"}, {"NameSuffix", "_suf"},
          {"NameFind", "IMG"}, {"NameReplace", "Photo"}, {"NameLastIndex", "False"}, {"NameLastIndexValue", "9"},
          {"DefaultTargetFolder", folder}, {"UseTarget", "True"}, {"Quality", "65"}, {"FileArrangement_", "1"},
          {"FileArrangementStatus", "True"}, {"AddFiles", "True"}, {"SubFolder", "True"}, {"OFDate", "True"},
          {"QuitAfterJob", "True"}, {"Resolution", "150"}, {"Rotation", "6"}, {"WMTabIDX", "1"},
          {"WMtStatus", "True"}, {"WMtText", "Hello"}, {"WMtFontStyle", "2"}, {"WMtSize", "40"},
          {"WMtColor", "&h102030"}, {"WMtOpacity", "True"}, {"WMtOpacityValue", "30"}, {"WMtX", "20"}, {"WMtY", "70"},
          {"WMiStatus", "True"}, {"WMiPath", picture}, {"WMiSize", "50"}, {"WMiOpacity", "True"},
          {"WMiOpacityValue", "40"}, {"WMiX", "30"}, {"WMiY", "60"}, {"LPL_", "H"}, {"LPP_", "W"},
          {"LPLvalue_", "900"}, {"LPPvalue_", "700"}};
}

Pairs VariedOtherwise() {
  return {{"ResizeMenuIDX", "2"}, {"SizePercent", "20"}, {"Width", "500"}, {"Height", "400"}, {"FixedWH", "W"},
          {"LongSide", "640"}, {"CFactor", "0"}, {"RenameMenuIDX", "0"}, {"NameNummer", "5"},
          {"NameNummerFormat", "0000"}, {"NameIncrement", "2"}, {"NamePrefix", "a"}, {"NameSuffix", "b"},
          {"NameLastIndex", "True"}, {"NameLastIndexValue", "12"}, {"DefaultTargetFolder", "/gone/folder"},
          {"UseTarget", "False"}, {"Quality", "95"}, {"Resolution", "300"}, {"Rotation", "4"}, {"WMtStatus", "False"},
          {"WMtFontStyle", "3"}, {"WMtSize", "12"}, {"WMtX", "100"}, {"WMtY", "100"}, {"WMiStatus", "False"},
          {"WMiPath", "/gone.png"}, {"WMiX", "100"}, {"WMiY", "1"}, {"LPL_", "W"}, {"LPP_", "H"},
          {"LPLvalue_", "1024"}, {"LPPvalue_", "768"}};
}

// Values that no row or range of the controls shows: a rotation the job does not turn by, a style,
// size and rename mode and file order without a row, values beyond the sliders, a gone folder.
Pairs BeyondTheControls() {
  return {{"Rotation", "3"},         {"WMtFontStyle", "7"},       {"ResizeMenuIDX", "7"}, {"RenameMenuIDX", "9"},
          {"FileArrangement_", "2"}, {"WMtOpacityValue", "150"},  {"WMiSize", "0"},       {"WMtSize", "200"},
          {"WMtX", "500"},           {"CFactor", "250"},          {"SizePercent", "0"},   {"Quality", "150"},
          {"Resolution", "8"},       {"DefaultTargetFolder", "/gone/folder"},            {"UseTarget", "True"},
          {"WMtStatus", "True"},     {"WMiStatus", "True"}};
}

}  // namespace

// The strongest check there is: after a load the window shows exactly what a window opened with
// that preset shows, and the settings are the same, whichever preset the window showed before.
TEST_F(PresetWinLoadTest, ALoadShowsWhatOpeningTheWindowWithThatPresetShows) {
  prefwintest::BuildResources resources;
  testsupport::TempDir dir;
  const QString picture = dir.qpath() + "/mark.png";
  testsupport::WritePng(picture, testsupport::QuadrantImage(40, 30));
  const std::pair<const char*, Pairs> presets[] = {{"factory", {}},
                                                   {"varied", Varied(dir.qpath(), picture)},
                                                   {"varied otherwise", VariedOtherwise()},
                                                   {"beyond the controls", BeyondTheControls()}};
  for (const auto& [loadedLabel, loaded] : presets) {
    OpenWith(loaded);
    ASSERT_TRUE(prefwintest::ThumbnailArrived(*OpenPrefs()));
    const auto opened = ControlStates(*OpenPrefs());
    const CurrentSetting openedSettings = Main().Settings();
    const QString carried = OpenPrefs()->TempFotoBreite + "x" + OpenPrefs()->TempFotoHoehe + " " +
                            OpenPrefs()->TempValueFormat;
    Restart();
    for (const auto& [shownLabel, shown] : presets) {
      if (&shown == &loaded) continue;
      SCOPED_TRACE(std::string(loadedLabel) + " loaded over " + shownLabel);
      PrefWinClass& w = Load(loaded, shown);
      ASSERT_TRUE(prefwintest::ThumbnailArrived(w));
      EXPECT_EQ(Differences(opened, ControlStates(w)).join("\n").toStdString(), "");
      EXPECT_EQ(Main().Settings(), openedSettings);
      EXPECT_EQ(w.TempFotoBreite + "x" + w.TempFotoHoehe + " " + w.TempValueFormat, carried);
      Restart();
    }
  }
}

// Preset A, then preset B, then PrefWin.SetPref (as Save and the add dialog do): the settings are
// B's, also those only the landscape and portrait fields and the rename page carry.
TEST_F(PresetWinLoadTest, NothingOfThePresetShownBeforeReachesALaterSave) {
  testsupport::TempDir dir;
  const Pairs a = VariedOtherwise();
  const Pairs b = Varied(dir.qpath(), "");
  MakeFirstRunFiles();
  WritePreset("B", PresetPairs(b));
  CurrentSetting expected;
  {
    MainWinClass& main = OpenMain();
    main.PresetMenu->SetListIndex(RowOf("B"));
    expected = main.Settings();
    Restart();
  }
  OpenDrawer({{"A", a}, {"B", b}});
  Drawer()->LoadPreset(RowOfPreset("A"));
  Drawer()->LoadPreset(RowOfPreset("B"));
  OpenPrefs()->PrefMenuTab->SetValue(1);  // the page B stored; a load leaves the page shown
  OpenPrefs()->WMMenuTab->SetValue(1);
  OpenPrefs()->SetPref();
  EXPECT_EQ(Main().Settings(), expected);
  EXPECT_EQ(Main().LPLvalue, 900);
  EXPECT_EQ(Main().NameNummerFormat, "000");
}

TEST_F(PresetWinLoadTest, RotationRowsAndTheNote) {
  const struct {
    const char* stored;
    int row;
    bool note;
  } cases[] = {{"0", 0, false}, {"2", 1, true}, {"4", 3, true}, {"6", 2, true}, {"3", 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // Rotation 3, which the job does not turn: "No", as a fresh window shows it, with the note.
    PrefWinClass& w = Load({{"Rotation", c.stored}}, {{"Rotation", "4"}});
    EXPECT_EQ(w.RotationMenu->ListIndex(), c.row);
    EXPECT_EQ(w.StaticText9->Visible(), c.note);
    Restart();
  }
}

TEST_F(PresetWinLoadTest, TheCropDetailLabelAndPreviewFollowTheLoadedValueAlsoWhereTheSliderStandsAlready) {
  prefwintest::BuildResources resources;
  const struct {
    const char* label;
    const char* loaded;
    const char* shown;
    QString text;
  } cases[] = {{"closest", "0", "50", "Closest"},
               {"the slider at 40 already", "40", "40", "40 %"},
               {"from 75", "40", "75", "40 %"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    PrefWinClass& w =
        Load({{"CFactor", c.loaded}, {"ResizeMenuIDX", "5"}}, {{"CFactor", c.shown}, {"ResizeMenuIDX", "5"}});
    EXPECT_EQ(w.CropFactorSlider->Value(), Val(c.loaded));
    EXPECT_EQ(w.CropFactorFeld->Text(), c.text);
    const PicturePtr preview = w.CropMonitor->Image();
    w.CropMonitorEngine();
    EXPECT_EQ(Described(preview), Described(w.CropMonitor->Image()));  // drawn for the loaded value
    Restart();
  }
}

TEST_F(PresetWinLoadTest, TheWatermarkPictureItsLabelAndTheFolderLabel) {
  prefwintest::BuildResources resources;
  testsupport::TempDir dir;
  const QString picture = dir.qpath() + "/mark.png";
  testsupport::WritePng(picture, testsupport::QuadrantImage(40, 30));
  const QString gone = dir.qpath() + "/gone.png";
  const struct {
    const char* label;
    QString path;
    QString shown;
    Color colour;
    bool placeholder;
  } cases[] = {{"none", "", "", kBlack, true},
               {"present", picture, picture, kBlack, false},
               {"gone", gone, ImageMissingMessage(), kRed, true}};
  for (const auto& c : cases) {
    for (const auto& before : cases) {
      SCOPED_TRACE(std::string(c.label) + " after " + before.label);
      PrefWinClass& w = Load({{"WMiPath", c.path}, {"WMiStatus", "True"}}, {{"WMiPath", before.path}});
      ASSERT_TRUE(prefwintest::ThumbnailArrived(w));
      EXPECT_EQ(w.WMimgPathFeld->Text(), c.shown);
      EXPECT_EQ(w.WMimgPathFeld->TextColor(), c.colour);
      EXPECT_EQ(w.WMimageMonitor->Image() == WMNoImageLoaded(), c.placeholder);
      EXPECT_EQ(Main().WMimgPath, c.path);
      Restart();
    }
  }

  // The folder label's colour and the box follow the folder and the stored choice as in a fresh
  // window, whatever the box showed before: only a checked box tests the folder.
  const struct {
    const char* label;
    QString folder;
    const char* useTarget;
    Color colour;
    bool enabled, checked;
  } folders[] = {{"present, on", dir.qpath(), "True", kBlack, true, true},
                 {"present, off", dir.qpath(), "False", kBlack, true, false},
                 {"gone, on", dir.qpath() + "/gone", "True", kRed, false, false},
                 {"none, off", "", "False", kBlack, true, false}};
  for (const auto& f : folders) {
    for (const auto& before : folders) {
      SCOPED_TRACE(std::string(f.label) + " after " + before.label);
      PrefWinClass& w = Load({{"DefaultTargetFolder", f.folder}, {"UseTarget", f.useTarget}},
                             {{"DefaultTargetFolder", before.folder}, {"UseTarget", before.useTarget}});
      EXPECT_EQ(w.TargetFolderMonitorFeld->TextColor(), f.colour);
      EXPECT_EQ(w.UseTargetBox->Enabled(), f.enabled);
      EXPECT_EQ(w.UseTargetBox->Value(), f.checked);
      Restart();
    }
  }
}

// Stored values that name no row of their menu, or lie outside their control's range: the load goes
// on, never sets a menu to a row it lacks, and shows the nearest value in range in a mirrored field;
// a value label shows the value as stored, which a save keeps.
TEST_F(PresetWinLoadTest, ValuesWithoutARowOrOutsideTheRangeNeverStopTheLoad) {
  const int fonts = FontCount();
  const struct {
    const char* label;
    Pairs stored;
    std::function<void(PrefWinClass&)> check;
  } cases[] = {
      {"a font not installed, its row past the menu", {{"WMtFont", "No Such Font"}, {"WMtFontIDX", Str(fonts)}},
       [](PrefWinClass& w) { EXPECT_EQ(w.WMtxtFontMenu->ListIndex(), 0); }},
      {"a font not installed, a negative row", {{"WMtFont", "No Such Font"}, {"WMtFontIDX", "-1"}},
       [](PrefWinClass& w) { EXPECT_EQ(w.WMtxtFontMenu->ListIndex(), 0); }},
      {"style 7", {{"WMtFontStyle", "7"}},
       [](PrefWinClass& w) {
         EXPECT_EQ(w.WMtxtFontStyleMenu->ListIndex(), 0);
         EXPECT_FALSE(w.WMSizeMuster->Bold());
       }},
      {"size mode 7", {{"ResizeMenuIDX", "7"}, {"Width", "1234"}, {"Height", "567"}},
       [](PrefWinClass& w) {
         EXPECT_EQ(w.ResizerMenu->ListIndex(), -1);  // no mode: Save keeps it
         for (TextField* f : {w.FotoBreiteFeld, w.FixFotoBreiteFeld, w.FreeFotoBreiteFeld, w.CropFotoBreiteFeld})
           EXPECT_EQ(f->Text(), "1234") << f->Name().toStdString();
         for (TextField* f : {w.FotoHoeheFeld, w.FixFotoHoeheFeld, w.FreeFotoHoeheFeld, w.CropFotoHoeheFeld})
           EXPECT_EQ(f->Text(), "567") << f->Name().toStdString();
         EXPECT_EQ(w.TempFotoBreite, "1234");
       }},
      {"file order 2", {{"FileArrangement_", "2"}},
       [this](PrefWinClass& w) {
         EXPECT_EQ(w.MenuFileArrangement->ListIndex(), -1);
         w.SetPref();
         EXPECT_EQ(Main().FileArrangement, 2);  // kept
       }},
      {"quality, resolution and opacities beyond their ranges",
       {{"Quality", "150"}, {"Resolution", "8"}, {"WMtOpacityValue", "150"}, {"WMiSize", "0"}, {"WMtX", "500"}},
       [this](PrefWinClass& w) {
         EXPECT_EQ(w.JPEGQualityFeld->Text(), "100");
         EXPECT_EQ(w.ResolutionFeld->Text(), "16");
         EXPECT_EQ(w.WMtxtOpaSlider->Value(), 99);
         EXPECT_EQ(w.WMtxtOpaFeld->Text(), "150");
         EXPECT_EQ(w.WMimgSizeSlider->Value(), 1);
         EXPECT_EQ(w.WMimgSizeFeld->Text(), "0");
         EXPECT_EQ(w.WMtxtXFeld->Text(), "100");
         w.SetPref();
         EXPECT_EQ(Main().BildQualitaet, 100);
         EXPECT_EQ(Main().ZielFotoRes, 16);
         EXPECT_EQ(Main().WMtxtOpacity, 150);
         EXPECT_EQ(Main().WMimgSize, 0);
         EXPECT_EQ(Main().WMtxtX, 100);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    PrefWinClass& w = Load(c.stored, {{"ResizeMenuIDX", "3"}, {"WMtFontStyle", "1"}});
    c.check(w);
    EXPECT_EQ(w.WMtxtFontMenu->ListCount(), FontCount());  // the load went on to its last step
    Restart();
  }
}
