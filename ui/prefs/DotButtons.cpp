/*
 * Grows and restores a dot from its row in the form, not from its current bounds, so repeated
 * calls don't make it drift.
 */
#include "ui/prefs/DotButtons.h"

#include "platform/Exceptions.h"
#include "platform/gui/Control.h"
#include "ui/prefs/form/PrefWinForm.h"

namespace {

QRect FormPlace(const RectControl& dot) {
  const FormRow* row = PrefWinFormRow(dot.Name());
  if (!row) throw NilObjectException("no form row for " + dot.Name().toStdString());
  return QRect(row->left, row->top, row->width, row->height);
}

}  // namespace

// A dot at 100, 50 in the form grows to 17 x 16 at 94, 44.
QRect HoveredDotBounds(const QRect& formPlace) { return QRect(formPlace.left() - 6, formPlace.top() - 6, 17, 16); }

void GrowDot(RectControl& dot) {
  const QRect grown = HoveredDotBounds(FormPlace(dot));
  dot.SetBounds(grown.left(), grown.top(), grown.width(), grown.height());
}

void RestoreDot(RectControl& dot) {
  const QRect place = FormPlace(dot);
  dot.SetBounds(place.left(), place.top(), place.width(), place.height());
}
