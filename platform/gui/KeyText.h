#pragma once
// The one-character text a key handler receives, as the framework gave it: the typed character;
// with Ctrl (Command) held, the plain key ("q", not a control code); the arrow keys as Chr(28) to
// Chr(31) (left, right, up, down), Esc Chr(27), Return Chr(13), Enter Chr(3), Backspace Chr(8),
// Tab Chr(9), Delete Chr(127), Home Chr(1), End Chr(4), Page Up Chr(11), Page Down Chr(12). Empty
// for a key that types nothing (a lone modifier).
#include <QString>

class QKeyEvent;

QString KeyText(const QKeyEvent& event);
