#include "ui/main/FileSizeDrawer.h"

#include "ui/main/FileSizeWin.h"

namespace FileSizeDrawer {

namespace {
// Hiding needs no window: one that was never made is hidden already.
void HideList() {
  if (FileSizeWinClass* list = WindowInstance<FileSizeWinClass>::Existing()) list->Hide();
}

// Shown below the main window, then docked: the drawer's own placement would centre it under the
// main window, off its left edge.
void ShowDocked(Window& mainWindow) {
  FileSizeWin().ShowWithin(mainWindow, 1);
  Dock(mainWindow);
}

}  // namespace

void OpenerAction(Window& mainWindow, const DisclosureTriangle& opener) {
  if (opener.Value())
    ShowDocked(mainWindow);
  else
    HideList();
}

void OpenerClose() {
  if (FileSizeWinClass* list = WindowInstance<FileSizeWinClass>::Existing()) list->Close();
}

void Dock(Window& mainWindow) {
  FileSizeWinClass& list = FileSizeWin();
  list.SetLeft(mainWindow.Left());
  list.SetTop(mainWindow.Top() + kDockOffset);
  list.SetSize(kDockWidth, kDockHeight);
}

// A drawer moves with its window on its own (Window::ShowWithin); with the triangle open the list
// is docked and shown again all the same, so that one hidden meanwhile comes back.
void MainMoved(Window& mainWindow, const DisclosureTriangle& opener) {
  if (opener.Value()) ShowDocked(mainWindow);
}

void MainMinimized(DisclosureTriangle& opener) {
  HideList();
  if (opener.Value()) opener.SetValue(false);
}

void MainRestored(Window& mainWindow, DisclosureTriangle& opener) {
  Dock(mainWindow);
  if (opener.Value())
    OpenerAction(mainWindow, opener);  // no change of value, so no action: show it here
  else
    opener.SetValue(true);
}

}  // namespace FileSizeDrawer
