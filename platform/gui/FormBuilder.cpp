/*
 * Turns a list of form rows into live controls in a window. Build takes the rows in order;
 * BuildRow checks each one, has its kind make the control, hands that to the window and applies
 * the row's values. Containers and repeated names are looked up among the window's controls, so a
 * container's row must come before the rows inside it. A refused row ends the build by exception,
 * with the controls of earlier rows already added.
 */
#include "platform/gui/FormBuilder.h"

#include "platform/gui/FormKinds.h"
#include "platform/gui/Window.h"

#include <QWidget>
#include <set>

namespace {

std::string RowText(const FormRow& row) {
  return "form row '" + row.name.toStdString() + "' (" + FormKindOf(row.kind).name + ")";
}

// Refuses a row whose name is taken, whose container is not built yet, or that gives an
// attribute its kind does not use.
void Check(const FormRow& row, const Window& window) {
  if (row.name.isEmpty()) throw FormError(std::string("a form row of kind ") + FormKindOf(row.kind).name + " has no name");
  if (window.Control(row.name)) throw FormError(RowText(row) + ": the name is used twice");
  if (!row.parent.isEmpty() && !window.Control(row.parent))
    throw FormError(RowText(row) + ": its container '" + row.parent.toStdString() + "' is not built before it");
  // A Slider row given Range and Caption leaves just Caption here, since Range is among a Slider's
  // uses.
  const FormAttrs unused = row.given & ~FormKindOf(row.kind).uses;
  for (size_t i = 0; i < unused.size(); ++i)
    if (unused.test(i)) throw FormError(RowText(row) + ": a " + FormKindOf(row.kind).name + " has no use for " + FormAttrName(FormAttr(i)));
}

RectControl& BuildRow(Window& window, const FormRow& row) {
  Check(row, window);
  RectControl* parent = row.parent.isEmpty() ? nullptr : window.Control(row.parent);
  const FormKind& kind = FormKindOf(row.kind);
  std::unique_ptr<RectControl> made = kind.make(window, row);
  RectControl& control = *made;
  window.AddControl(std::move(made));
  control.SetParent(parent, row.page);
  // Text settings go to every kind; where the kind has no text attributes, Check has ensured that
  // these are the row's defaults.
  control.SetTextFont(row.font);
  control.SetTextSize(row.size);
  control.SetBold(row.bold);
  control.SetItalic(row.italic);
  control.SetUnderline(row.underline);
  if (row.textColor) control.SetTextColor(*row.textColor);
  // A Line is placed by its two points in apply instead.
  if (row.kind != ControlKind::Line) control.SetBounds(row.left, row.top, row.width, row.height);
  kind.apply(window, control, row);
  control.SetTabStop(row.tabStop);
  control.SetHelpTag(row.helpTag);
  control.SetEnabled(row.enabled);
  control.SetVisible(row.visible);
  if (row.acceptFileDrop) control.AcceptFileDrop(QString());
  return control;
}

}  // namespace

const char* FormBuilder::KindName(ControlKind kind) { return FormKindOf(kind).name; }

FormAttrs FormBuilder::AttributesOf(ControlKind kind) { return FormKindOf(kind).uses; }

void FormBuilder::Build(Window& window, const std::vector<FormRow>& rows) {
  // Rows without a tab stop are skipped: with stops A and C around a plain B, the one pair linked
  // is A to C.
  QWidget* previousStop = nullptr;
  for (const FormRow& row : rows) {
    RectControl& control = BuildRow(window, row);
    if (!row.tabStop) continue;
    if (previousStop) QWidget::setTabOrder(previousStop, control.Widget());
    previousStop = control.Widget();
  }
}
