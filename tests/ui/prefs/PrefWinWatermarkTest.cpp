// The "Watermark" page: the switches and opacity boxes that enable each page, the sample letter,
// the colour, the value labels, the position lines, "Choose image" and the thumbnail.
#include "doubles/ScriptedDialogs.h"
#include "support/ImageFixtures.h"
#include "support/TempDir.h"
#include "ui/prefs/PrefWinFixture.h"

#include <QMouseEvent>

using namespace mainwintest;
using namespace prefwintest;

namespace {

// Black and grey are the two colours of a position line, for its switch on and off. Black is also
// the path label's colour after a file is chosen, red its colour when the stored path leads to no
// file.
const Color kBlack = RGB(0, 0, 0);
const Color kGrey = RGB(140, 140, 140);
const Color kRed = RGB(220, 0, 0);

// A page as its switch sees it, by the names of its controls.
struct PageNames {
  const char* label;
  const char* switchBox;
  const char* opacityBox;
  // Enabled exactly when the switch is on. The opacity box belongs here because it obeys the
  // switch alone, while the controls it governs need both boxes.
  std::vector<const char*> followSwitch;  // the opacity box among them
  // Enabled only while the switch and the opacity box are both on, so a ticked opacity box under a
  // switched-off watermark leaves these disabled.
  std::vector<const char*> opacityGroup;
  // The position line tells the switch's state by its colour, not by being enabled or disabled, so
  // its name stands apart from the two lists and also appears among the controls that are never
  // disabled.
  const char* line;
};

const PageNames kTextPage = {
    "text", "WMtxtBox", "WMtxtOpaBox",
    {"WMtxtFeld", "WMtxtFontMenu", "WMtxtFontStyleMenu", "WMSizeMuster", "WMColorMuster", "WMColorButton",
     "WMtxtSizeText", "WMtxtSizeFeld", "WMtxtSizeSlider", "WMtxtSizeButton", "StaticText11", "StaticText12",
     "StaticText13", "StaticText14", "StaticText15", "ProzentText2", "WMtxtXSlider", "WMtxtXFeld", "WMtxtXButton",
     "WMtxtYSlider", "WMtxtYFeld", "WMtxtYButton", "WMtxtOpaBox"},
    {"WMtxtOpaText", "ProzentText1", "WMtxtOpaFeld", "WMtxtOpaSlider", "WMtxtOpaButton"},
    "WMtxtMusterLine"};

const PageNames kImagePage = {
    "image", "WMimgBox", "WMimgOpaBox",
    {"WMimageMonitor", "WMimgButton", "WMimgPathFeld", "StaticText2", "WMimgSizeText", "WMimgSizeFeld",
     "ProzentText30", "WMimgSizeSlider", "WMimgSizeButton", "StaticText5", "StaticText17", "StaticText18",
     "StaticText19", "StaticText20", "ProzentText4", "WMimgXSlider", "WMimgXFeld", "WMimgXButton", "WMimgYSlider",
     "WMimgYFeld", "WMimgYButton", "WMimgOpaBox"},
    {"WMimgOpaText", "ProzentText3", "WMimgOpaFeld", "WMimgOpaSlider", "WMimgOpaButton"},
    "WMimgMusterLine"};

// What the handlers never touch stays enabled.
const std::vector<const char*> kNeverTouched = {"WMtxtBox", "WMtxtSwitchBG", "WMtxtOptionBG", "WMtxtPositionBG",
                                                "Placard1", "WMtxtMusterLine", "WMimgBox", "WMimgSwitchBG1",
                                                "WMimgOptionBG", "WMimgPositionBG", "Placard2", "WMimgMusterLine",
                                                "WMimgPathFeldBG"};

// Checks one page against the state of its two boxes. With on false and opacity true, for example,
// both groups must be disabled and the line grey. The checks do not stop at the first failure, and
// the name streamed into each one tells which control was wrong.
void ExpectPage(PrefWinClass& w, const PageNames& page, bool on, bool opacity) {
  for (const char* name : page.followSwitch) EXPECT_EQ(w.Control(name)->Enabled(), on) << name;
  for (const char* name : page.opacityGroup) EXPECT_EQ(w.Control(name)->Enabled(), on && opacity) << name;
  // The cast is unchecked, so the name in page.line must belong to a Line.
  EXPECT_EQ(static_cast<Line*>(w.Control(page.line))->LineColor(), on ? kBlack : kGrey);
}

// An opaque red picture whose top left quarter of each side is fully transparent: at 120 x 60 the
// hole is 30 x 15 pixels. The division is of integers, so a side shorter than 4 leaves no hole at
// all.
QImage CornerTransparentImage(int width, int height) {
  // The format needs an alpha channel, or the hole could not be transparent. ARGB32 stores the
  // colour not premultiplied, as qRgba gives it.
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(qRgba(200, 0, 0, 255));
  for (int y = 0; y < height / 4; ++y)
    for (int x = 0; x < width / 4; ++x) image.setPixel(x, y, qRgba(0, 0, 0, 0));
  return image;
}

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class PrefWinWatermarkTest : public PrefWinTest {};

}  // namespace

