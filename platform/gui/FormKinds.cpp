/*
 * Describes every control kind in one table: its name, the attributes it accepts, a function that
 * makes the control and one that applies the row's kind-specific values. The form builder finds an
 * entry through FormKindOf, tests the row against the accepted attributes, calls make, sets what
 * all kinds share and then calls apply. The apply functions cast the control down without a check,
 * so the make and apply of an entry must agree on the class.
 */
#include "platform/gui/FormKinds.h"

#include "platform/Exceptions.h"
#include "platform/gui/Boxes.h"
#include "platform/gui/Buttons.h"
#include "platform/gui/ChoiceControls.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/TextControls.h"
#include "platform/gui/Window.h"

#include <array>

namespace {

using A = FormAttr;

// What every control takes, and what the controls that show text take besides.
const FormAttrs kCommon = Attrs(A::Parent, A::Bounds, A::Enabled, A::Visible, A::HelpTag, A::AcceptFileDrop);
// Both sets must stay above kKinds: variables in one source file are initialised in order of
// definition, and the table's entries are computed from these.
const FormAttrs kText = Attrs(A::Font, A::Bold, A::Italic, A::Underline, A::TextColor);

// Fits the kinds whose constructor takes just the window and the name. Slider and TabPanel need
// more from the row at construction, so they bring their own function.
template <class C>
std::unique_ptr<RectControl> Make(Window& window, const FormRow& row) {
  return std::make_unique<C>(window, row.name);
}

void Nothing(Window&, RectControl&, const FormRow&) {}

// BevelButton rows come here too, so that class must derive from PushButton for the cast to hold.
// Its entry leaves out Default and Cancel; a bevel button row that sets either is refused before
// this runs, and both flags are false here.
void ApplyButton(Window& window, RectControl& control, const FormRow& row) {
  auto& button = static_cast<PushButton&>(control);
  button.SetCaption(row.caption);
  if (row.isDefault) window.SetDefaultButton(&button);
  if (row.isCancel) window.SetCancelButton(&button);
}

// Colours the row leaves out are not set, so the control keeps its own. The width is set every
// time: 1 unless the row says otherwise, and 0 after NoBorder, which leaves the border colour
// unset.
void ApplyRectangle(Window&, RectControl& control, const FormRow& row) {
  auto& rect = static_cast<Rectangle&>(control);
  if (row.fill) rect.SetFillColor(*row.fill);
  if (row.border) rect.SetBorderColor(*row.border);
  rect.SetBorderWidth(row.borderWidth);
  if (row.topLeftBorder) rect.SetTopLeftColor(*row.topLeftBorder);
  if (row.bottomRightBorder) rect.SetBottomRightColor(*row.bottomRightBorder);
}

// Entries stand in the order of ControlKind, because FormKindOf uses the enum value as the index.
// A new kind needs its entry at the same place in the table and a larger array size.
const std::array<FormKind, 18> kKinds = {{
    {ControlKind::Label, "Label", kCommon | kText | Attrs(A::Caption, A::Align, A::Multiline), Make<Label>,
     [](Window&, RectControl& control, const FormRow& row) {
       auto& label = static_cast<Label&>(control);
       label.SetMultiline(row.multiline);
       label.SetText(row.caption);
       label.SetAlignment(row.align);
     }},
    {ControlKind::PushButton, "PushButton", kCommon | kText | Attrs(A::Caption, A::Default, A::Cancel, A::TabStop),
     Make<PushButton>, ApplyButton},
    {ControlKind::BevelButton, "BevelButton", kCommon | kText | Attrs(A::Caption, A::TabStop), Make<BevelButton>,
     ApplyButton},
    {ControlKind::TextField, "TextField", kCommon | kText | Attrs(A::Caption, A::Align, A::Mask, A::Refuse, A::TabStop, A::NoFocusRing),
     Make<TextField>,
     [](Window&, RectControl& control, const FormRow& row) {
       auto& field = static_cast<TextField&>(control);
       field.SetMask(row.mask);
       field.SetRefusedCharacters(row.refused);
       field.SetFocusRing(row.focusRing);
       field.SetAlignment(row.align);
       field.SetText(row.caption);
     }},
    {ControlKind::CheckBox, "CheckBox", kCommon | kText | Attrs(A::Caption, A::Value, A::TabStop), Make<CheckBox>,
     [](Window&, RectControl& control, const FormRow& row) {
       auto& box = static_cast<CheckBox&>(control);
       box.SetCaption(row.caption);
       // Any value but 0 checks the box; a row without Value leaves it unchecked, as the default
       // is 0.
       box.SetValue(row.value != 0);
     }},
    {ControlKind::Slider, "Slider", kCommon | Attrs(A::Value, A::Range, A::Vertical, A::Steps, A::TabStop),
     [](Window& window, const FormRow& row) -> std::unique_ptr<RectControl> {
       // The direction is a constructor argument, so it must be known before the control exists
       // and cannot wait for apply.
       return std::make_unique<Slider>(window, row.name, row.vertical);
     },
     [](Window&, RectControl& control, const FormRow& row) {
       auto& slider = static_cast<Slider&>(control);
       // Both limits go in before the value, so that the value is set against the row's range and
       // not the one the slider was made with.
       slider.SetMinimum(row.minimum);
       slider.SetMaximum(row.maximum);
       slider.SetLineStep(row.lineStep);
       slider.SetPageStep(row.pageStep);
       slider.SetValue(row.value);
     }},
    {ControlKind::PopupMenu, "PopupMenu", kCommon | kText | Attrs(A::Rows, A::Value, A::TabStop), Make<PopupMenu>,
     [](Window&, RectControl& control, const FormRow& row) {
       auto& popup = static_cast<PopupMenu&>(control);
       popup.AddRows(row.rows);
       // The rows must be in before one is chosen by index. hasValue tells a chosen row 0 from no
       // choice at all, as value is 0 in both cases.
       if (row.hasValue) popup.SetListIndex(row.value);
     }},
    {ControlKind::ListBox, "ListBox", kCommon | kText | Attrs(A::Columns, A::Headings, A::TabStop), Make<ListBox>,
     [](Window&, RectControl& control, const FormRow& row) {
       auto& list = static_cast<ListBox&>(control);
       list.SetColumnCount(row.columnCount);
       list.SetColumnWidths(row.columnWidths);
       list.SetHasHeading(row.hasHeading);
       // For a list box, rows holds the headings, not list content: its kind accepts Headings but
       // not Rows. The column count is set first because each heading is addressed by its column
       // index.
       for (int i = 0; i < row.rows.size(); ++i) list.SetHeading(i, row.rows[i]);
     }},
    {ControlKind::TabPanel, "TabPanel", kCommon | kText | Attrs(A::Rows, A::Value),
     [](Window& window, const FormRow& row) -> std::unique_ptr<RectControl> {
       return std::make_unique<TabPanel>(window, row.name, row.rows);
     },
     [](Window&, RectControl& control, const FormRow& row) {
       if (row.hasValue) static_cast<TabPanel&>(control).SetValue(row.value);
     }},
    {ControlKind::GroupBox, "GroupBox", kCommon | kText | Attrs(A::Caption), Make<GroupBox>,
     [](Window&, RectControl& control, const FormRow& row) { static_cast<GroupBox&>(control).SetCaption(row.caption); }},
    {ControlKind::Rectangle, "Rectangle", kCommon | Attrs(A::Fill, A::Border, A::Bevel), Make<Rectangle>, ApplyRectangle},
    {ControlKind::RoundRectangle, "RoundRectangle", kCommon | Attrs(A::Fill, A::Border, A::Bevel, A::Oval),
     Make<RoundRectangle>,
     [](Window& window, RectControl& control, const FormRow& row) {
       // Shares the fill, border and bevel steps, which requires RoundRectangle to derive from
       // Rectangle.
       ApplyRectangle(window, control, row);
       auto& round = static_cast<RoundRectangle&>(control);
       round.SetOvalWidth(row.ovalWidth);
       round.SetOvalHeight(row.ovalHeight);
     }},
    {ControlKind::Line, "Line",
     (kCommon & ~Attrs(A::Bounds)) | Attrs(A::Points, A::LineColor, A::LineWidth), Make<Line>,
     [](Window&, RectControl& control, const FormRow& row) {
       auto& line = static_cast<Line&>(control);
       line.SetBorderWidth(row.lineWidth);
       line.SetLineColor(row.lineColor);
       line.SetPoints(row.left, row.top, row.x2, row.y2);
     }},
    {ControlKind::Separator, "Separator", kCommon, Make<Separator>, Nothing},
    {ControlKind::Placard, "Placard", kCommon, Make<Placard>, Nothing},
    {ControlKind::Canvas, "Canvas", kCommon, Make<Canvas>, Nothing},
    {ControlKind::ImageWell, "ImageWell", kCommon | Attrs(A::Picture), Make<ImageWell>,
     [](Window&, RectControl& control, const FormRow& row) {
       // The picture source runs now, while the form is built. The test matters because calling an
       // empty std::function throws.
       if (row.picture) static_cast<ImageWell&>(control).SetImage(row.picture());
     }},
    {ControlKind::DisclosureTriangle, "DisclosureTriangle", kCommon | Attrs(A::Value), Make<DisclosureTriangle>,
     [](Window&, RectControl& control, const FormRow& row) {
       static_cast<DisclosureTriangle&>(control).SetValue(row.value != 0);
     }},
}};

}  // namespace

// A value past the table makes at() throw std::out_of_range; an entry in the wrong place is caught
// by comparing its kind with the one asked for.
const FormKind& FormKindOf(ControlKind kind) {
  const FormKind& found = kKinds.at(size_t(kind));
  if (found.kind != kind) throw OutOfBoundsException("the kinds table is out of order");
  return found;
}

// Names follow the setters, so Parent reads "In" and Bounds reads "At". The assertion checks just
// the number of names: two swapped ones would compile and give wrong messages, so keep the order
// of FormAttr.
const char* FormAttrName(FormAttr attr) {
  static const char* const kNames[] = {
      "In", "At", "From", "Caption", "Font", "Bold", "Italic", "Underline", "TextColor", "Align", "Enabled",
      "Visible", "HelpTag", "Value", "Range", "Vertical", "Steps", "Rows", "Columns", "Headings", "Fill",
      "Border", "Bevel", "Oval", "Multiline", "Default", "Cancel", "Mask", "AcceptFileDrop", "TabStop",
      "Picture", "LineColor", "LineWidth", "Refuse", "NoFocusRing"};
  static_assert(std::size(kNames) == size_t(FormAttr::Count));
  return kNames[size_t(attr)];
}
