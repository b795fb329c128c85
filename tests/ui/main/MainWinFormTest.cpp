// The main window as built: a sample of its controls against the form, its first state, and a
// picture of it for people to look at.
#include "ui/main/FileSizeWin.h"
#include "ui/main/MainWinFixture.h"
#include "ui/main/MainWinForm.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

using namespace mainwintest;

namespace {

enum class Kind { Label, PushButton, PopupMenu, Triangle };

struct Expected {
  const char* name;
  Kind kind;
  const char* parent;  // "" for none of our controls
  int left, top, width, height;
  const char* text;
  int fontSize;
  bool visible;
};

// The controls whose place some behaviour relies on (the name label's text size follows its width,
// the status texts must fit the status line, the phase captions follow the window's height, the
// triangle spans the window), written from the window's design, not from the form table.
const Expected kSample[] = {
    {"FileSizeOpener", Kind::Triangle, "", -14, 0, 614, 220, "", 0, true},
    {"ZielFotoNameFeld", Kind::Label, "ZielBox", 378, 35, 200, 18, "Destination Picture Name", 10, true},
    {"ResizeButton", Kind::PushButton, "FileSizeOpener", 399, 184, 90, 20, "Resize", 12, true},
    {"JobMonitorFeld", Kind::Label, "Rectangle1", 220, 190, 160, 20, "Drop images here.", 12, false},
    {"ReadDisplay", Kind::Label, "BGRead", 220, 179, 40, 12, "Reading", 9, true},
    {"WriteDisplay", Kind::Label, "BGWrite", 340, 179, 40, 12, "Writing", 9, true},
    {"PresetMenu", Kind::PopupMenu, "FileSizeOpener", 13, 186, 86, 18, "", 10, true},
    {"txtCMdate", Kind::Label, "BGcmDate", 284, 257, 38, 14, "Name", 9, false},
};

bool IsKind(RectControl* control, Kind kind) {
  switch (kind) {
    case Kind::Label: return dynamic_cast<Label*>(control);
    case Kind::PushButton: return dynamic_cast<PushButton*>(control);
    case Kind::PopupMenu: return dynamic_cast<PopupMenu*>(control);
    case Kind::Triangle: return dynamic_cast<DisclosureTriangle*>(control);
  }
  return false;
}

QString TextOf(RectControl* control) {
  if (auto* label = dynamic_cast<Label*>(control)) return label->Text();
  if (auto* button = dynamic_cast<PushButton*>(control)) return button->Caption();
  return QString();
}

}  // namespace

class MainWinFormTest : public MainWinTest {};

TEST_F(MainWinFormTest, ControlsStandWhereTheFormPutsThem) {
  BuiltMainWin& window = *new BuiltMainWin;  // closing deletes it
  window.Construct();
  for (const Expected& e : kSample) {
    SCOPED_TRACE(e.name);
    RectControl* control = window.Control(e.name);
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(IsKind(control, e.kind));
    EXPECT_EQ(control->Bounds(), QRect(e.left, e.top, e.width, e.height));
    EXPECT_EQ(control->Parent() ? control->Parent()->Name() : QString(), QString(e.parent));
    EXPECT_EQ(TextOf(control), QString(e.text));
    if (e.fontSize) {
      EXPECT_EQ(control->TextSize(), e.fontSize);
    }
    EXPECT_EQ(control->Visible(), e.visible);
  }
  // 61 controls on screen, plus the timer and the job thread as plain members.
  EXPECT_EQ(window.Controls().size(), 61u);
  window.Close();
}

