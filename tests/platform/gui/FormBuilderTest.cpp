/*
 * Builds windows from tables of form rows and checks the widgets that come out: where they lie,
 * which values and parents they got, which rows are refused and how a vertical slider answers
 * clicks. One nested table serves several tests. Open constructs the window and returns a guard
 * that closes and deletes it when the test ends. The refusal test calls Construct itself, because
 * there the building is meant to throw.
 */
#include "GuiTestSupport.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

using guitest::FormWindow;
using guitest::Open;

namespace {

// Where a control's widget really lies in the window's content area.
QRect PlacedAt(const RectControl& control, const Window& window) {
  // A nested widget's own position is relative to its parent widget, so it has to be mapped up
  // through the parents before it can be compared with the window coordinates in the table.
  QWidget* widget = control.Widget();
  return QRect(widget->mapTo(window.Content(), QPoint(0, 0)), widget->size());
}

// Positions are window coordinates at every depth: "Inside" is given as (60, 100) although it sits
// in "Box" at (40, 60). A container must stand before the rows that name it. The number in In() is
// the page counted from 0, so "Box" and "Inside" are on page "Two", and "Band" with its menu and
// line is on page "One".
std::vector<FormRow> NestedForm() {
  return {
      FormRow(ControlKind::TabPanel, "Tabs").At(13, 7, 574, 250).Rows({"One", "Two"}).Font("Lucida Grande", 12),
      FormRow(ControlKind::GroupBox, "Box").In("Tabs", 1).At(40, 60, 300, 150).Caption("Box "),
      FormRow(ControlKind::Label, "Inside").In("Box").At(60, 100, 120, 18).Caption("Inside box"),
      FormRow(ControlKind::RoundRectangle, "Band").In("Tabs", 0).At(40, 42, 520, 60).Fill(RGB(204, 204, 204)),
      FormRow(ControlKind::PopupMenu, "Menu").In("Band").At(65, 62, 160, 20).Rows({"a", "b"}).Value(1),
      FormRow(ControlKind::Line, "Joint").In("Band").From(226, 72, 263, 72),
      FormRow(ControlKind::DisclosureTriangle, "Opener").At(-14, 0, 614, 220),
      FormRow(ControlKind::PushButton, "Button").In("Opener").At(399, 184, 90, 20).Caption("Resize").Enabled(false),
      FormRow(ControlKind::Label, "Hidden").At(397, 256, 26, 16).Visible(false),
  };
}

}  // namespace

TEST(FormBuilder, ControlsLandAtTheirWindowCoordinatesInsideBoxesAndPages) {
  auto window = Open(NestedForm());
  struct Case {
    const char* name;
    QRect bounds;
  } cases[] = {
      {"Tabs", {13, 7, 574, 250}},     {"Box", {40, 60, 300, 150}},   {"Inside", {60, 100, 120, 18}},
      {"Band", {40, 42, 520, 60}},     {"Menu", {65, 62, 160, 20}},   {"Button", {399, 184, 90, 20}},
      {"Hidden", {397, 256, 26, 16}},
  };
  for (const Case& c : cases) {
    RectControl* control = window->Control(c.name);
    // A fatal check, since the next lines dereference the control.
    ASSERT_NE(control, nullptr) << c.name;
    // Bounds is what the control reports and PlacedAt is where Qt really has the widget; a wrong
    // parent offset could spoil one and leave the other right.
    EXPECT_EQ(control->Bounds(), c.bounds) << c.name;
    EXPECT_EQ(PlacedAt(*control, *window), c.bounds) << c.name;
  }
  // The line spans its two points.
  auto* line = window->Get<Line>("Joint");
  EXPECT_EQ(line->X1(), 226);
  EXPECT_EQ(line->X2(), 263);
  // Both ends have y 72, so the line has no height of its own; the widget must still cover that
  // pixel row for the point between x 226 and 263 to be inside.
  EXPECT_TRUE(PlacedAt(*line, *window).contains(QPoint(240, 72)));
}

TEST(FormBuilder, StoredValuesAndParentsAreApplied) {
  auto window = Open(NestedForm());
  // Open passes no visible flag here, so the window stays hidden until Show below.
  EXPECT_FALSE(window->Visible());
  EXPECT_EQ(window->Get<PopupMenu>("Menu")->ListIndex(), 1);
  EXPECT_FALSE(window->Get<PushButton>("Button")->Enabled());
  EXPECT_FALSE(window->Get<Label>("Hidden")->Visible());
  EXPECT_EQ(window->Get<GroupBox>("Box")->Parent(), window->Control("Tabs"));
  EXPECT_EQ(window->Get<GroupBox>("Box")->PanelIndex(), 1);
  // A control on another page shows only with its page; its own flag stays on.
  window->Show();
  auto* tabs = window->Get<TabPanel>("Tabs");
  // The "Tabs" row sets no value, so the first page is in front.
  EXPECT_EQ(tabs->Value(), 0);
  // Qt's isVisible also asks whether every ancestor is shown, which is why the window had to be
  // shown first; the control's Visible answers for its own flag alone.
  EXPECT_FALSE(window->Control("Inside")->Widget()->isVisible());
  EXPECT_TRUE(window->Control("Inside")->Visible());
  tabs->SetValue(1);
  EXPECT_TRUE(window->Control("Inside")->Widget()->isVisible());
  // "Menu" goes out of sight through two levels: it is in "Band", which is on page 0.
  EXPECT_FALSE(window->Control("Menu")->Widget()->isVisible());
}

