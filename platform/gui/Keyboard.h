#pragma once
// The keyboard's modifier state. During a key or mouse event the event's own modifiers count (so
// what a handler reads matches the key it received); otherwise the state right now. Command is Ctrl.
#include <Qt>

namespace Keyboard {
bool AsyncControlKey();
bool AsyncShiftKey();
bool AsyncOptionKey();  // Alt
bool AsyncCommandKey();  // Ctrl
bool CommandKey();
bool ShiftKey();
bool OptionKey();
bool ControlKey();
}  // namespace Keyboard

// Whether the user has asked to cancel through the system; this desktop has no such request.
bool UserCancelled();

// Sets the modifiers that count as held while one event is delivered.
class EventModifiersScope {
public:
  explicit EventModifiersScope(Qt::KeyboardModifiers modifiers);
  ~EventModifiersScope();
  EventModifiersScope(const EventModifiersScope&) = delete;
  EventModifiersScope& operator=(const EventModifiersScope&) = delete;

private:
  Qt::KeyboardModifiers previous_;
  bool hadPrevious_;
};
