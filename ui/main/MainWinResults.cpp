// The main window's side of the results list, the About window and the desktop's update request.
#include "ui/main/MainWin.h"

#include "ui/main/AboutPelbrix.h"
#include "ui/main/FileSizeDrawer.h"
#include "ui/main/FinderRequests.h"

void MainWinClass::UpdateFolder(const FolderItem& file) { FinderUpdateRequest(file); }

void MainWinClass::FileSizeOpener_Action() { FileSizeDrawer::OpenerAction(*this, *FileSizeOpener); }

void MainWinClass::FileSizeOpener_Close() { FileSizeDrawer::OpenerClose(); }

void MainWinClass::Event_Moved() { FileSizeDrawer::MainMoved(*this, *FileSizeOpener); }

void MainWinClass::Event_Minimize() { FileSizeDrawer::MainMinimized(*FileSizeOpener); }

void MainWinClass::Event_Restore() { FileSizeDrawer::MainRestored(*this, *FileSizeOpener); }

bool MainWinClass::_AboutPelbrixMenu_Action() {
  AboutPelbrix().Show();
  return true;  // handled: the menu asks no other window
}