// Each page's controls follow its switch, the opacity group both boxes, whichever changes last;
// the line's colour shows the switch. Nothing else is ever disabled.
TEST_F(PrefWinWatermarkTest, EnabledStatesFollowTheSwitchAndTheOpacityBox) {
  // Two pages, two switch states, two opacity states and two orders make 16 rounds. The order
  // matters because a handler that looked only at its own box would pass in one order and fail in
  // the other.
  for (const PageNames* page : {&kTextPage, &kImagePage}) {
    for (bool on : {false, true}) {
      for (bool opacity : {false, true}) {
        for (bool switchFirst : {false, true}) {
          SCOPED_TRACE(testing::Message() << page->label << (on ? ", on" : ", off") << (opacity ? ", opacity" : "")
                                          << (switchFirst ? ", switch first" : ", opacity box first"));
          // The reference is good for this round only: the round ends with Restart, and the next
          // one opens its own window.
          PrefWinClass& w = OpenFactory();
          auto* switchBox = static_cast<CheckBox*>(w.Control(page->switchBox));
          auto* opacityBox = static_cast<CheckBox*>(w.Control(page->opacityBox));
          ExpectPage(w, *page, false, false);  // the factory's watermark is off: the page opens disabled
          // Through the opposite state first, so that each box's handler runs.
          switchBox->SetValue(!on);
          opacityBox->SetValue(!opacity);
          if (switchFirst) {
            switchBox->SetValue(on);
            opacityBox->SetValue(opacity);
          } else {
            opacityBox->SetValue(opacity);
            switchBox->SetValue(on);
          }
          // The expected state does not mention switchFirst: both orders must end in the same
          // picture of enabled and disabled controls.
          ExpectPage(w, *page, on, opacity);
          // The handlers may run at any time: again, they change nothing.
          w.WMtxtBox_Action();
          w.WMimgBox_Action();
          w.WMtxtOpaBox_Action();
          w.WMimgOpaBox_Action();
          ExpectPage(w, *page, on, opacity);
          for (const char* name : kNeverTouched) EXPECT_TRUE(w.Control(name)->Enabled()) << name;
          Restart();
        }
      }
    }
  }
}

// The text page is stored with its switch and its opacity on, the image page with its switch
// alone. The image page therefore opens with its opacity group still disabled, which shows that
// the two pages do not share their states.
TEST_F(PrefWinWatermarkTest, AWatermarkStoredOnOpensEnabled) {
  PrefWinClass& w = OpenWith({{"WMtStatus", "True"}, {"WMtOpacity", "True"}, {"WMiStatus", "True"}});
  ExpectPage(w, kTextPage, true, true);
  ExpectPage(w, kImagePage, true, false);
}

