// The table of the seventeen quick-value dots: rest places as the form builds them, grown places
// by their slider's side, and the check boxes that let a dot grow.
#include "ui/prefs/editors/DotTable.h"
#include "ui/prefs/form/PrefWinForm.h"

#include <gtest/gtest.h>
#include <set>

TEST(DotTable, RestPlacesAreTheFormsAndGrownPlacesKeepClearOfTheSlider) {
  std::set<QString> names;
  for (const QuickDot& dot : QuickDots()) {
    SCOPED_TRACE(dot.dot);
    EXPECT_TRUE(names.insert(dot.dot).second);
    const FormRow* row = PrefWinFormRow(dot.dot);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(dot.rest, QRect(row->left, row->top, row->width, row->height));
    EXPECT_EQ(dot.rest.size(), QSize(6, 6));
    EXPECT_EQ(dot.grown.size(), QSize(17, 16));
    const QString name = dot.dot;
    const bool xDot = name.endsWith("XButton");
    const bool yDot = name.endsWith("YButton");
    // An X dot grows 10 up and keeps its lower edge above the horizontal slider; a Y dot grows 10
    // to the left and keeps clear of the vertical slider; the rest grow 6 up and to the left.
    EXPECT_EQ(dot.rest.left() - dot.grown.left(), yDot ? 10 : 6);
    EXPECT_EQ(dot.rest.top() - dot.grown.top(), xDot ? 10 : 6);
    if (xDot) { EXPECT_EQ(dot.grown.top() + dot.grown.height(), 221); }
    if (yDot) { EXPECT_EQ(dot.grown.left() + dot.grown.width(), 513); }
    EXPECT_EQ(FindQuickDot(name), &dot);
  }
  EXPECT_EQ(names.size(), 17u);
  EXPECT_EQ(FindQuickDot("JPEG80Button"), nullptr);  // the quality dots are not in this table
}

TEST(DotTable, WatermarkDotsGrowOnlyWithTheirSwitchAndOpacityDotsWithTheOpacityBoxToo) {
  struct Case {
    const char* dot;
    std::set<QString> on;
    bool grows;
  };
  const Case cases[] = {
      {"Proc31Button", {}, true},
      {"Crop75Button", {}, true},
      {"WMtxtSizeButton", {}, false},
      {"WMtxtSizeButton", {"WMtxtBox"}, true},
      {"WMtxtXButton", {"WMimgBox", "WMimgOpaBox"}, false},  // the image boxes say nothing of text dots
      {"WMtxtOpaButton", {"WMtxtBox"}, false},
      {"WMtxtOpaButton", {"WMtxtOpaBox"}, false},
      {"WMtxtOpaButton", {"WMtxtBox", "WMtxtOpaBox"}, true},
      {"WMimgYButton", {"WMimgBox"}, true},
      {"WMimgYButton", {"WMtxtBox"}, false},
      {"WMimgOpaButton", {"WMimgBox", "WMtxtOpaBox"}, false},
      {"WMimgOpaButton", {"WMimgBox", "WMimgOpaBox"}, true},
  };
  for (const Case& c : cases) {
    std::vector<QString> asked;
    const bool grows = DotMayGrow(*FindQuickDot(c.dot), [&](const QString& box) {
      asked.push_back(box);
      return c.on.count(box) > 0;
    });
    EXPECT_EQ(grows, c.grows) << c.dot;
    // The opacity box is read only while the watermark is on.
    if (asked.size() == 2) { EXPECT_TRUE(c.on.count(asked[0])) << c.dot; }
  }
}
