#include "platform/gui/DisplayCheck.h"

#include <cstdlib>
#include <xcb/xcb.h>

namespace {

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

constexpr const char* kNeeded = "it needs an X11 or Wayland session, or QT_QPA_PLATFORM (offscreen, for one)";

}  // namespace

std::string MissingDisplayReason() {
  if (IsSet("QT_QPA_PLATFORM") || IsSet("WAYLAND_DISPLAY")) return {};
  if (!IsSet("DISPLAY"))
    return std::string("no display to open windows on (neither DISPLAY nor WAYLAND_DISPLAY is set): ") + kNeeded;
  // Opening the display once costs about a millisecond; Qt opens its own right after.
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool opened = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  if (opened) return {};
  return std::string("cannot open the X11 display \"") + std::getenv("DISPLAY") + "\" (DISPLAY): " + kNeeded;
}
