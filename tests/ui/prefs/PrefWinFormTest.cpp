// The preferences window as its form builds it: the window itself, its controls counted by kind, a
// sample of controls from every page written from the window's design (not from the form table),
// the form's edge cases, DateMerger, and pictures of the pages for people to look at.
#include "platform/gui/Keyboard.h"
#include "support/TempDir.h"
#include "ui/prefs/PrefWinFixture.h"
#include "ui/prefs/editors/QuickDots.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSlider>
#include <QWindow>
#include <map>

using namespace mainwintest;
using namespace prefwintest;

namespace {

struct Expected {
  const char* name;
  const char* kind;
  const char* parent;  // "" for the window
  int page;            // the tab page when the parent is a tab panel, else -1
  int left, top, width, height;
  const char* text;
  int size;            // text size; 0: not checked
  bool visible, enabled;
};

const Expected kSample[] = {
    // The frame.
    {"SaveButton", "PushButton", "", -1, 445, 293, 130, 20, "Save as Default Set", 12, true, true},
    {"ResetButton", "PushButton", "", -1, 25, 293, 130, 20, "Factory Reset", 12, true, true},
    {"PresetWinButton", "PushButton", "", -1, 305, 293, 130, 20, "Preset Window", 12, true, true},
    {"PMOpener", "DisclosureTriangle", "", -1, 0, 0, 10, 10, "", 0, false, false},
    {"MWCurrentPreset", "Label", "", -1, 183, 260, 200, 18, "MainWin selected Preset.", 10, true, true},
    {"CurrentPresetTXT", "Label", "", -1, 15, 260, 170, 18, "Current Preset in Main Window:", 10, true, true},
    // Image Size.
    {"ResizerMenu", "PopupMenu", "RoundRectangle2", -1, 65, 62, 160, 20, "Percentage", 12, true, true},
    {"DisBoxCrop", "RoundRectangle", "RoundRectangle2", -1, 264, 55, 272, 34, "", 0, true, true},
    {"Proc80Button", "BevelButton", "GroupBoxPercentage", -1, 362, 180, 6, 6, "80", 10, true, true},
    {"PercentSizeFeld", "Label", "BGPercentage", -1, 254, 149, 25, 20, "", 12, true, true},
    {"GroupBoxRatio4x3", "RoundRectangle", "PrefMenuTab", 0, 66, 139, 468, 80, "", 0, true, true},
    {"StaticText3", "Label", "GroupBoxRatio4x3", -1, 267, 157, 160, 18, "Width of the image (px)", 12, true, true},
    {"CropResMenu", "PopupMenu", "GroupBoxCrop", -1, 371, 128, 125, 20, "Select ...", 12, true, true},
    {"CropMonitor", "ImageWell", "GroupBoxCrop", -1, 396, 162, 78, 78, "", 0, true, true},
    {"LPLhFeld", "TextField", "GroupBoxLandPort", -1, 466, 150, 40, 20, "", 12, true, true},
    {"FreeSizeNote", "Label", "GroupBoxFreeSize", -1, 130, 203, 340, 26,
     "Note:    If the ratio of your setting does not match the width/height ratio of the image, then the image "
     "will be distorted.  ",
     10, true, true},
    // File Name.
    {"RenameMenu", "PopupMenu", "PrefMenuTab", 1, 60, 44, 270, 20, "New name with Prefix, Suffix and Index", 12, true, true},
    {"LastIndexBox", "CheckBox", "GroupBoxIDX", -1, 410, 82, 96, 20, " Use last index", 10, true, true},
    // The example that the rename menu's Open event writes from the empty fields, in the stored pattern.
    {"NameMonitorFeld", "Label", "BGbeispiel", -1, 117, 207, 366, 36, "00.jpg\n00.jpg\n00.jpg", 10, true, true},
    {"FindText", "Label", "GroupBoxFind", -1, 90, 109, 80, 20, "Find:", 12, true, true},
    // Options/ Saving.
    {"TargetFolderMonitorFeld", "Label", "BGpath", -1, 48, 82, 504, 14, "No folder selected.", 10, true, true},
    {"UseTargetBox", "CheckBox", "GroupBoxTargetFolder", -1, 40, 50, 280, 20,
     "   Put the new images to the Default Folder.", 11, true, true},
    {"GroupBoxFileOrder", "RoundRectangle", "PrefMenuTab", 2, 305, 116, 270, 64, "", 0, false, true},
    {"MenuFileArrangement", "PopupMenu", "GroupBoxFileOrder", -1, 360, 149, 110, 20, "Name", 11, true, true},
    {"CheckBoxDesc", "CheckBox", "GroupBoxFileOrder", -1, 480, 147, 90, 20, "  Descending", 10, false, true},
    {"JPEGQualityFeld", "TextField", "GroupBoxJPEGQuality", -1, 395, 130, 32, 18, "", 11, true, true},
    {"JPEG30Button", "BevelButton", "GroupBoxJPEGQuality", -1, 266, 140, 6, 6, "30", 10, true, true},
    {"AddFilesBox", "CheckBox", "RoundRectangle1", -1, 40, 196, 260, 20, "  On drop, add images to a batch.", 10, true, true},
    // Rotation.
    {"GroupBoxResolution", "RoundRectangle", "PrefMenuTab", 3, 100, 46, 400, 100, "", 0, false, true},
    {"ResolutionXButton", "BevelButton", "GroupBoxResolution", -1, 211, 72, 6, 6, "72", 10, true, true},
    {"RotationMenu", "PopupMenu", "GroupBoxRotation", -1, 297, 117, 100, 20, "No", 12, true, true},
    {"StaticText9", "Label", "GroupBoxRotation", -1, 170, 153, 260, 18,
     "Note: Image rotation entails a longer Resizing time.", 10, false, true},
    // Watermark.
    {"WMMenuTab", "TabPanel", "PrefMenuTab", 4, 14, 35, 572, 221, "", 11, true, true},
    {"WMtxtBox", "CheckBox", "WMtxtSwitchBG", -1, 29, 65, 154, 14, "Use Text Watermark", 12, true, true},
    {"WMtxtYSlider", "Slider", "WMtxtPositionBG", -1, 515, 112, 16, 109, "", 0, true, true},
    {"WMtxtOpaSlider", "Slider", "WMtxtOptionBG", -1, 141, 225, 150, 16, "", 0, true, false},
    {"WMtxtOpaFeld", "Label", "WMtxtOptionBG", -1, 259, 208, 25, 16, "000", 10, true, false},
    {"WMSizeMuster", "Label", "WMtxtOptionBG", -1, 27, 126, 100, 100, "A", 100, true, true},
    {"WMColorMuster", "Rectangle", "WMtxtOptionBG", -1, 269, 134, 20, 20, "", 0, true, true},
    {"WMimgPathFeldBG", "RoundRectangle", "WMMenuTab", 1, 307, 64, 268, 18, "", 0, false, true},
    {"WMimgPathFeld", "Label", "WMimgPathFeldBG", -1, 316, 66, 250, 14, "No source folder.", 10, true, true},
    {"WMimageMonitor", "ImageWell", "WMimgOptionBG", -1, 29, 96, 102, 102, "", 0, true, true},
    {"WMimgOpaButton", "BevelButton", "WMimgOptionBG", -1, 214, 212, 6, 6, "50", 10, true, false},
    {"WMimgXSlider", "Slider", "WMimgPositionBG", -1, 402, 224, 109, 16, "", 0, true, true},
};

class PrefWinFormTest : public MainWinTest {
protected:
  // The window as the form builds it, over an opened main window. The stored width is one the
  // common-size menus do not list, so their Open handlers leave them on the prompt row and write
  // no size field.
  BuiltPrefWin& Build() {
    OpenMain().ZielFotoBreite = 650;
    auto* window = new BuiltPrefWin;  // closing deletes it
    window->Construct();
    return *window;
  }
};

void Type(TextField* field, const QString& keys) {
  for (QChar c : keys) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(field->Widget(), &press);
  }
}

}  // namespace

