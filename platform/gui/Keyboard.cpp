/*
 * Answers modifier queries from the event being delivered, held in two file-wide variables while
 * an EventModifiersScope exists, or else from the keyboard itself.
 */
#include "platform/gui/Keyboard.h"

#include <QGuiApplication>

namespace {

bool inEvent = false;
Qt::KeyboardModifiers eventModifiers;

Qt::KeyboardModifiers Now() {
  return inEvent ? eventModifiers : QGuiApplication::queryKeyboardModifiers();
}

}  // namespace

namespace Keyboard {
bool AsyncControlKey() { return Now() & Qt::ControlModifier; }
bool AsyncShiftKey() { return Now() & Qt::ShiftModifier; }
bool AsyncOptionKey() { return Now() & Qt::AltModifier; }
bool AsyncCommandKey() { return Now() & Qt::ControlModifier; }
bool CommandKey() { return AsyncCommandKey(); }
bool ShiftKey() { return AsyncShiftKey(); }
bool OptionKey() { return AsyncOptionKey(); }
bool ControlKey() { return AsyncControlKey(); }
}  // namespace Keyboard

bool UserCancelled() { return false; }

EventModifiersScope::EventModifiersScope(Qt::KeyboardModifiers modifiers)
    : previous_(eventModifiers), hadPrevious_(inEvent) {
  inEvent = true;
  eventModifiers = modifiers;
}

EventModifiersScope::~EventModifiersScope() {
  // Putting back the saved pair instead of clearing it lets scopes nest: when an inner event ends,
  // the outer one's modifiers count again. Scopes must therefore end in reverse order.
  inEvent = hadPrevious_;
  eventModifiers = previous_;
}