TEST(FormBuilder, MovingAControlKeepsWindowCoordinates) {
  auto window = Open(NestedForm());
  RectControl* inside = window->Control("Inside");
  // The new place is again given in window coordinates, although the label's parent is the box.
  inside->SetBounds(54, 94, 17, 16);
  EXPECT_EQ(PlacedAt(*inside, *window), QRect(54, 94, 17, 16));
  EXPECT_EQ(inside->Left(), 54);
}

// A row that does not fit its form stops the building with a message that names the row.
TEST(FormBuilder, RowsThatDoNotFitAreRefusedNamingTheRow) {
  struct Case {
    std::vector<FormRow> rows;
    const char* message;
  };
  // "Late" does exist in its table but comes after the row that needs it, so a forward reference
  // fails just like an unknown name. For a repeated name the message gives the second row, hence
  // PushButton.
  const Case cases[] = {
      {{FormRow(ControlKind::Label, "Orphan").In("Nowhere")},
       "form row 'Orphan' (Label): its container 'Nowhere' is not built before it"},
      {{FormRow(ControlKind::Label, "Early").In("Late"), FormRow(ControlKind::GroupBox, "Late")},
       "form row 'Early' (Label): its container 'Late' is not built before it"},
      {{FormRow(ControlKind::Label, "Twice"), FormRow(ControlKind::PushButton, "Twice")},
       "form row 'Twice' (PushButton): the name is used twice"},
      {{FormRow(ControlKind::Label, "Note").At(0, 0, 50, 20).Range(0, 10)},
       "form row 'Note' (Label): a Label has no use for Range"},
      {{FormRow(ControlKind::Line, "Rule").At(0, 0, 50, 20)}, "form row 'Rule' (Line): a Line has no use for At"},
      {{FormRow(ControlKind::Rectangle, "Box").Font("System", 12)}, "form row 'Box' (Rectangle): a Rectangle has no use for Font"},
      {{FormRow(ControlKind::Slider, "Level").Caption("x")}, "form row 'Level' (Slider): a Slider has no use for Caption"},
      {{FormRow(ControlKind::TabPanel, "Pages").Rows({"a"}).TabStop()},
       "form row 'Pages' (TabPanel): a TabPanel has no use for TabStop"},
  };
  for (const Case& c : cases) {
    // Open would throw before its guard exists and leave nobody holding the window. Keeping the
    // pointer here lets the half-built window be closed after the catch.
    auto* broken = new FormWindow(c.rows);
    try {
      broken->Construct();
      ADD_FAILURE() << "built: " << c.message;
    } catch (const FormError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    broken->Close();
  }
  // Close only schedules the deletion, so the refused windows are cleared away before the next one
  // is built.
  guitest::DeleteClosedWindows();
  auto window = Open(NestedForm());
  // Get throws both for a control of another kind and for a name that isn't there.
  EXPECT_THROW(window->Get<Slider>("Menu"), NilObjectException);
  EXPECT_THROW(window->Get<Label>("Missing"), NilObjectException);
}

TEST(FormBuilder, MissingMacFontsFallBackAndSizesArePixels) {
  auto window = Open(std::vector<FormRow>{FormRow(ControlKind::Label, "L").At(0, 0, 100, 20).Font("Lucida Grande", 10).Bold()});
  const QFont font = window->Control("L")->Widget()->font();
  // QFont gives -1 here when its size was set in points, so 10 shows that the size was set in
  // pixels.
  EXPECT_EQ(font.pixelSize(), 10);
  EXPECT_TRUE(font.bold());
  // Which family stands in depends on the fonts installed, so only its presence is checked.
  EXPECT_FALSE(font.family().isEmpty());
}

// A vertical slider has its minimum at the top: a click above the handle lowers the value, a click
// below raises it.
TEST(FormBuilder, VerticalSlidersHaveTheirMinimumAtTheTop) {
  auto window = Open(std::vector<FormRow>{
      FormRow(ControlKind::Slider, "Level").At(10, 10, 16, 120).Range(0, 100).Value(50).Vertical()}, true);
  auto* slider = window->Get<Slider>("Level");
  QWidget* widget = slider->Widget();
  struct Case {
    int y;
    bool lower;
  };
  // The slider is 120 high, so y 2 is just below its top edge and y 117 just above its bottom
  // edge, on either side of a handle at the middle value.
  for (const Case c : {Case{2, true}, Case{117, false}}) {
    // Each click starts from 50 again, or the second would be measured from where the first left
    // the handle.
    slider->SetValue(50);
    const QPointF at(8, c.y);
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // sendEvent returns after the widget has handled the event, so the value can be read without
    // running the event loop.
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
    if (c.lower) EXPECT_LT(slider->Value(), 50) << "click at " << c.y;
    else EXPECT_GT(slider->Value(), 50) << "click at " << c.y;
  }
}
