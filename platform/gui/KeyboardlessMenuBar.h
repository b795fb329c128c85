#pragma once
// Menu bars that never keep the keyboard, as on the Mac: Esc and every other key typed while no menu
// is open reach the window, whatever menus were opened, moved through and closed before. Menus still
// open with a click or their access key, and keys move through a menu that is open.
class QMenuBar;

// Call once, after the bar's menus are added.
void KeepKeyboardOff(QMenuBar* bar);