TEST_F(PrefWinFormTest, TheButtonAndTheMenuShowOneModalWindowThatReturnAndEscapeLeaveAlone) {
  MainWinClass& main = OpenMain();
  main.PrefButton->Push();
  PrefWinClass* prefs = WindowInstance<PrefWinClass>::Existing();
  ASSERT_NE(prefs, nullptr);
  EXPECT_TRUE(Menu().Choose("PreferencesMenu"));
  main.PrefButton->Push();
  EXPECT_EQ(WindowInstance<PrefWinClass>::Existing(), prefs);
  EXPECT_EQ(Window::OpenWindows().size(), 2u);
  EXPECT_TRUE(prefs->Visible());
  EXPECT_EQ(prefs->Title(), "Preferences");
  EXPECT_EQ(prefs->Width(), 600);
  EXPECT_EQ(prefs->Height(), 330);
  EXPECT_EQ(prefs->TopLevel()->size(), QSize(600, 330));  // fixed: no menu bar, not resizable
  EXPECT_EQ(prefs->Frame(), Window::SheetFrame);
  EXPECT_EQ(QGuiApplication::modalWindow(), prefs->TopLevel()->windowHandle());
  // Centred over the main window.
  EXPECT_EQ(prefs->Left() + prefs->Width() / 2, main.Left() + main.Width() / 2);

  ScriptedDialogs dialogs;  // no dialog may come up
  for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) SendKey(*prefs, key, Qt::NoModifier, "");
  EXPECT_FALSE(prefs->IsClosed());
  EXPECT_TRUE(dialogs.Log().empty());
}

