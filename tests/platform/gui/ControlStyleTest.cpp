// A control's text style costs little to set again and again, as the job sets a name label's
// size for every image: the font (here one of the Mac fonts the forms name, not installed) is
// looked up once per family, not at every setting.
#include "GuiTestSupport.h"

#include "platform/gui/TextControls.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

using guitest::Open;

TEST(ControlStyle, ASizeSetForEveryImageCostsNoFontLookupEachTime) {
  constexpr int kImages = 4000;
  const testsupport::ChildCost cost = testsupport::MeasuredInChild([] {
    auto window = Open(std::vector<FormRow>{FormRow(ControlKind::Label, "Name").At(0, 0, 100, 20).Font("Lucida Grande", 9)});
    auto* label = window->Get<Label>("Name");
    for (int i = 0; i < kImages; ++i) {
      // Long and short names in turn: a change of size every time, and the same again.
      label->SetTextSize(i % 2 == 0 ? 12 : 9);
      label->SetTextSize(i % 2 == 0 ? 12 : 9);
    }
    return std::to_string(label->Widget()->font().pixelSize());
  });
  ASSERT_TRUE(cost.finished);
  EXPECT_EQ(cost.answer, "9");
  // Asking fontconfig for the family each time took 0.1 ms or more: at least 0.8 s here.
  EXPECT_LT(cost.cpuSeconds, testsupport::CpuBound(0.25));
}
