// The crop detail's label and preview on the shipped sample, and the quick-value dots:
// a press sets the slider, the pointer grows a dot while its boxes allow it, leaving restores it.
#include "ui/prefs/SizeEditorFixture.h"
#include "ui/prefs/editors/CropPreview.h"
#include "ui/prefs/editors/QuickDots.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <iostream>

using namespace mainwintest;
using namespace sizeeditortest;

namespace {

// Drives the size and watermark controls of the preferences window and checks what they do to
// sliders, labels, the crop picture and the dots themselves. The crop tests compare the monitor
// with DrawCropPreview for the same sample and slider value. The dot tests go through the
// QuickDots table, whose entries point to the button and slider members of the window and hold the
// value to set, so a dot added to the table is tested too.
class CropAndDotsTest : public SizeEditorTest {};

// Compares the image contents, not the pointers. A missing picture equals nothing, not even
// another missing one, so two failed drawings cannot pass as a match.
bool SamePixels(const PicturePtr& a, const PicturePtr& b) { return a && b && a->Image() == b->Image(); }

}  // namespace

TEST_F(CropAndDotsTest, TheDetailsLabelAndPreviewFollowTheSlider) {
  prefwintest::BuildResources resources;
  PrefWinClass& window = Open();
  const PicturePtr sample = CropMusterIMG();
  ASSERT_TRUE(sample);
  QDir().mkpath("test-output");
  struct Case {
    int detail;
    const char* label;
    int side;  // of the square of the 320 x 320 sample shown
  };
  // The side grows evenly from 100 at detail 0 to the full 320 at 100: at 25 it is 100 + 220 * 25
  // / 100 = 155.
  for (const Case& c : {Case{0, "Closest", 100}, Case{25, "25 %", 155}, Case{50, "50 %", 210}, Case{75, "75 %", 265},
                        Case{100, "100 %", 320}}) {
    SCOPED_TRACE(c.detail);
    // Moves the slider away first, so that setting the wanted value is a real change even if it
    // already stood there. Detail 0 is reached from 1, the others from 0.
    window.CropFactorSlider->SetValue(c.detail == 0 ? 1 : 0);
    window.CropFactorSlider->SetValue(c.detail);
    EXPECT_EQ(window.CropFactorFeld->Text(), c.label);
    EXPECT_EQ(CropPreviewSquare(QSize(sample->Width(), sample->Height()), c.detail).width(), c.side);
    const PicturePtr shown = window.CropMonitor->Image();
    ASSERT_TRUE(shown);
    // The monitor picture keeps its size whatever the crop; a square of 100 or of 320 is scaled to
    // the same 64 x 64.
    EXPECT_EQ(QSize(shown->Width(), shown->Height()), QSize(64, 64));
    EXPECT_TRUE(SamePixels(shown, DrawCropPreview(sample, c.detail)));
    // True for 0, 50 and 100, so three pictures are saved for a look by eye.
    if (c.detail % 50 == 0) {
      const QString path = QDir("test-output").absoluteFilePath(QStringLiteral("crop-preview-%1.png").arg(c.detail));
      ASSERT_TRUE(shown->Image().save(path));
      std::cout << "crop preview picture: " << path.toStdString() << "\n";
    }
  }
  // A narrower crop shows a larger middle: the previews differ.
  EXPECT_FALSE(SamePixels(DrawCropPreview(sample, 0), DrawCropPreview(sample, 100)));
}

TEST_F(CropAndDotsTest, ThePreviewOpensDrawnOnlyWhenTheSliderStandsAtZero) {
  prefwintest::BuildResources resources;
  PrefWinClass& window = Open();
  window.CropFactorSlider->SetValue(40);
  // The picture drawn by the slider is cleared, so whatever the monitor shows afterwards can only
  // come from Open.
  window.CropMonitor->SetImage(nullptr);
  window.CropMonitor->Open();
  EXPECT_FALSE(window.CropMonitor->Image());
  window.CropFactorSlider->SetValue(0);
  window.CropMonitor->SetImage(nullptr);
  window.CropMonitor->Open();
  EXPECT_TRUE(SamePixels(window.CropMonitor->Image(), DrawCropPreview(CropMusterIMG(), 0)));
}