TEST_F(PrefWinFormTest, TwoHundredElevenControlsOfTheirKindsAndOneHundredEightyTwoEvents) {
  BuiltPrefWin& window = Build();
  std::map<QString, int> kinds;
  int events = 0;
  for (RectControl* control : window.Controls()) {
    ++kinds[KindName(control)];
    events += BoundEvents(control);
  }
  EXPECT_EQ(window.Controls().size(), 211u);
  const std::map<QString, int> expected = {
      {"Label", 72}, {"RoundRectangle", 34}, {"TextField", 23}, {"BevelButton", 22}, {"CheckBox", 17},
      {"Slider", 12}, {"PopupMenu", 8}, {"PushButton", 7}, {"Line", 6}, {"TabPanel", 2}, {"Separator", 2},
      {"Placard", 2}, {"ImageWell", 2}, {"Rectangle", 1}, {"DisclosureTriangle", 1}};
  EXPECT_EQ(kinds, expected);
  EXPECT_EQ(events, 182);
  // Controls that carry values but have no handler.
  for (const char* name : {"AddFilesBox", "CheckBoxDesc", "StaticText9", "WMtxtFeld", "GroupBoxRatio4x3", "NameMonitorFeld"})
    EXPECT_EQ(BoundEvents(window.Control(name)), 0) << name;
  EXPECT_EQ(window.Controls().front()->Name(), "SaveButton");
  EXPECT_EQ(window.Controls().back()->Name(), "CurrentPresetTXT");
  window.Close();
}

