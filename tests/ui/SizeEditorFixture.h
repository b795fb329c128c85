#pragma once
// The "Image Size" page's editors in tests: the real preferences window over an opened main window,
// the user's focus, typing and clicks, and the fourteen size-mode boxes.
#include "PrefWinFixture.h"

#include <QAbstractButton>
#include <vector>

namespace sizeeditortest {

// The size modes by menu row.
enum Mode { Percentage = 0, Ratio = 1, Fixed = 2, Free = 3, Longest = 4, Crop = 5, LandPort = 6 };

class SizeEditorTest : public mainwintest::MainWinTest {
protected:
  // The preferences window opened over the main window, as the user opens it.
  PrefWinClass& Open() {
    OpenMain();
    return PrefWin();
  }

  // The window as the form builds it, without its opening step.
  prefwintest::BuiltPrefWin& Build() {
    OpenMain();
    auto* window = new prefwintest::BuiltPrefWin;  // closing deletes it
    window->Construct();
    return *window;
  }
};

// Offscreen no field really takes the focus: the field's own focus handlers stand in for it.
inline void Focus(TextField* field) {
  if (field->GotFocus) field->GotFocus();
}
inline void Leave(TextField* field) {
  if (field->LostFocus) field->LostFocus();
}

// The user types into a field that holds the focus: the field takes it, its text becomes `text`,
// and it keeps the focus.
inline void Type(TextField* field, const QString& text) {
  Focus(field);
  field->SetText(text);
}

// A click on a check box, as the mouse makes it.
inline void Click(CheckBox* box) { static_cast<QAbstractButton*>(box->Widget())->click(); }

// The description box and the group box of each mode, by menu row.
inline std::vector<std::pair<RectControl*, RectControl*>> ModeBoxes(PrefWinClass& w) {
  return {{w.DisBoxPercentage, w.GroupBoxPercentage}, {w.DisBoxRatio4x3, w.GroupBoxRatio4x3},
          {w.DisBoxFixedWH, w.GroupBoxFixedWH},       {w.DisBoxFree, w.GroupBoxFreeSize},
          {w.DisBoxLong, w.GroupBoxLongSide},         {w.DisBoxCrop, w.GroupBoxCrop},
          {w.DisBoxLandPort, w.GroupBoxLandPort}};
}

// The names of the mode boxes that show.
inline QStringList ShownModeBoxes(PrefWinClass& w) {
  QStringList shown;
  for (auto [description, group] : ModeBoxes(w))
    for (RectControl* box : {description, group})
      if (box->Visible()) shown << box->Name();
  return shown;
}

}  // namespace sizeeditortest
