// Code that sets a control's value runs its handler by one rule: text field and popup always,
// slider and check box only on a real change, filling or clearing a popup never, building never.
#include "GuiTestSupport.h"

#include <QAbstractSlider>
#include <QLineEdit>
#include <gtest/gtest.h>

using guitest::Open;

namespace {

// The starting values matter to the cases below: "same value" means text "80", popup row 0, slider
// 80, box checked, triangle closed and the first tab. Change one here and the matching case turns
// into a real change.
std::vector<FormRow> Controls() {
  return {
      FormRow(ControlKind::TextField, "Field").At(10, 10, 100, 22).Caption("80"),
      FormRow(ControlKind::PopupMenu, "Popup").At(10, 40, 100, 20).Rows({"a", "b", "c"}).Value(0),
      FormRow(ControlKind::Slider, "Slider").At(10, 70, 100, 16).Range(0, 100).Value(80),
      FormRow(ControlKind::CheckBox, "Box").At(10, 90, 100, 20).Caption(" Box").Value(1),
      FormRow(ControlKind::DisclosureTriangle, "Triangle").At(10, 110, 13, 13),
      FormRow(ControlKind::TabPanel, "Tabs").At(200, 10, 300, 200).Rows({"One", "Two"}),
      FormRow(ControlKind::ListBox, "List").At(200, 220, 300, 80),
  };
}

// A form whose every change handler counts its runs.
struct Counted {
  // The form is built before the constructor attaches the handlers, so counting starts from the
  // values in Controls(). The handlers capture this, so a Counted has to stay where it was made
  // and must not be copied or moved.
  guitest::Opened<guitest::FormWindow> window = Open(Controls());
  std::map<QString, int> runs;
  Counted() {
    window->Get<TextField>("Field")->TextChange = [this] { ++runs["Field"]; };
    window->Get<PopupMenu>("Popup")->Change = [this] { ++runs["Popup"]; };
    window->Get<Slider>("Slider")->ValueChanged = [this] { ++runs["Slider"]; };
    window->Get<CheckBox>("Box")->Action = [this] { ++runs["Box"]; };
    window->Get<DisclosureTriangle>("Triangle")->Action = [this] { ++runs["Triangle"]; };
    window->Get<TabPanel>("Tabs")->Change = [this] { ++runs["Tabs"]; };
    window->Get<ListBox>("List")->Change = [this] { ++runs["List"]; };
  }
};

}  // namespace

TEST(EventRule, SettingAValueRunsItsHandlerByTheKindsRule) {
  struct Case {
    const char* what;
    std::function<void(Window&)> set;
    const char* control;
    // How often the handler of the named control has to run over the whole of set, which may call
    // a setter more than once.
    int runs;
  };
  // Slider beyond the range, traced: 80 to 100 is a real change and runs the handler once; 500 is
  // held to the maximum of 100, which the slider already has, so the total stays 1. Clearing the
  // popup's selection with -1 counts as setting it and runs Change, while deleting all its rows
  // does not.
  const Case cases[] = {
      {"field, same text", [](Window& w) { w.Get<TextField>("Field")->SetText("80"); }, "Field", 1},
      {"field, new text", [](Window& w) { w.Get<TextField>("Field")->SetText("81"); }, "Field", 1},
      {"popup, same row", [](Window& w) { w.Get<PopupMenu>("Popup")->SetListIndex(0); }, "Popup", 1},
      {"popup, new row", [](Window& w) { w.Get<PopupMenu>("Popup")->SetListIndex(2); }, "Popup", 1},
      {"popup, no row", [](Window& w) { w.Get<PopupMenu>("Popup")->SetListIndex(-1); }, "Popup", 1},
      {"popup, add rows", [](Window& w) { w.Get<PopupMenu>("Popup")->AddRow("d"); }, "Popup", 0},
      {"popup, delete all rows", [](Window& w) { w.Get<PopupMenu>("Popup")->DeleteAllRows(); }, "Popup", 0},
      {"slider, same value", [](Window& w) { w.Get<Slider>("Slider")->SetValue(80); }, "Slider", 0},
      {"slider, new value", [](Window& w) { w.Get<Slider>("Slider")->SetValue(30); }, "Slider", 1},
      {"slider, beyond the range", [](Window& w) { w.Get<Slider>("Slider")->SetValue(100); w.Get<Slider>("Slider")->SetValue(500); }, "Slider", 1},
      {"check box, same value", [](Window& w) { w.Get<CheckBox>("Box")->SetValue(true); }, "Box", 0},
      {"check box, new value", [](Window& w) { w.Get<CheckBox>("Box")->SetValue(false); }, "Box", 1},
      {"triangle, same value", [](Window& w) { w.Get<DisclosureTriangle>("Triangle")->SetValue(false); }, "Triangle", 0},
      {"triangle, new value", [](Window& w) { w.Get<DisclosureTriangle>("Triangle")->SetValue(true); }, "Triangle", 1},
      {"tab panel, same page", [](Window& w) { w.Get<TabPanel>("Tabs")->SetValue(0); }, "Tabs", 0},
      {"tab panel, new page", [](Window& w) { w.Get<TabPanel>("Tabs")->SetValue(1); }, "Tabs", 1},
      {"list, add rows", [](Window& w) { w.Get<ListBox>("List")->AddRow("x"); w.Get<ListBox>("List")->AddRow("y"); }, "List", 0},
  };
  for (const Case& c : cases) {
    // A new form for each case, so neither values nor counts carry over from the case before.
    Counted form;
    c.set(*form.window);
    EXPECT_EQ(form.runs[c.control], c.runs) << c.what;
    int others = 0;
    // Sums the runs of the other controls, so a setter that also sets off somebody else's handler
    // is caught.
    for (const auto& [name, count] : form.runs)
      if (name != c.control) others += count;
    EXPECT_EQ(others, 0) << c.what;
  }
}