TEST_F(PrefWinFormTest, ControlsStandWhereTheWindowsDesignPutsThem) {
  BuiltPrefWin& window = Build();
  for (const Expected& e : kSample) {
    SCOPED_TRACE(e.name);
    RectControl* control = window.Control(e.name);
    ASSERT_NE(control, nullptr);
    EXPECT_STREQ(KindName(control), e.kind);
    EXPECT_EQ(control->Parent() ? control->Parent()->Name() : QString(), QString(e.parent));
    EXPECT_EQ(control->PanelIndex(), e.page);
    EXPECT_EQ(control->Bounds(), QRect(e.left, e.top, e.width, e.height));
    EXPECT_EQ(TextOf(control), QString(e.text));
    if (e.size) {
      EXPECT_EQ(control->TextSize(), e.size);
    }
    EXPECT_EQ(control->Visible(), e.visible);
    EXPECT_EQ(control->Enabled(), e.enabled);
  }
  // The text preview line: 3 pixels wide, black, inside its placard.
  EXPECT_EQ(QRect(QPoint(window.WMtxtMusterLine->X1(), window.WMtxtMusterLine->Y1()),
                  QPoint(window.WMtxtMusterLine->X2(), window.WMtxtMusterLine->Y2())),
            QRect(QPoint(408, 116), QPoint(438, 116)));
  EXPECT_EQ(window.WMtxtMusterLine->Parent(), window.Placard1);
  EXPECT_EQ(window.WMtxtMusterLine->LineColor(), RGB(0, 0, 0));
  window.PrefMenuTab->SetValue(4);
  const QImage placard = window.Placard1->Widget()->grab().toImage();  // the line at y 116 is 3 pixels wide
  for (int y : {0, 1, 2}) EXPECT_EQ(Color::FromRgb(placard.pixel(20, y)), RGB(0, 0, 0)) << y;
  EXPECT_NE(Color::FromRgb(placard.pixel(20, 3)), RGB(0, 0, 0));
  // The vertical slider has its minimum at the top.
  auto* y = qobject_cast<QSlider*>(window.WMtxtYSlider->Widget());
  ASSERT_NE(y, nullptr);
  EXPECT_EQ(y->orientation(), Qt::Vertical);
  EXPECT_TRUE(y->invertedAppearance());
  EXPECT_EQ(window.WMtxtYSlider->Minimum(), 1);
  EXPECT_EQ(window.WMtxtYSlider->Value(), 100);
  // Bold where the design says so.
  for (const char* bold : {"WMtxtBox", "WMimgBox", "StaticText11", "StaticText2", "PercentSizeFeld", "CurrentPresetTXT"})
    EXPECT_TRUE(window.Control(bold)->Bold()) << bold;
  for (const char* plain : {"FotoSizePercent1", "LastIndexBox", "WMtxtOpaBox", "MWCurrentPreset"})
    EXPECT_FALSE(window.Control(plain)->Bold()) << plain;
  EXPECT_EQ(window.MWCurrentPreset->TextColor(), RGB(101, 101, 101));
  EXPECT_EQ(window.DisBoxTXTCrop->TextColor(), RGB(38, 38, 38));
  EXPECT_EQ(window.RenameMenu->TextFont(), "System");
  EXPECT_EQ(window.WMtxtFeld->Text(), CurrentSetting().WMtxtText);
  EXPECT_FALSE(window.WMtxtFeld->Enabled());
  window.Close();
}

