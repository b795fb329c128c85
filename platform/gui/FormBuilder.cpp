#include "platform/gui/FormBuilder.h"

#include "platform/gui/Window.h"

namespace {

std::unique_ptr<RectControl> Make(Window& window, const FormRow& row) {
  switch (row.kind) {
    case ControlKind::Label: return std::make_unique<Label>(window, row.name);
    case ControlKind::PushButton: return std::make_unique<PushButton>(window, row.name);
    case ControlKind::BevelButton: return std::make_unique<BevelButton>(window, row.name);
    case ControlKind::TextField: return std::make_unique<TextField>(window, row.name);
    case ControlKind::CheckBox: return std::make_unique<CheckBox>(window, row.name);
    case ControlKind::Slider: return std::make_unique<Slider>(window, row.name, row.vertical);
    case ControlKind::PopupMenu: return std::make_unique<PopupMenu>(window, row.name);
    case ControlKind::ListBox: return std::make_unique<ListBox>(window, row.name);
    case ControlKind::TabPanel: return std::make_unique<TabPanel>(window, row.name, row.rows);
    case ControlKind::GroupBox: return std::make_unique<GroupBox>(window, row.name);
    case ControlKind::Rectangle: return std::make_unique<Rectangle>(window, row.name);
    case ControlKind::RoundRectangle: return std::make_unique<RoundRectangle>(window, row.name);
    case ControlKind::Line: return std::make_unique<Line>(window, row.name);
    case ControlKind::Separator: return std::make_unique<Separator>(window, row.name);
    case ControlKind::Placard: return std::make_unique<Placard>(window, row.name);
    case ControlKind::Canvas: return std::make_unique<Canvas>(window, row.name);
    case ControlKind::ImageWell: return std::make_unique<ImageWell>(window, row.name);
    case ControlKind::DisclosureTriangle: return std::make_unique<DisclosureTriangle>(window, row.name);
  }
  throw OutOfBoundsException("unknown control kind");
}

void ApplyKindValues(Window& window, RectControl& control, const FormRow& row) {
  if (auto* label = dynamic_cast<Label*>(&control)) {
    label->SetMultiline(row.multiline);
    label->SetText(row.caption);
    label->SetAlignment(row.align);
  } else if (auto* button = dynamic_cast<PushButton*>(&control)) {
    button->SetCaption(row.caption);
    if (row.isDefault) window.SetDefaultButton(button);
    if (row.isCancel) window.SetCancelButton(button);
  } else if (auto* field = dynamic_cast<TextField*>(&control)) {
    field->SetLimitText(row.limitText);
    field->SetMask(row.mask);
    field->SetAlignment(row.align);
    field->SetText(row.caption);
  } else if (auto* box = dynamic_cast<CheckBox*>(&control)) {
    box->SetCaption(row.caption);
    box->SetValue(row.value != 0);
  } else if (auto* slider = dynamic_cast<Slider*>(&control)) {
    slider->SetMinimum(row.minimum);
    slider->SetMaximum(row.maximum);
    slider->SetValue(row.value);
  } else if (auto* popup = dynamic_cast<PopupMenu*>(&control)) {
    popup->AddRows(row.rows);
    if (row.hasValue) popup->SetListIndex(row.value);
  } else if (auto* list = dynamic_cast<ListBox*>(&control)) {
    list->SetColumnCount(row.columnCount);
    list->SetColumnWidths(row.columnWidths);
    list->SetHasHeading(row.hasHeading);
    for (int i = 0; i < row.rows.size(); ++i) list->SetHeading(i, row.rows[i]);
  } else if (auto* tabs = dynamic_cast<TabPanel*>(&control)) {
    if (row.hasValue) tabs->SetValue(row.value);
  } else if (auto* group = dynamic_cast<GroupBox*>(&control)) {
    group->SetCaption(row.caption);
  } else if (auto* rect = dynamic_cast<Rectangle*>(&control)) {
    if (row.fill) rect->SetFillColor(*row.fill);
    if (row.border) rect->SetBorderColor(*row.border);
    rect->SetBorderWidth(row.borderWidth);
    if (row.topLeftBorder) rect->SetTopLeftColor(*row.topLeftBorder);
    if (row.bottomRightBorder) rect->SetBottomRightColor(*row.bottomRightBorder);
    if (auto* round = dynamic_cast<RoundRectangle*>(&control)) {
      round->SetOvalWidth(row.ovalWidth);
      round->SetOvalHeight(row.ovalHeight);
    }
  } else if (auto* line = dynamic_cast<Line*>(&control)) {
    line->SetBorderWidth(row.borderWidth);
    if (row.border) line->SetLineColor(*row.border);
    if (row.textColor) line->SetLineColor(*row.textColor);
    line->SetPoints(row.left, row.top, row.x2, row.y2);
  } else if (auto* triangle = dynamic_cast<DisclosureTriangle*>(&control)) {
    triangle->SetValue(row.value != 0);
  }
}

}  // namespace

RectControl& FormBuilder::BuildRow(Window& window, const FormRow& row) {
  RectControl* parent = nullptr;
  if (!row.parent.isEmpty()) {
    parent = window.Control(row.parent);
    if (!parent) throw NilObjectException("no parent control " + row.parent.toStdString() + " for " + row.name.toStdString());
  }
  std::unique_ptr<RectControl> made = Make(window, row);
  RectControl& control = *made;
  window.AddControl(std::move(made));
  control.SetParent(parent, row.page);
  control.SetTextFont(row.font);
  control.SetTextSize(row.size);
  control.SetBold(row.bold);
  control.SetItalic(row.italic);
  control.SetUnderline(row.underline);
  if (row.textColor) control.SetTextColor(*row.textColor);
  if (row.kind != ControlKind::Line) control.SetBounds(row.left, row.top, row.width, row.height);
  ApplyKindValues(window, control, row);
  control.SetHelpTag(row.helpTag);
  control.SetEnabled(row.enabled);
  control.SetVisible(row.visible);
  if (row.acceptFileDrop) control.AcceptFileDrop(QString());
  return control;
}

void FormBuilder::Build(Window& window, const std::vector<FormRow>& rows) {
  for (const FormRow& row : rows) BuildRow(window, row);
}
