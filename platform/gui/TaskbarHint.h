#pragma once
// A window that is part of another (a drawer) is no entry of its own in the desktop's task bar,
// pager or window switcher. On X11 that is the window's state _NET_WM_STATE_SKIP_TASKBAR and
// _NET_WM_STATE_SKIP_PAGER: Qt has no flag for it, but keeps the states it finds on a window when
// it shows it. Elsewhere (offscreen, Wayland) nothing is done.
class QWidget;

// Asks for the two states; run before each show of the top-level `window` (a window manager drops
// the states of a hidden window).
void KeepOffTaskbar(QWidget& window);