TEST_F(PrefWinFormTest, TheFormsEdgeCases) {
  BuiltPrefWin& window = Build();
  // Both common-size menus: 29 rows, the prompt selected, row 25 "1500 x 1124".
  for (PopupMenu* menu : {window.ResMenu, window.CropResMenu}) {
    SCOPED_TRACE(menu->Name().toStdString());
    EXPECT_EQ(menu->ListCount(), 29);
    EXPECT_EQ(menu->ListIndex(), 0);
    EXPECT_EQ(menu->List(0), "Select ...");
    EXPECT_EQ(menu->List(25), "1500 x 1124");
    EXPECT_EQ(menu->List(28), "1800 x 1350");
  }
  // The crop slider reaches 0 and stands at 75 while its label reads "100".
  EXPECT_EQ(window.CropFactorSlider->Minimum(), 0);
  EXPECT_EQ(window.CropFactorSlider->Maximum(), 100);
  EXPECT_EQ(window.CropFactorSlider->Value(), 75);
  EXPECT_EQ(window.CropFactorFeld->Text(), "100");
  // The description boxes: three heights, all centred on the line y = 72.
  for (auto [box, height] : {std::pair{"DisBoxPercentage", 20}, std::pair{"DisBoxFree", 20}, std::pair{"DisBoxCrop", 34},
                             std::pair{"DisBoxLong", 46}, std::pair{"DisBoxRatio4x3", 46}}) {
    RectControl* control = window.Control(box);
    EXPECT_EQ(control->Height(), height) << box;
    EXPECT_EQ(control->Top() * 2 + control->Height(), 2 * 72) << box;
  }
  EXPECT_EQ(window.Get<RoundRectangle>("DisBoxPercentage")->FillColor(), RGB(241, 241, 241));
  EXPECT_EQ(window.Get<RoundRectangle>("DisBoxLong")->FillColor(), RGB(242, 242, 242));
  // All seven mode boxes and the three rename boxes stand stacked and visible as built.
  for (const char* box : {"GroupBoxPercentage", "GroupBoxRatio4x3", "GroupBoxFixedWH", "GroupBoxFreeSize",
                          "GroupBoxLongSide", "GroupBoxCrop", "GroupBoxLandPort"}) {
    const QRect r = window.Control(box)->Bounds();
    EXPECT_TRUE(window.Control(box)->Visible()) << box;
    EXPECT_EQ(r.left() * 2 + r.width(), 600) << box;
    EXPECT_EQ(r.top() * 2 + r.height(), 358) << box;
  }
  // Captions keep their leading blanks.
  EXPECT_EQ(window.WMtxtOpaBox->Caption(), " Opacity");
  EXPECT_EQ(window.QuitAfterJobBox->Caption(), "   Quit the Application after the Job is finished.");
  // Tab stops: the size and name fields in the order built (LPLhFeld before LPLwFeld); not the
  // quality, resolution and watermark text fields, nor the buttons.
  for (TextField* field : {window.LPLhFeld, window.LPLwFeld, window.NummerFeld, window.FindFeld, window.FotoBreiteFeld})
    EXPECT_TRUE(field->TabStop()) << field->Name().toStdString();
  for (RectControl* c : std::initializer_list<RectControl*>{window.JPEGQualityFeld, window.ResolutionFeld, window.WMtxtFeld,
                                                            window.SaveButton, window.ResizerMenu, window.WMtxtBox})
    EXPECT_FALSE(c->TabStop()) << c->Name().toStdString();
  EXPECT_EQ(window.LPLhFeld->Widget()->nextInFocusChain(), window.LPLwFeld->Widget());
  window.Close();
}

TEST_F(PrefWinFormTest, MasksTakeDigitsUpToTheirPlacesTypedOrPasted) {
  BuiltPrefWin& window = Build();
  struct Case {
    TextField* field;
    int places;
  };
  for (const Case& c : {Case{window.FotoBreiteFeld, 8}, Case{window.LPPhFeld, 8}, Case{window.NummerFeld, 20},
                        Case{window.IncrementFeld, 20}, Case{window.JPEGQualityFeld, 3}, Case{window.ResolutionFeld, 3}}) {
    SCOPED_TRACE(c.field->Name().toStdString());
    c.field->TextChange = nullptr;  // the mask alone: no mirroring, no example, no increment
    c.field->SelChange = nullptr;
    Type(c.field, "a1-b2 x");
    EXPECT_EQ(c.field->Text(), "12");
    c.field->SetText("");
    const QString full(c.places, QChar('7'));
    Type(c.field, full + "8");
    EXPECT_EQ(c.field->Text(), full);  // one digit too many is refused
    c.field->SetText("");
    auto* edit = qobject_cast<QLineEdit*>(c.field->Widget());
    QApplication::clipboard()->setText(full + "1");
    edit->paste();
    EXPECT_EQ(c.field->Text(), "");
    QApplication::clipboard()->setText("4x");
    edit->paste();
    EXPECT_EQ(c.field->Text(), "");
    QApplication::clipboard()->setText(full);
    edit->paste();
    EXPECT_EQ(c.field->Text(), full);
    c.field->SetText("text set by code");  // code may set any text
    EXPECT_EQ(c.field->Text(), "text set by code");
  }
  // The prefix field has no mask.
  Type(window.PrefixFeld, "Summer-");
  EXPECT_EQ(window.PrefixFeld->Text(), "Summer-");
  window.Close();
}

