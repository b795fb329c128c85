// The program from start to quit: the order of its first steps, the menu bar, the file types,
// and quitting with Command-Q.
#include "app/App.h"
#include "app/FileTypes.h"
#include "app/PelbrixMenu.h"
#include "app/StartUp.h"
#include "support/ProgramWatchdog.h"
#include "support/TempDir.h"
#include "ui/main/MainWin.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A preferences folder of the test's own.
class StartUpTest : public ::testing::Test {
protected:
  void SetUp() override {
    saved_ = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", prefs_.qpath().toUtf8());
  }
  void TearDown() override { qputenv("XDG_CONFIG_HOME", saved_); }
  QString Prefs(const QString& name) const { return prefs_.qpath() + "/" + name; }

  testsupport::TempDir prefs_;
  QByteArray saved_;
};

// The action of a menu item in a window's Qt menu bar.
QAction* ActionOf(Window& window, const QString& caption) {
  for (QAction* action : window.TopLevel()->findChild<QMenuBar*>()->findChildren<QAction*>())
    if (action->text() == caption) return action;
  return nullptr;
}

}  // namespace

TEST(MenuBar, FileAndEditMenusInTheirOrderWithTheirKeys) {
  struct Row {
    const char* name;
    const char* caption;
    const char* key;
    bool autoEnable;
  };
  const Row file[] = {{"AboutPelbrixMenu", "About Pelbrix ...", "Cmd+I", true},
                      {"Sep", "-", "", false},
                      {"PreferencesMenu", "Preferences ...", "Cmd+,", true},
                      {"ResizeMenu", "Resize", "Cmd+R", true},
                      {"FileQuit", "&Quit", "Cmd+Q", true}};
  const Row edit[] = {{"EditCut", "&Cut", "Cmd+X", true},
                      {"EditCopy", "&Copy", "Cmd+C", true},
                      {"EditPaste", "&Paste", "Cmd+V", true},
                      {"EditClear", "&Clear", "", false}};
  MenuBar& bar = Menu();
  ASSERT_EQ(bar.Count(), 2);
  EXPECT_EQ(bar.Item(0)->Name(), "FileMenu");
  EXPECT_EQ(bar.Item(0)->Text(), "&File");
  EXPECT_EQ(bar.Item(1)->Name(), "EditMenu");
  EXPECT_EQ(bar.Item(1)->Text(), "Edit");
  const auto check = [](MenuItem* menu, const auto& rows) {
    ASSERT_EQ(menu->Count(), int(std::size(rows)));
    for (int i = 0; i < menu->Count(); ++i) {
      EXPECT_EQ(menu->Item(i)->Name(), rows[i].name);
      EXPECT_EQ(menu->Item(i)->Text(), rows[i].caption);
      EXPECT_EQ(menu->Item(i)->KeyboardShortcut(), rows[i].key);
      EXPECT_EQ(menu->Item(i)->AutoEnable(), rows[i].autoEnable);
    }
  };
  check(bar.Item(0), file);
  check(bar.Item(1), edit);
  EXPECT_EQ(&Menu(), &bar);  // one bar for the program's life
  EXPECT_EQ(bar.Find("FileQuit")->ItemRole(), MenuItem::Role::Quit);
  EXPECT_EQ(bar.Find("PreferencesMenu")->ItemRole(), MenuItem::Role::Preferences);
}

TEST(FileTypes, TheFiveTypesInOrder) {
  FileTypes::_Initialize();
  EXPECT_EQ(FileTypes::pImageJpeg->Name, "image/jpeg");
  EXPECT_EQ(FileTypes::pImageJpeg->Extensions, ".JPG;.jpg;.jfif;.jpe;.jpeg");
  EXPECT_EQ(FileTypes::pImageTiff->Extensions, ".jfx;.tif;.tiff;.TIF");
  EXPECT_EQ(FileTypes::pSpecialFolder->MacType, "fold");
  EXPECT_EQ(FileTypes::pSpecialFolder->MacCreator, "MACS");
  EXPECT_EQ(FileTypes::pImagePng->MacType, "PNGf");
  EXPECT_EQ(FileTypes::pImagePsd->Extensions, ".psd;.PSD");
  FileTypes::_Release();
  EXPECT_EQ(FileTypes::pImagePsd, nullptr);
}

TEST_F(StartUpTest, CommandQQuitsThroughTheMainWindowsCloseStep) {
  bool shown = false;
  QTimer::singleShot(200, [&] {
    MainWinClass* main = WindowInstance<MainWinClass>::Existing();
    ASSERT_NE(main, nullptr);
    shown = main->Visible();
    main->SetPlace(130, 250);
    QAction* quit = ActionOf(*main, "&Quit");
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->shortcut(), QKeySequence("Ctrl+Q"));
    quit->trigger();
  });
  // A watchdog, so a program that does not quit fails instead of hanging.
  const testsupport::ProgramWatchdog watchdog;
  EXPECT_EQ(RunPelbrix({}), 0);
  EXPECT_TRUE(watchdog.Quiet());
  EXPECT_TRUE(shown);
  EXPECT_EQ(WindowInstance<MainWinClass>::Existing(), nullptr);
  QFile status(Prefs("com.Pelbrix.plist"));
  ASSERT_TRUE(status.open(QIODevice::ReadOnly));
  const QByteArray text = status.readAll();
  EXPECT_TRUE(text.contains("<key>WinPosLeft</key><string>130</string>")) << text.toStdString();
  EXPECT_TRUE(text.contains("<key>WinPosTop</key><string>250</string>")) << text.toStdString();
  EXPECT_TRUE(QFileInfo(Prefs("com.Pelbrix.Presets/Default Set.plist")).isFile());
}