TEST_F(PrefWinWatermarkTest, TheSampleLetterShowsFontStyleAndSize) {
  PrefWinClass& w = OpenFactory();
  struct Style {
    int row;
    bool bold, italic;
  };
  // Row 0 is plain, 1 bold, 2 italic, 3 both. The order 1, 3, 2, 0 makes each step after the first
  // change just one property: italic comes, bold goes, italic goes. A handler that only ever
  // switched a property on would fail at row 2.
  for (const Style& s : {Style{1, true, false}, Style{3, true, true}, Style{2, false, true}, Style{0, false, false}}) {
    SCOPED_TRACE(s.row);
    w.WMtxtFontStyleMenu->SetListIndex(s.row);
    EXPECT_EQ(w.WMSizeMuster->Bold(), s.bold);
    EXPECT_EQ(w.WMSizeMuster->Italic(), s.italic);
  }
  // Both properties are raised first, so that a handler that took -1 for the plain row would be
  // caught.
  w.WMtxtFontStyleMenu->SetListIndex(3);
  w.WMtxtFontStyleMenu->SetListIndex(-1);  // no row: the sample stays
  EXPECT_TRUE(w.WMSizeMuster->Bold());
  EXPECT_TRUE(w.WMSizeMuster->Italic());

  w.WMtxtFontMenu->SetListIndex(0);
  // Row 0 is the menu's prompt, and the sample takes even this text as its font name.
  EXPECT_EQ(w.WMSizeMuster->TextFont(), "Select a font type ...");
  // The list depends on the fonts of the machine; with the prompt as its only row there is no font
  // to choose.
  if (w.WMtxtFontMenu->ListCount() > 1) {
    w.WMtxtFontMenu->SetListIndex(1);
    EXPECT_EQ(w.WMSizeMuster->TextFont(), w.WMtxtFontMenu->List(1));
  }

  // The last size, 37, stays on the slider and is the one that Save is expected to store further
  // down.
  for (int size : {6, 100, 37}) {
    SCOPED_TRACE(size);
    w.WMtxtSizeSlider->SetValue(size);
    EXPECT_EQ(w.WMtxtSizeFeld->Text(), QString::number(size));
    EXPECT_EQ(w.WMSizeMuster->TextSize(), size);
  }
  // The other value labels follow their sliders; Save reads the labels.
  w.WMtxtOpaSlider->SetValue(1);
  w.WMimgSizeSlider->SetValue(7);
  w.WMimgOpaSlider->SetValue(99);
  EXPECT_EQ(w.WMtxtOpaFeld->Text(), "1");
  EXPECT_EQ(w.WMimgSizeFeld->Text(), "7");
  EXPECT_EQ(w.WMimgOpaFeld->Text(), "99");
  w.SaveButton->Push();
  EXPECT_EQ(Main().WMtxtSize, 37);
  EXPECT_EQ(Main().WMtxtOpacity, 1);
  EXPECT_EQ(Main().WMimgSize, 7);
  EXPECT_EQ(Main().WMimgOpacity, 99);
}

