#include "app/PelbrixMenu.h"

#include <memory>

const std::vector<MenuRow>& PelbrixMenuRows() {
  using Role = MenuItem::Role;
  static const std::vector<MenuRow> rows = {
      {"", "FileMenu", "&File", "", false},
      {"FileMenu", "AboutPelbrixMenu", "About Pelbrix ...", "Cmd+I", true, Role::About},
      {"FileMenu", "Sep", "-", "", false, Role::About},
      {"FileMenu", "PreferencesMenu", "Preferences ...", "Cmd+,", true, Role::Preferences},
      {"FileMenu", "ResizeMenu", "Resize", "Cmd+R", true},
      {"FileMenu", "FileQuit", "&Quit", "Cmd+Q", true, Role::Quit},
      {"", "EditMenu", "Edit", "", false},
      {"EditMenu", "EditCut", "&Cut", "Cmd+X", true, Role::Cut},
      {"EditMenu", "EditCopy", "&Copy", "Cmd+C", true, Role::Copy},
      {"EditMenu", "EditPaste", "&Paste", "Cmd+V", true, Role::Paste},
      {"EditMenu", "EditClear", "&Clear", "", false, Role::Clear},
  };
  return rows;
}

MenuBar& Menu() {
  // Never released before exit: windows keep pointers to it until their widgets are gone.
  static MenuBar* const bar = [] {
    MenuBar* built = BuildMenuBar(PelbrixMenuRows()).release();
    // Clear is not enabled by the menu update, only by a selection in the focused field: it
    // starts unavailable.
    built->Find("EditClear")->SetEnabled(false);
    return built;
  }();
  return *bar;
}
