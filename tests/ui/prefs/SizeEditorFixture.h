#pragma once
// The "Image Size" page's editors in tests: the real preferences window over an opened main window,
// the user's focus, typing and clicks, and the fourteen size-mode boxes.
#include "ui/prefs/PrefWinFixture.h"

#include <QAbstractButton>
#include <ostream>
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

// What an exclusive pair of side boxes shows: which box is on, which field beside them shows.
struct SideState {
  bool widthOn, heightOn, widthShown, heightShown;
  bool operator==(const SideState&) const = default;
};

inline const SideState kWidthSide{true, false, true, false};
inline const SideState kHeightSide{false, true, false, true};
inline const SideState kNeitherSide{false, false, true, true};  // as the form builds them

inline SideState SideOf(const CheckBox* widthBox, const TextField* widthField, const CheckBox* heightBox,
                        const TextField* heightField) {
  return {widthBox->Value(), heightBox->Value(), widthField->Visible(), heightField->Visible()};
}
inline SideState FixedSide(PrefWinClass& w) {
  return SideOf(w.FixWCheckBox, w.FixFotoBreiteFeld, w.FixHCheckBox, w.FixFotoHoeheFeld);
}
inline SideState LandscapeSide(PrefWinClass& w) { return SideOf(w.LPLwBox, w.LPLwFeld, w.LPLhBox, w.LPLhFeld); }
inline SideState PortraitSide(PrefWinClass& w) { return SideOf(w.LPPwBox, w.LPPwFeld, w.LPPhBox, w.LPPhFeld); }

inline std::ostream& operator<<(std::ostream& out, const SideState& s) {
  return out << "width " << (s.widthOn ? "on" : "off") << (s.widthShown ? " shown" : " hidden") << ", height "
             << (s.heightOn ? "on" : "off") << (s.heightShown ? " shown" : " hidden");
}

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
