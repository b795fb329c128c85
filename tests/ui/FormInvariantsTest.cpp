// Every window's form, checked by what must hold of any form rather than by a copy of it: each
// window builds (names used once, containers before their controls, only attributes the kinds
// use, every control declared), every declared member and handler is bound, and every control lies
// inside its container, but for the few the form places outside on purpose.
#include "ui/main/AboutPelbrix.h"
#include "ui/main/FileSizeWin.h"
#include "ui/main/MainWinFixture.h"
#include "ui/prefs/PrefWin.h"
#include "ui/presets/AddWin.h"
#include "ui/presets/PresetWin.h"
#include "ui/presets/RenameWin.h"

#include <set>

using namespace mainwintest;

namespace {

struct Outside {
  const char* control;
  const char* why;
};

// The place a control covers in window coordinates; a line covers the box of its two points.
QRect Covered(const RectControl& control) {
  if (auto* line = dynamic_cast<const Line*>(&control))
    return QRect(QPoint(std::min(line->X1(), line->X2()), std::min(line->Y1(), line->Y2())),
                 QPoint(std::max(line->X1(), line->X2()), std::max(line->Y1(), line->Y2())));
  return control.Bounds();
}

void ExpectFormInvariants(const Window& window, const std::vector<Outside>& outside) {
  std::set<QString> seen;
  for (RectControl* control : window.Controls()) {
    SCOPED_TRACE(control->Name().toStdString());
    EXPECT_TRUE(seen.insert(control->Name()).second) << "name used twice";
    RectControl* parent = control->Parent();
    if (!parent) continue;
    EXPECT_TRUE(seen.count(parent->Name())) << "container built after it";
    const bool excused = std::any_of(outside.begin(), outside.end(),
                                     [&](const Outside& o) { return control->Name() == o.control; });
    EXPECT_EQ(parent->Bounds().contains(Covered(*control)), !excused)
        << "inside " << parent->Name().toStdString() << (excused ? " though listed as outside" : "");
  }
}

}  // namespace

class FormInvariantsTest : public MainWinTest {};

TEST_F(FormInvariantsTest, MainWindow) {
  BuiltMainWin& window = *new BuiltMainWin;  // closing deletes it
  ASSERT_NO_THROW(window.Construct());
#define PELBRIX_CONTROLS "ui/main/MainWinControls.def"
#include "ui/ExpectBound.inc"
  ExpectFormInvariants(window, {});
  window.Close();
}

TEST_F(FormInvariantsTest, AboutWindow) {
  AboutPelbrixClass& window = AboutPelbrix();
#define PELBRIX_CONTROLS "ui/main/AboutPelbrixControls.def"
#include "ui/ExpectBound.inc"
  ExpectFormInvariants(window, {});
}

TEST_F(FormInvariantsTest, ResultsListWindow) {
  FileSizeWinClass& window = FileSizeWin();
#define PELBRIX_CONTROLS "ui/main/FileSizeWinControls.def"
#include "ui/ExpectBound.inc"
  ExpectFormInvariants(window, {});
}

TEST_F(FormInvariantsTest, PreferencesWindow) {
  OpenMain();
  PrefWinClass& window = PrefWin();
#define PELBRIX_CONTROLS "ui/prefs/PrefWinControls.def"
#include "ui/ExpectBound.inc"
  ExpectFormInvariants(window, {});
}

TEST_F(FormInvariantsTest, PresetWindow) {
  PresetWinClass& window = PresetWin();
#define PELBRIX_CONTROLS "ui/presets/PresetWinControls.def"
#include "ui/ExpectBound.inc"
  ExpectFormInvariants(window, {});
}

TEST_F(FormInvariantsTest, AddPresetDialog) {
  AddWinClass& window = AddWin();
#define PELBRIX_CONTROLS "ui/presets/AddWinControls.def"
#include "ui/ExpectBound.inc"
  ExpectFormInvariants(window, {});
}

TEST_F(FormInvariantsTest, RenamePresetDialog) {
  RenameWinClass& window = RenameWin();
#define PELBRIX_CONTROLS "ui/presets/RenameWinControls.def"
#include "ui/ExpectBound.inc"
  ExpectFormInvariants(window, {});
}
