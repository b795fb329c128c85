#pragma once
// The dot buttons beside the preferences window's sliders: 6 x 6 at their place in the form, and,
// while the pointer rests on one, 17 x 16 with the corner 6 pixels up and left, so that its value
// can be read.
#include <QRect>

class RectControl;

// Where a dot stands while the pointer rests on it, for its place in the form.
QRect HoveredDotBounds(const QRect& formPlace);
// Grows the dot, or gives it back its place in the form (found by the dot's name).
void GrowDot(RectControl& dot);
void RestoreDot(RectControl& dot);
