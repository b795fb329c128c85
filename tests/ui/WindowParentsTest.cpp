// Every dialog and drawer of the program is made with the window it belongs to, as that window's
// transient: the window manager keeps it above that window and minimises and restores it with it.
#include "ui/main/AboutPelbrix.h"
#include "ui/main/FileSizeWin.h"
#include "ui/presets/PresetWinFixture.h"

#include <QWindow>

using namespace mainwintest;
using namespace presetwintest;

namespace {

class WindowParentsTest : public PresetWinTest {};

QWindow* Handle(const Window* window) { return window ? window->TopLevel()->windowHandle() : nullptr; }

}  // namespace

TEST_F(WindowParentsTest, EachDialogAndDrawerIsItsWindowsTransient) {
  PresetWinClass& drawer = OpenDrawer({{"Holiday", {}}});
  MainWinClass& main = Main();
  PrefWinClass& prefs = *OpenPrefs();
  main.FileSizeOpener->SetValue(true);
  struct Case {
    const char* what;
    std::function<Window*()> open;
    const Window* parent;
  };
  const Case cases[] = {
      {"the preferences window", [&] { return static_cast<Window*>(&prefs); }, &main},
      {"the preset drawer", [&] { return static_cast<Window*>(&drawer); }, &prefs},
      {"the results list", [&] { return static_cast<Window*>(&FileSizeWin()); }, &main},
      {"the add dialog",
       [&]() -> Window* {
         drawer.ButtSave->Push();
         return WindowInstance<AddWinClass>::Existing();
       },
       &prefs},
      {"the rename dialog",
       [&]() -> Window* {
         List().SetListIndex(0);
         drawer.ButtRename->Push();
         return WindowInstance<RenameWinClass>::Existing();
       },
       &prefs},
      {"the About window", [&] { return static_cast<Window*>(&AboutPelbrix()); }, &main},
  };
  for (const Case& c : cases) {
    Window* window = c.open();
    ASSERT_NE(window, nullptr) << c.what;
    ASSERT_NE(Handle(window), nullptr) << c.what;
    EXPECT_EQ(Handle(window)->transientParent(), Handle(c.parent)) << c.what;
    EXPECT_EQ(window->ParentWindow(), c.parent) << c.what;
    if (window != &prefs && window != &drawer && window != &FileSizeWin()) window->Close();
  }
}