// The picker starts from the stored colour; the swatch's choice waits for Save, the button's is
// stored at once; Cancel changes nothing.
TEST_F(PrefWinWatermarkTest, TheColourBySwatchAndByButton) {
  PrefWinClass& w = OpenFactory();
  // A copy taken before the first choice, so that the later comparisons are with the old colour
  // even after the main window's own value has changed.
  const Color stored = Main().WMtxtColor;
  ScriptedDialogs dialogs;
  dialogs.ChooseColour(QColor(10, 20, 30));
  w.PrefMenuTab->SetValue(4);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  // sendEvent delivers the press before it returns, so the dialog's log can be read on the next
  // line.
  QApplication::sendEvent(w.WMColorMuster->Widget(), &press);
  // An assertion that ends the test, because the next lines index the log's first entry.
  ASSERT_EQ(dialogs.Log().size(), 1u);
  EXPECT_EQ(dialogs.Log()[0].text, "Select a Color");
  EXPECT_EQ(dialogs.Log()[0].initial, stored.ToQColor().name());
  EXPECT_EQ(w.WMColorMuster->FillColor(), RGB(10, 20, 30));
  EXPECT_EQ(w.WMSizeMuster->TextColor(), RGB(10, 20, 30));
  EXPECT_EQ(Main().WMtxtColor, stored);

  // Again: the picker opens on the stored colour, not on the swatch's; Cancel changes nothing.
  dialogs.ChooseColour(std::nullopt);
  // The swatch shows 10, 20, 30 by now while the stored colour is still the old one, so the
  // picker's initial colour tells which of the two it was given.
  w.WMColorButton->Push();
  EXPECT_EQ(dialogs.Log()[1].initial, stored.ToQColor().name());
  EXPECT_EQ(w.WMColorMuster->FillColor(), RGB(10, 20, 30));
  EXPECT_EQ(w.WMSizeMuster->TextColor(), RGB(10, 20, 30));
  EXPECT_EQ(Main().WMtxtColor, stored);

  dialogs.ChooseColour(QColor(200, 100, 0));
  w.WMColorButton->Push();
  EXPECT_EQ(w.WMColorMuster->FillColor(), RGB(200, 100, 0));
  EXPECT_EQ(w.WMSizeMuster->TextColor(), RGB(200, 100, 0));
  EXPECT_EQ(Main().WMtxtColor, RGB(200, 100, 0));

  dialogs.ChooseColour(std::nullopt);
  // Calls the swatch's handler directly with a cancelled picker: it must return false and leave
  // the button's last choice on the swatch. That no answer is pending afterwards shows that the
  // picker was really asked.
  EXPECT_FALSE(w.WMColorMuster_MouseDown(0, 0));
  EXPECT_EQ(w.WMColorMuster->FillColor(), RGB(200, 100, 0));
  EXPECT_EQ(dialogs.Pending(), 0);
}

// The sliders move their page's line, also while the watermark is off (the line is grey then).
TEST_F(PrefWinWatermarkTest, ThePositionLinesFollowTheSliders) {
  PrefWinClass& w = OpenFactory();
  struct Page {
    Slider* x;
    Slider* y;
    Label* xValue;
    Label* yValue;
    Line* line;
  };
  for (const Page& p : {Page{w.WMtxtXSlider, w.WMtxtYSlider, w.WMtxtXFeld, w.WMtxtYFeld, w.WMtxtMusterLine},
                        Page{w.WMimgXSlider, w.WMimgYSlider, w.WMimgXFeld, w.WMimgYFeld, w.WMimgMusterLine}}) {
    SCOPED_TRACE(p.line->Name().toStdString());
    // One value goes to both sliders. The line is horizontal, so a single y serves both of its
    // ends.
    struct Case {
      int v, x1, x2, y;
    };
    // The line keeps its length of 29 pixels and only moves: from 1 to 100 its left end goes from
    // 408 to 474 and its height from 117 to 213. Starting at 50 makes both later values a real
    // move.
    for (const Case& c : {Case{50, 441, 470, 165}, Case{1, 408, 437, 117}, Case{100, 474, 503, 213}}) {
      SCOPED_TRACE(c.v);
      p.x->SetValue(c.v);
      p.y->SetValue(c.v);
      EXPECT_EQ(p.xValue->Text(), QString::number(c.v));
      EXPECT_EQ(p.yValue->Text(), QString::number(c.v));
      EXPECT_EQ(QLine(p.line->X1(), p.line->Y1(), p.line->X2(), p.line->Y2()), QLine(c.x1, c.y, c.x2, c.y));
    }
    // The factory's watermark is off and moving the sliders must not recolour the line.
    EXPECT_EQ(p.line->LineColor(), kGrey);
  }
}

