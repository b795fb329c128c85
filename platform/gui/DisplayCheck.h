#pragma once
// Whether the windows have a display to open. Without one Qt prints a page about its platform
// plugins and aborts (SIGABRT, status 134); asked before the application is made, the user reads
// one line saying what the program needs instead.
//
// The X11 display is opened to tell, and held open until Qt has opened its own: an X server with
// no other client (Xvfb, xvfb-run) resets when its last client leaves, and closes the connections
// that came meanwhile, Qt's among them, which Qt answers by aborting.
#include <string>

struct xcb_connection_t;

class DisplayCheck {
public:
  // Looks at the environment, and opens the X11 display when it is the one Qt will open.
  DisplayCheck();
  // Closes the display, when held.
  ~DisplayCheck();
  DisplayCheck(const DisplayCheck&) = delete;
  DisplayCheck& operator=(const DisplayCheck&) = delete;

  // Why no window can open, as one line: neither DISPLAY nor WAYLAND_DISPLAY is set, or only
  // DISPLAY is and that X11 display does not open. Empty otherwise, and whenever QT_QPA_PLATFORM
  // names the platform or WAYLAND_DISPLAY is set: Qt's choice then is not ours to guess.
  const std::string& MissingReason() const { return reason_; }
  // Closes the display held: once Qt holds a connection of its own.
  void Release();

private:
  xcb_connection_t* held_ = nullptr;
  std::string reason_;
};
