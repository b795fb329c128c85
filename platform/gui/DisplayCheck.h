#pragma once
// Whether the windows have a display to open. Without one Qt prints a page about its platform
// plugins and aborts (SIGABRT, status 134); asked before the application is made, the user reads
// one line saying what the program needs instead.
#include <string>

// Why no window can open, as one line: neither DISPLAY nor WAYLAND_DISPLAY is set, or only DISPLAY
// is and that X11 display does not open. Empty otherwise, and whenever QT_QPA_PLATFORM names the
// platform or WAYLAND_DISPLAY is set: Qt's choice then is not ours to guess.
std::string MissingDisplayReason();