// "Choose image": the path in black, then the thumbnail on a grey ground that shows where the
// picture is transparent; a file that is no picture keeps its path, shows the placeholder and is
// named in a message; a cancelled chooser changes nothing.
TEST_F(PrefWinWatermarkTest, ChooseImageShowsTheThumbnail) {
  BuildResources resources;
  testsupport::TempDir dir;
  const QString corner = dir.qpath() + "/corner.png";
  const QString large = dir.qpath() + "/large.jpg";
  // The name ends in .png but the content is text, so only reading the file can show that it is no
  // picture.
  const QString notes = dir.qpath() + "/notes.png";
  testsupport::WritePng(corner, CornerTransparentImage(120, 60));
  testsupport::WriteJpeg(large, testsupport::QuadrantImage(1000, 1500));
  testsupport::WriteBytes(notes, "not a picture");
  // The stored path names a file that was never written, which makes the label open in red; the
  // first choice below must turn it black.
  PrefWinClass& w = OpenWith({{"WMiPath", dir.qpath() + "/gone.png"}, {"WMiStatus", "True"}});
  EXPECT_EQ(w.WMimgPathFeld->TextColor(), kRed);
  ScriptedDialogs dialogs;

  dialogs.ChooseFile(corner);
  w.WMimgButton->Push();
  EXPECT_EQ(w.WMimgPathFeld->Text(), corner);
  EXPECT_EQ(w.WMimgPathFeld->TextColor(), kBlack);
  ASSERT_TRUE(ThumbnailArrived(w));
  PicturePtr thumbnail = w.WMimageMonitor->Image();
  ASSERT_NE(thumbnail, nullptr);
  // The wait is also over when the placeholder has come, so the arrival alone does not prove that
  // the picture was drawn.
  EXPECT_NE(thumbnail, WMNoImageLoaded());
  // The longer side is reduced to 90 and the other in proportion: 120 x 60 becomes 90 x 45, and
  // the 1000 x 1500 picture below becomes 60 x 90.
  EXPECT_EQ(QSize(thumbnail->Width(), thumbnail->Height()), QSize(90, 45));
  // At three quarters of its size the transparent corner covers about 22 x 11 pixels, so the pixel
  // at 2, 2 shows the grey ground, while 60, 30 lies well inside the red.
  EXPECT_EQ(thumbnail->Image().pixel(2, 2), qRgb(232, 232, 232));
  EXPECT_TRUE(testsupport::Near(thumbnail->Image().pixel(60, 30), qRgb(200, 0, 0), 2));

  // An empty path stands for a cancelled chooser. No wait follows, since the thumbnail already
  // shown has to stay.
  dialogs.ChooseFile("");
  w.WMimgButton->Push();
  EXPECT_EQ(w.WMimgPathFeld->Text(), corner);
  EXPECT_EQ(w.WMimageMonitor->Image(), thumbnail);

  dialogs.ChooseFile(large);
  w.WMimgButton->Push();
  ASSERT_TRUE(ThumbnailArrived(w));
  thumbnail = w.WMimageMonitor->Image();
  EXPECT_EQ(QSize(thumbnail->Width(), thumbnail->Height()), QSize(60, 90));
  const testsupport::Quadrants quadrants = testsupport::QuadrantsOf(thumbnail->Image());
  // The tolerance is wider than for the PNG above because JPEG compression alters the colours
  // slightly.
  EXPECT_TRUE(testsupport::Near(quadrants.topLeft, testsupport::kTopLeft, 12));
  EXPECT_TRUE(testsupport::Near(quadrants.bottomRight, testsupport::kBottomRight, 12));

  // Two answers are scripted: the chooser's file and the OK for the message that must name it. Had
  // the message not come, its answer would still be pending at the end.
  dialogs.ChooseFile(notes).Press("OK", "notes.png");
  w.WMimgButton->Push();
  ASSERT_TRUE(ThumbnailArrived(w));
  EXPECT_EQ(w.WMimgPathFeld->Text(), notes);
  EXPECT_EQ(w.WMimageMonitor->Image(), WMNoImageLoaded());
  EXPECT_EQ(dialogs.Pending(), 0);
  w.SaveButton->Push();
  EXPECT_EQ(Main().WMimgPath, notes);  // the choice is kept, as the label shows it
}

