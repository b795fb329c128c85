#include "platform/gui/DisplayCheck.h"

#include <cstdlib>
#include <xcb/xcb.h>

namespace {

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

constexpr const char* kNeeded = "it needs an X11 or Wayland session, or QT_QPA_PLATFORM (offscreen, for one)";

// A server resetting as another client left closes the connections it took just before; one
// asked again after that waits for the reset to end. An unserved display fails each time at
// once (about 0.1 ms).
constexpr int kAttempts = 3;

xcb_connection_t* OpenDisplay() {
  for (int attempt = 1;; ++attempt) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) == 0) return connection;
    xcb_disconnect(connection);
    if (attempt == kAttempts) return nullptr;
  }
}

}  // namespace

DisplayCheck::DisplayCheck() {
  if (IsSet("QT_QPA_PLATFORM") || IsSet("WAYLAND_DISPLAY")) return;
  if (!IsSet("DISPLAY")) {
    reason_ = std::string("no display to open windows on (neither DISPLAY nor WAYLAND_DISPLAY is set): ") + kNeeded;
    return;
  }
  held_ = OpenDisplay();
  if (!held_) reason_ = std::string("cannot open the X11 display \"") + std::getenv("DISPLAY") + "\" (DISPLAY): " + kNeeded;
}

DisplayCheck::~DisplayCheck() { Release(); }

void DisplayCheck::Release() {
  if (held_) xcb_disconnect(held_);
  held_ = nullptr;
}