TEST_F(MainWinFormTest, BuiltHiddenWithItsFirstState) {
  BuiltMainWin& window = *new BuiltMainWin;  // closing deletes it
  window.Construct();
  EXPECT_FALSE(window.Visible());
  EXPECT_FALSE(window.JobMonitorFeld->Visible());
  EXPECT_EQ(window.Title(), "Pelbrix");
  EXPECT_EQ(window.Width(), 600);
  EXPECT_EQ(window.Height(), 220);
  EXPECT_EQ(window.WindowMenuBar(), &Menu());
  // Resize is the default button but starts disabled; Preferences is enabled.
  EXPECT_FALSE(window.ResizeButton->Enabled());
  EXPECT_TRUE(window.PrefButton->Enabled());
  EXPECT_FALSE(window.FileSizeOpener->Value());
  // The popup's Open event has listed the preset folder (empty here: no first-run files).
  EXPECT_EQ(window.PresetMenu->ListCount(), 0);
  // Every lamp has the off look; the bold group captions; no value but the two names.
  for (const char* lamp : {"BGdf", "BGtWM", "BGro", "BGaq", "BGaf", "BGLastIDX", "BGod", "BGsf", "BGiWM", "BGlim", "BGcmDate"})
    EXPECT_EQ(window.Get<RoundRectangle>(lamp)->FillColor(), mainwinform::kLampOffFill) << lamp;
  for (const char* text : {"txtDF", "txtTWM", "txtRO", "txtAQ", "txtAF", "txtLastIDX", "txtOD", "txtSF", "txtIWM", "txtLim", "txtCMdate"})
    EXPECT_EQ(window.Get<Label>(text)->TextColor(), mainwinform::kLampOffText) << text;
  EXPECT_TRUE(window.QuellBox->Bold() && window.QuellBox->Italic());
  EXPECT_EQ(window.ZielFotoBreiteFeld->Text(), "");
  EXPECT_EQ(window.Timer1.Mode(), Timer::ModeSingle);
  EXPECT_EQ(window.Timer1.Period(), 2000);
  EXPECT_FALSE(window.ResizeButtonThread.StopResizing);
  window.Close();
}

