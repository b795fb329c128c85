// The table of the twenty-two quick-value dots: every dot of the form once, rest places as the form
// builds them, grown places by their slider's side, and the check boxes that let a dot grow.
#include "ui/prefs/SizeEditorFixture.h"
#include "ui/prefs/editors/QuickDots.h"
#include "ui/prefs/form/PrefWinForm.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <set>
#include <vector>

using namespace sizeeditortest;

namespace {

class DotTable : public SizeEditorTest {};

const QuickDot& DotOf(PrefWinClass& window, const BevelButton* button) {
  for (const QuickDot& dot : QuickDots())
    if (window.*dot.button == button) return dot;
  throw std::runtime_error("no dot for " + button->Name().toStdString());
}

}  // namespace

TEST_F(DotTable, EveryDotOnceRestPlacesAreTheFormsAndGrownPlacesKeepClearOfTheSlider) {
  PrefWinClass& window = Open();
  std::set<QString> names;
  for (const QuickDot& dot : QuickDots()) {
    const BevelButton& button = *(window.*dot.button);
    const QString name = button.Name();
    SCOPED_TRACE(name.toStdString());
    EXPECT_TRUE(names.insert(name).second);
    const FormRow* row = PrefWinFormRow(name);
    ASSERT_NE(row, nullptr);
    const QRect rest = RestingPlace(button);
    const QRect grown = GrownPlace(dot, rest);
    EXPECT_EQ(rest, QRect(row->left, row->top, row->width, row->height));
    EXPECT_EQ(rest.size(), QSize(6, 6));
    EXPECT_EQ(grown.size(), QSize(17, 16));
    const bool xDot = name.startsWith("WM") && name.endsWith("XButton");
    const bool yDot = name.startsWith("WM") && name.endsWith("YButton");
    // An X dot grows 10 up and keeps its lower edge above the horizontal slider; a Y dot grows 10
    // to the left and keeps clear of the vertical slider; the rest grow 6 up and to the left.
    EXPECT_EQ(rest.left() - grown.left(), yDot ? 10 : 6);
    EXPECT_EQ(rest.top() - grown.top(), xDot ? 10 : 6);
    if (xDot) { EXPECT_EQ(grown.top() + grown.height(), 221); }
    if (yDot) { EXPECT_EQ(grown.left() + grown.width(), 513); }
    const Slider& slider = *(window.*dot.slider);
    EXPECT_GE(dot.value, slider.Minimum());
    EXPECT_LE(dot.value, slider.Maximum());
  }
  // Every dot of the form: the bevel buttons are the dots.
  int bevelButtons = 0;
  for (RectControl* control : window.Controls()) bevelButtons += dynamic_cast<BevelButton*>(control) != nullptr;
  EXPECT_EQ(int(names.size()), bevelButtons);
  EXPECT_EQ(names.size(), 22u);
}

TEST_F(DotTable, WatermarkDotsGrowOnlyWithTheirSwitchAndOpacityDotsWithTheOpacityBoxToo) {
  PrefWinClass& window = Open();
  struct Case {
    BevelButton* PrefWinClass::*dot;
    std::vector<CheckBox* PrefWinClass::*> on;
    bool grows;
  };
  using W = PrefWinClass;
  const Case cases[] = {
      {&W::Proc31Button, {}, true},
      {&W::Crop75Button, {}, true},
      {&W::JPEG60Button, {}, true},
      {&W::ResolutionXButton, {}, true},
      {&W::WMtxtSizeButton, {}, false},
      {&W::WMtxtSizeButton, {&W::WMtxtBox}, true},
      {&W::WMtxtXButton, {&W::WMimgBox, &W::WMimgOpaBox}, false},  // the image boxes say nothing of text dots
      {&W::WMtxtOpaButton, {&W::WMtxtBox}, false},
      {&W::WMtxtOpaButton, {&W::WMtxtOpaBox}, false},
      {&W::WMtxtOpaButton, {&W::WMtxtBox, &W::WMtxtOpaBox}, true},
      {&W::WMimgYButton, {&W::WMimgBox}, true},
      {&W::WMimgYButton, {&W::WMtxtBox}, false},
      {&W::WMimgOpaButton, {&W::WMimgBox, &W::WMtxtOpaBox}, false},
      {&W::WMimgOpaButton, {&W::WMimgBox, &W::WMimgOpaBox}, true},
  };
  for (const Case& c : cases) {
    for (auto box : {&W::WMtxtBox, &W::WMtxtOpaBox, &W::WMimgBox, &W::WMimgOpaBox})
      (window.*box)->SetValue(std::find(c.on.begin(), c.on.end(), box) != c.on.end());
    EXPECT_EQ(DotMayGrow(DotOf(window, window.*c.dot), window), c.grows) << (window.*c.dot)->Name().toStdString();
  }
}
