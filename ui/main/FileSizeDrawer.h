#pragma once
// The main window's side of the results list window: its disclosure triangle shows and hides the
// list below it, and its moves, minimising and restoring take the list along. The main window's
// handlers call these with itself and its triangle:
//   FileSizeOpener_Action -> FileSizeDrawer::OpenerAction(*this, *FileSizeOpener)
//   FileSizeOpener_Close  -> FileSizeDrawer::OpenerClose()
//   Event_Moved           -> FileSizeDrawer::MainMoved(*this, *FileSizeOpener)
//   Event_Minimize        -> FileSizeDrawer::MainMinimized(*FileSizeOpener)
//   Event_Restore         -> FileSizeDrawer::MainRestored(*this, *FileSizeOpener)
#include "platform/gui/Buttons.h"
#include "platform/gui/Window.h"

namespace FileSizeDrawer {

// Where the list docks: the main window's left edge, this far below its top (the main window's
// height in its form), in this size.
inline constexpr int kDockOffset = 220;
inline constexpr int kDockWidth = 578;
inline constexpr int kDockHeight = 100;

// Triangle open: show the list docked below the main window; closed: hide it.
void OpenerAction(Window& mainWindow, const DisclosureTriangle& opener);
// The triangle closes with the main window: the list closes too (when it was ever made).
void OpenerClose();
// While the triangle is open: the list shown, docked (it has moved with the main window already).
void MainMoved(Window& mainWindow, const DisclosureTriangle& opener);
// Hide the list and close the triangle.
void MainMinimized(DisclosureTriangle& opener);
// Dock the list and open the triangle: after a restore the list is always shown.
void MainRestored(Window& mainWindow, DisclosureTriangle& opener);
// Sets the list's place and size from the main window's.
void Dock(Window& mainWindow);

}  // namespace FileSizeDrawer