TEST_F(PrefWinWatermarkTest, TheThumbnailStepTellsWhyAFileGivesNone) {
  BuildResources resources;
  testsupport::TempDir dir;
  const QString picture = dir.qpath() + "/mark.png";
  const QString empty = dir.qpath() + "/empty.png";
  testsupport::WritePng(picture, testsupport::QuadrantImage(40, 30));
  testsupport::WriteBytes(empty, "");
  PrefWinClass& w = OpenWith({{"WMiStatus", "True"}});
  // Declared before the callback that holds a reference to it, and kept through the waits, because
  // a reason may arrive only at a later turn.
  QStringList told;
  const auto tell = [&told](const QString& path, const QString& whyNot) { told << path + ": " + whyNot; };
  w.WMimgMonitorEngine(GetFolderItem(picture), tell);
  ASSERT_TRUE(ThumbnailArrived(w));
  // The picture is smaller than the 90 pixel limit and keeps its size; thumbnails are not
  // enlarged.
  EXPECT_EQ(QSize(w.WMimageMonitor->Image()->Width(), w.WMimageMonitor->Image()->Height()), QSize(40, 30));
  EXPECT_EQ(told, QStringList());
  // Three ways to give no picture: a file of no bytes, a folder and a path where nothing exists.
  for (const QString& path : {empty, dir.qpath(), dir.qpath() + "/missing.png"}) {
    SCOPED_TRACE(path.toStdString());
    // Emptied in each round, so that the size of 1 below means exactly one message for this path.
    told.clear();
    w.WMimgMonitorEngine(GetFolderItem(path), tell);
    ASSERT_TRUE(ThumbnailArrived(w));
    EXPECT_EQ(w.WMimageMonitor->Image(), WMNoImageLoaded());
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith(path + ": ")) << told[0].toStdString();
    // The separator takes two characters, so a longer text proves that a reason follows the path.
    EXPECT_GT(told[0].size(), path.size() + 2);
  }
  told.clear();
  // With no file at all there is nothing to draw: the placeholder and the reason are expected as
  // soon as the call returns, without a wait. The path is empty, so the entry begins with the
  // separator.
  w.WMimgMonitorEngine(FolderItem(), tell);
  EXPECT_EQ(w.WMimageMonitor->Image(), WMNoImageLoaded());
  EXPECT_EQ(told, QStringList(": no file"));
}

TEST_F(PrefWinWatermarkTest, PicturesOfBothPagesOnAndOff) {
  BuildResources resources;
  testsupport::TempDir dir;
  const QString picture = dir.qpath() + "/mark.png";
  testsupport::WritePng(picture, CornerTransparentImage(120, 80));
  // Lives outside the loop, so that the four pictures, two from each window, are compared with one
  // another and not just within one state.
  std::vector<QImage> pictures;  // each page on and off looks its own
  for (bool on : {false, true}) {
    const QString state = on ? "on" : "off";
    PrefWinClass& w = OpenWith({{"WMtStatus", on ? "True" : "False"}, {"WMtOpacity", "True"}, {"WMtX", "50"},
                                {"WMtY", "30"}, {"WMiStatus", on ? "True" : "False"}, {"WMiPath", picture},
                                {"WMiX", "80"}, {"WMiY", "70"}, {"PrefTabIDX", "4"}});
    w.WMMenuTab->SetValue(0);
    pictures.push_back(SaveWindowPicture(w, "watermark-text-" + state));
    w.WMMenuTab->SetValue(1);
    pictures.push_back(SaveWindowPicture(w, "watermark-image-" + state));
    Restart();
  }
  ExpectAllDifferent(pictures);
}
