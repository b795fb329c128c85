#pragma once
// The one boundary between Qt's event delivery and our handlers: whatever a handler throws is
// caught here, reported to the user (through Dialogs) and dropped, so the program goes on and no
// exception ever unwinds through Qt.
#include <QString>
#include <exception>
#include <type_traits>

// The message shown for an exception that no handler caught: names its class and its text.
QString UnhandledExceptionMessage(std::exception_ptr error);

// Reports an exception that escaped every handler. Never throws.
void ReportUnhandledException(std::exception_ptr error) noexcept;

// For exceptions caught where no dialog may open (painting): reports at the next turn of the loop.
void ReportUnhandledExceptionLater(std::exception_ptr error) noexcept;

// Runs a paint handler inside the boundary; a failure is reported after the painting.
template <class F>
auto DeliverPaintEvent(F&& handler) noexcept -> decltype(handler()) {
  using Result = decltype(handler());
  try {
    return handler();
  } catch (...) {
    ReportUnhandledExceptionLater(std::current_exception());
    if constexpr (!std::is_void_v<Result>) return Result();
  }
}

// Runs one event handler inside the boundary. Returns the handler's result, or a value-initialised
// result (false for a Boolean answer) when it threw.
template <class F>
auto DeliverEvent(F&& handler) noexcept -> decltype(handler()) {
  using Result = decltype(handler());
  try {
    return handler();
  } catch (...) {
    ReportUnhandledException(std::current_exception());
    if constexpr (!std::is_void_v<Result>) return Result();
  }
}
