// The results list window's host: the main window, unless a stand-in is installed.
#include "ui/main/FileSizeWin.h"

#include "ui/main/MainWin.h"

namespace {

// Reaches the main window only while one is open, so no step of the results list ever builds a
// main window of its own (the list may outlive it by a moment while the program quits).
class MainWindowHost : public FileSizeWinHost {
public:
  Window* HostWindow() override { return WindowInstance<MainWinClass>::Existing(); }
  DisclosureTriangle* Opener() override {
    MainWinClass* main = WindowInstance<MainWinClass>::Existing();
    return main ? main->FileSizeOpener : nullptr;
  }
  QString TargetFolder() override {
    MainWinClass* main = WindowInstance<MainWinClass>::Existing();
    return main ? main->DefaultTargetFolder : QString();
  }
  void KeyCommand(const QString& key) override {
    if (MainWinClass* main = WindowInstance<MainWinClass>::Existing()) main->JobKeyCommand(key);
  }
};

FileSizeWinHost* installed = nullptr;

}  // namespace

FileSizeWinHost& FileSizeWinHost::Current() {
  if (installed) return *installed;
  static MainWindowHost mainWindow;
  return mainWindow;
}

FileSizeWinHost* FileSizeWinHost::Install(FileSizeWinHost* host) {
  FileSizeWinHost* previous = installed;
  installed = host;
  return previous;
}