// The colours, fonts and alignments of the form, as the controls hold them and as the status panel
// and the lamp strip are drawn.
TEST_F(MainWinFormTest, ColoursFontsAndAlignmentsOfTheForm) {
  BuiltMainWin& window = *new BuiltMainWin;  // closing deletes it
  window.Construct();
  const Color black = RGB(0, 0, 0);
  const Color panelFill = RGB(214, 219, 191);
  const Color panelDark = RGB(148, 151, 134);
  const Color panelLight = RGB(246, 247, 241);
  const Color dimText = RGB(191, 191, 191);

  struct LabelLook {
    const char* name;
    const char* font;
    int size;
    bool bold, italic;
    Qt::Alignment align;
    Color colour;
  };
  const LabelLook looks[] = {
      {"StaticText1", "Lucida Grande", 10, true, false, Qt::AlignLeft, black},
      {"StaticText7", "Lucida Grande", 10, true, false, Qt::AlignLeft, black},
      {"QuellFotoNameFeld", "Lucida Grande", 10, false, false, Qt::AlignHCenter, black},
      {"ZielFotoQualityFeld", "Lucida Grande", 10, false, false, Qt::AlignHCenter, black},
      {"JobMonitorFeld", "System", 12, true, false, Qt::AlignHCenter, RGB(80, 80, 80)},
      {"ReadDisplay", "System", 9, true, false, Qt::AlignHCenter, dimText},
      {"ResizeDisplay", "System", 9, true, false, Qt::AlignHCenter, dimText},
      {"txtLastIDX", "Lucida Grande", 9, true, false, Qt::AlignHCenter, dimText},
      {"txtIWM", "Lucida Grande", 9, true, false, Qt::AlignHCenter, dimText},
  };
  for (const LabelLook& look : looks) {
    SCOPED_TRACE(look.name);
    Label* label = window.Get<Label>(look.name);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->TextFont(), QString(look.font));
    EXPECT_EQ(label->TextSize(), look.size);
    EXPECT_EQ(label->Bold(), look.bold);
    EXPECT_EQ(label->Italic(), look.italic);
    EXPECT_EQ(label->TextColor(), look.colour);
    auto* shown = qobject_cast<QLabel*>(label->Widget());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->alignment() & Qt::AlignHorizontal_Mask, look.align);
  }
  for (const char* group : {"QuellBox", "ZielBox"}) {
    RectControl* box = window.Control(group);
    EXPECT_EQ(box->TextFont(), "Lucida Grande") << group;
    EXPECT_TRUE(box->Bold() && box->Italic()) << group;
  }
  for (const char* button : {"ResizeButton", "PrefButton"}) {
    EXPECT_EQ(window.Control(button)->TextFont(), "Lucida Grande") << button;
    EXPECT_FALSE(window.Control(button)->Bold()) << button;
  }
  for (const char* box : {"Rectangle1", "BGRead", "BGResize", "BGWrite", "BGAnzeige", "BGdf", "BGiWM"})
    EXPECT_EQ(window.Get<Rectangle>(box)->FillColor(), panelFill) << box;

  // The status panel: a sunken border, dark along the top and left, light along the bottom and right.
  const QImage panel = window.Rectangle1->Widget()->grab().toImage();
  ASSERT_EQ(panel.size(), QSize(180, 36));
  EXPECT_EQ(Color::FromRgb(panel.pixel(90, 0)), panelDark);
  EXPECT_EQ(Color::FromRgb(panel.pixel(0, 25)), panelDark);
  EXPECT_EQ(Color::FromRgb(panel.pixel(90, 35)), panelLight);
  EXPECT_EQ(Color::FromRgb(panel.pixel(179, 25)), panelLight);
  EXPECT_EQ(Color::FromRgb(panel.pixel(4, 25)), panelFill);
  // The lamp strip: outlined in the dark colour, filled between its lamps.
  const QImage strip = window.BGAnzeige->Widget()->grab().toImage();
  ASSERT_EQ(strip.size(), QSize(574, 18));
  EXPECT_EQ(Color::FromRgb(strip.pixel(287, 0)), panelDark);
  EXPECT_EQ(Color::FromRgb(strip.pixel(287, 17)), panelDark);
  EXPECT_EQ(Color::FromRgb(strip.pixel(62, 9)), panelFill);  // between "Last Index" and "Default Folder"
  window.Close();
}

TEST_F(MainWinFormTest, ThePhaseCaptionsFollowTheWindowsHeight) {
  MainWinClass& window = OpenMain();
  window.SetHeight(219);
  EXPECT_EQ(window.ReadDisplay->Height(), 11);
  EXPECT_EQ(window.WriteDisplay->Height(), 11);
  EXPECT_EQ(window.PresetMenu->Bounds(), QRect(13, 186, 86, 18));
}

// Saves a picture of the opened window (factory preset) into the test's output folder.
TEST_F(MainWinFormTest, ScreenshotOfTheOpenedWindow) {
  MainWinClass& window = OpenMain();
  WaitFor(50);
  const QPixmap shot = window.TopLevel()->grab();
  ASSERT_FALSE(shot.isNull());
  EXPECT_EQ(shot.width(), 600);
  QDir().mkpath("test-output");
  const QString path = QDir("test-output").absoluteFilePath("mainwin.png");
  ASSERT_TRUE(shot.save(path));
  std::cout << "main window picture: " << path.toStdString() << "\n";
}

TEST_F(MainWinFormTest, TheTriangleShowsTheResultsListBelowAndClosingTakesItAlong) {
  MainWinClass& window = OpenMain();
  window.FileSizeOpener->SetValue(true);
  FileSizeWinClass* results = WindowInstance<FileSizeWinClass>::Existing();
  ASSERT_NE(results, nullptr);
  EXPECT_TRUE(results->Visible());
  window.FileSizeOpener->SetValue(false);
  EXPECT_FALSE(results->Visible());
  window.Close();
  EXPECT_EQ(WindowInstance<FileSizeWinClass>::Existing(), nullptr);
}
