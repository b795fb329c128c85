#include "ui/main/FileSizeDrawer.h"

#include "ui/main/FileSizeWin.h"

namespace FileSizeDrawer {

namespace {
// Hiding needs no window: one that was never made is hidden already.
void HideList() {
  if (FileSizeWinClass* list = WindowInstance<FileSizeWinClass>::Existing()) list->Hide();
}
}  // namespace

void OpenerAction(Window& mainWindow, const DisclosureTriangle& opener) {
  if (opener.Value())
    FileSizeWin().ShowWithin(mainWindow, 1);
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

void MainMoved(Window& mainWindow, const DisclosureTriangle& opener) {
  if (!opener.Value()) return;
  Dock(mainWindow);
  FileSizeWinClass& list = FileSizeWin();
  list.SetFrame(Window::DrawerFrame);
  list.ShowWithin(mainWindow, 1);
  list.ShowModalWithin(mainWindow);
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
