/*
 * Turns a key event into at most one character from three sources in turn: a fixed code for the
 * named keys, the text the event typed, then the key's own number.
 */
#include "platform/gui/KeyText.h"

#include <QKeyEvent>

QString KeyText(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Left: return QString(QChar(28));
    case Qt::Key_Right: return QString(QChar(29));
    case Qt::Key_Up: return QString(QChar(30));
    case Qt::Key_Down: return QString(QChar(31));
    case Qt::Key_Escape: return QString(QChar(27));
    case Qt::Key_Return: return QString(QChar(13));
    case Qt::Key_Enter: return QString(QChar(3));
    case Qt::Key_Backspace: return QString(QChar(8));
    case Qt::Key_Tab: return QString(QChar(9));
    case Qt::Key_Delete: return QString(QChar(127));
    case Qt::Key_Home: return QString(QChar(1));
    case Qt::Key_End: return QString(QChar(4));
    case Qt::Key_PageUp: return QString(QChar(11));
    case Qt::Key_PageDown: return QString(QChar(12));
    default: break;
  }
  const QString text = event.text();
  // With Ctrl held the text is usually a control character, so it fails this test and the key
  // number decides.
  if (!text.isEmpty() && text[0].isPrint()) return text.left(1);
  const int key = event.key();
  if (key >= Qt::Key_A && key <= Qt::Key_Z) {
    // Qt numbers letter keys by their capitals: Key_Q gives 0x51 - 0x41 + 0x61 = 0x71, "q".
    const QChar letter(key - Qt::Key_A + 'a');
    return QString(event.modifiers() & Qt::ShiftModifier ? letter.toUpper() : letter);
  }
  if (key >= 0x20 && key < 0x7f) return QString(QChar(key));
  return text.left(1);
}