TEST_F(CropAndDotsTest, APressSetsTheDotsSliderAndNoOther) {
  PrefWinClass& window = Open();
  for (const QuickDot& dot : QuickDots()) {
    BevelButton* button = window.*dot.button;
    SCOPED_TRACE(button->Name().toStdString());
    Slider* slider = window.*dot.slider;
    // The value must lie within the slider's range, or the press could not bring the slider to it.
    EXPECT_GE(dot.value, slider->Minimum());
    EXPECT_LE(dot.value, slider->Maximum());
    // Starts the slider away from the dot's value, at 60 or, for a dot of 60, at 61. Otherwise a
    // press that does nothing would pass.
    slider->SetValue(dot.value == 60 ? 61 : 60);
    // Dots that share the pressed dot's slider are left out, as their slider is meant to move. A
    // slider with several dots is recorded once for each; that does no harm, because both lists
    // are built in the same order.
    std::vector<int> others;
    for (const QuickDot& d : QuickDots())
      if (d.slider != dot.slider) others.push_back((window.*d.slider)->Value());
    button->Push();
    EXPECT_EQ(slider->Value(), dot.value);
    button->Push();  // already there: stays
    EXPECT_EQ(slider->Value(), dot.value);
    std::vector<int> after;
    for (const QuickDot& d : QuickDots())
      if (d.slider != dot.slider) after.push_back((window.*d.slider)->Value());
    EXPECT_EQ(after, others);
  }
  // The slider's own handler does the rest.
  window.Proc31Button->Push();
  EXPECT_EQ(window.PercentSizeFeld->Text(), "31");
  window.Proc80Button->Push();
  // Both the slider and its label are checked: the press moves the slider, and the label follows
  // through the slider's handler.
  EXPECT_EQ(window.PhotoSizeSlider->Value(), 80);
  EXPECT_EQ(window.PercentSizeFeld->Text(), "80");
  window.Crop25Button->Push();
  EXPECT_EQ(window.CropFactorFeld->Text(), "25 %");
}

TEST_F(CropAndDotsTest, ADotGrowsUnderThePointerWhileItsBoxesAllowAndLeavingRestoresIt) {
  PrefWinClass& window = Open();
  struct Switches {
    bool text, textOpacity, image, imageOpacity;
  };
  // The second set has the opacity boxes on but their main boxes off, the third the reverse.
  // Together they show that an opacity dot needs both.
  for (const Switches& s : {Switches{false, false, false, false}, Switches{false, true, false, true},
                            Switches{true, false, true, false}, Switches{true, true, true, true}}) {
    window.WMtxtBox->SetValue(s.text);
    window.WMtxtOpaBox->SetValue(s.textOpacity);
    window.WMimgBox->SetValue(s.image);
    window.WMimgOpaBox->SetValue(s.imageOpacity);
    for (const QuickDot& dot : QuickDots()) {
      auto* button = window.*dot.button;
      const QString name = button->Name();
      SCOPED_TRACE(::testing::Message() << name.toStdString() << " with switches " << s.text << s.textOpacity
                                        << s.image << s.imageOpacity);
      const QRect rest = RestingPlace(*button);
      const QRect grown = GrownPlace(dot, rest);
      const bool textDot = name.startsWith("WMtxt");
      const bool imageDot = name.startsWith("WMimg");
      const bool opacityDot = name.contains("Opa");
      // With only the text and image boxes on, a WMtxt dot without "Opa" in its name grows and one
      // with it stays small. Dots with neither prefix grow under all four sets.
      const bool grows = textDot    ? s.text && (!opacityDot || s.textOpacity)
                         : imageDot ? s.image && (!opacityDot || s.imageOpacity)
                                    : true;
      EXPECT_EQ(button->Bounds(), rest);
      button->MouseEnter();
      EXPECT_EQ(button->Bounds(), grows ? grown : rest);
      EXPECT_EQ(button->CaptionShown(), grows);
      button->MouseExit();
      EXPECT_EQ(button->Bounds(), rest);
    }
  }
  // A dot still grown when its switch goes off returns to rest when the pointer leaves.
  window.WMimgXButton->MouseEnter();
  // The last pass of the loop left all boxes on, which is why this dot could grow. Switching the
  // box off does not shrink it at once; only leaving does.
  window.WMimgBox->SetValue(false);
  EXPECT_EQ(window.WMimgXButton->Bounds(), QRect(447, 205, 17, 16));
  window.WMimgXButton->MouseExit();
  EXPECT_EQ(window.WMimgXButton->Bounds(), QRect(453, 215, 6, 6));
}

TEST_F(CropAndDotsTest, ThePointerEnteringAndLeavingADotMovesIt) {
  PrefWinClass& window = Open();
  window.PrefMenuTab->SetValue(0);
  window.ResizerMenu->SetListIndex(Percentage);
  QWidget* dot = window.Proc60Button->Widget();
  // Goes through the widget's real Qt events instead of calling MouseEnter directly, so the link
  // from widget to control is tested too. sendEvent delivers at once and leaves the event with its
  // caller, so it can live on the stack and the bounds can be read right after.
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(dot, &enter);
  EXPECT_EQ(window.Proc60Button->Bounds(), QRect(313, 174, 17, 16));
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(dot, &leave);
  EXPECT_EQ(window.Proc60Button->Bounds(), QRect(319, 180, 6, 6));
}