TEST_F(PrefWinFormTest, ADotShowsItsCaptionOnlyWhenGrown) {
  BuiltPrefWin& window = Build();
  window.WMimgBox->SetValue(true);
  for (BevelButton* dot : {window.Proc80Button, window.JPEG30Button, window.ResolutionXButton, window.WMimgYButton}) {
    SCOPED_TRACE(dot->Name().toStdString());
    const QRect place = dot->Bounds();
    const QRect grown = QRect(place.left() - (dot == window.WMimgYButton ? 10 : 6), place.top() - 6, 17, 16);
    EXPECT_EQ(place.size(), QSize(6, 6));
    EXPECT_FALSE(dot->CaptionShown());
    EXPECT_FALSE(dot->TabStop());
    dot->MouseEnter();
    EXPECT_EQ(dot->Bounds(), grown);
    EXPECT_TRUE(dot->CaptionShown());
    dot->MouseEnter();  // twice: still at the same place
    EXPECT_EQ(dot->Bounds(), grown);
    dot->MouseExit();
    EXPECT_EQ(dot->Bounds(), place);
  }
  window.Close();
}

TEST_F(PrefWinFormTest, TheWatermarkWellStartsWithThePlaceholderOrEmptyWithoutIt) {
  // Without the bundle picture the window still builds, the well empty; the picture is not kept,
  // so once the resources are there the next window has it.
  testsupport::TempDir empty;
  SetApplicationResourceFolder(GetFolderItem(empty.qpath()));
  BuiltPrefWin& bare = Build();
  EXPECT_EQ(bare.WMimageMonitor->Image(), nullptr);
  bare.Close();
  BuildResources resources;
  auto* window = new BuiltPrefWin;
  window->Construct();
  ASSERT_NE(WMNoImageLoaded(), nullptr);
  EXPECT_EQ(window->WMimageMonitor->Image(), WMNoImageLoaded());
  EXPECT_EQ(window->CropMonitor->Image(), nullptr);
  window->Close();
}

TEST(PrefWinDateMerger, DayMonthAndYearRunTogetherWithTodayStandingInForWhatIsMissing) {
  struct Case {
    const char* day;
    const char* month;
    const char* year;
    QString expected;
  };
  const QDate today = QDate::currentDate();
  const QString dd = QStringLiteral("%1").arg(today.day(), 2, 10, QChar('0'));
  const QString mm = QStringLiteral("%1").arg(today.month(), 2, 10, QChar('0'));
  const QString yyyy = QString::number(today.year());
  const Case cases[] = {
      {"7", "3", "2010", "07032010"},
      {"31", "12", "1500", "31121500"},
      {"007", "3", "2010", "007032010"},
      {"32", "0", "1499", dd + mm + yyyy},
      {"", "", "", dd + mm + yyyy},
      {"1", "13", "20000", "01" + mm + "20000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day);
    EXPECT_EQ(PrefWinClass::DateMerger(c.day, c.month, c.year), c.expected);
  }
}

// Pictures of the five pages and the inner "Image Watermark" page as the form builds them: the
// boxes of "Image Size" and "File Name" stand stacked.
TEST_F(PrefWinFormTest, PicturesOfThePagesAsBuilt) {
  BuildResources resources;
  BuiltPrefWin& window = Build();
  SavePagePictures(window, "prefs-form");
  window.Close();
}

// The picture tests' check sees what a person would: a caption cut short, a control off the window.
TEST_F(PrefWinFormTest, TheDrawingCheckFindsATextCutShortAndAControlOffTheWindow) {
  BuiltPrefWin& window = Build();
  window.Show();
  WaitFor(20);
  EXPECT_EQ(DrawingFaults(window).join("\n").toStdString(), "");
  window.CurrentPresetTXT->SetText(QString(200, u'W'));
  window.UseTargetBox->SetCaption(QString(100, u'W'));
  window.SaveButton->SetLeft(window.Width() - 10);
  const QStringList faults = DrawingFaults(window);
  EXPECT_TRUE(faults.filter("CurrentPresetTXT cut short").size() == 1) << faults.join("\n").toStdString();
  EXPECT_TRUE(faults.filter("SaveButton outside").size() == 1) << faults.join("\n").toStdString();
  window.PrefMenuTab->SetValue(2);
  WaitFor(20);
  EXPECT_TRUE(DrawingFaults(window).filter("UseTargetBox cut short").size() == 1);
  window.Close();
}