TEST(EventRule, BuildingRunsNoHandlerAndHandlersRunBeforeTheSetterReturns) {
  Counted form;
  EXPECT_TRUE(form.runs.empty());
  auto* field = form.window->Get<TextField>("Field");
  QString seen;
  // The handler reads the field back instead of only counting: the new text must already be stored
  // when it runs. Checking seen straight after SetText shows that the handler is not put off until
  // the event loop runs.
  field->TextChange = [&] { seen = field->Text(); };
  field->SetText("42");
  EXPECT_EQ(seen, "42");
  auto* popup = form.window->Get<PopupMenu>("Popup");
  // -2 is no row and not the "nothing selected" value -1 either, so a handler that never ran
  // cannot pass for one that saw a real index.
  int seenRow = -2;
  popup->Change = [&] { seenRow = popup->ListIndex(); };
  popup->SetListIndex(1);
  EXPECT_EQ(seenRow, 1);
}

TEST(EventRule, PopupRowsAndTheirBounds) {
  Counted form;
  auto* popup = form.window->Get<PopupMenu>("Popup");
  // Deleting the rows also drops the selection: the index goes from 0 to -1 and the text becomes
  // empty, without Change.
  popup->DeleteAllRows();
  EXPECT_EQ(popup->ListIndex(), -1);
  EXPECT_EQ(popup->Text(), "");
  popup->AddRow("Default Set");
  EXPECT_EQ(popup->ListIndex(), -1);  // adding a row selects nothing
  // With one row, 0 is the only row there is, so 1 is already out of bounds. The exception comes
  // without a run of Change, as the count of 0 below shows.
  EXPECT_THROW(popup->SetListIndex(1), OutOfBoundsException);
  EXPECT_THROW(popup->List(3), OutOfBoundsException);
  EXPECT_EQ(form.runs["Popup"], 0);
  popup->SetListIndex(0);
  EXPECT_EQ(popup->Text(), "Default Set");
}

TEST(EventRule, AHandlersExceptionReachesTheCodeThatSetTheValue) {
  Counted form;
  // Since the handler runs inside the setter, what it throws passes through SetListIndex to the
  // caller. Code that sets a popup has to expect the exceptions of its Change handler.
  form.window->Get<PopupMenu>("Popup")->Change = [] { throw OutOfBoundsException(); };
  EXPECT_THROW(form.window->Get<PopupMenu>("Popup")->SetListIndex(1), OutOfBoundsException);
}

TEST(EventRule, TheUsersEditRunsTheHandlerOnce) {
  Counted form;
  auto* field = form.window->Get<TextField>("Field");
  auto* edit = static_cast<QLineEdit*>(field->Widget());
  // Goes to the Qt widget directly, past SetText. The insertion point is after the "80" from the
  // form, so the text becomes "805".
  edit->insert("5");  // as typed
  EXPECT_EQ(form.runs["Field"], 1);
  EXPECT_EQ(field->Text(), "805");
  auto* slider = static_cast<QAbstractSlider*>(form.window->Control("Slider")->Widget());
  // One step up from 80 stays inside the range of 0 to 100, so it is a real change and must count
  // exactly once.
  slider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(form.runs["Slider"], 1);
}
