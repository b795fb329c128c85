#pragma once
// The main window as the program opens it, in a preferences folder of the test's own: an
// application object, its open step (first-run files), then the window through its accessor.
#include "app/App.h"
#include "app/PelbrixMenu.h"
#include "doubles/ScriptedDialogs.h"
#include "settings/PresetKeys.h"
#include "settings/PresetTestFiles.h"
#include "settings/SettingsFiles.h"
#include "support/EventWait.h"
#include "support/TempDir.h"
#include "ui/main/MainWin.h"

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QScreen>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace mainwintest {

using presettest::Pairs;
using presettest::PlistBytes;

// The 61 keys with their factory texts, some replaced.
inline Pairs PresetPairs(const Pairs& changes = {}) {
  Pairs pairs = presettest::FactoryPairs();
  for (const auto& [key, value] : changes) pairs = presettest::With(pairs, key, value);
  return pairs;
}

inline void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  file.write(bytes);
}

inline QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

inline int ScreenWidth() { return QGuiApplication::primaryScreen()->geometry().width(); }
inline int CentredLeft() { return (ScreenWidth() - 600) / 2; }

using testsupport::WaitFor;
using testsupport::WaitUntil;

// Sends one key to a window as a key press from the keyboard would arrive.
inline void SendKey(Window& window, int qtKey, Qt::KeyboardModifiers modifiers, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, text);
  QApplication::sendEvent(window.TopLevel(), &press);
}

// Types one key as the window system hands it over: to the menu that is open, else to the widget
// with the keyboard focus (which may keep it), else to the window.
inline void TypeKey(Window& window, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
  QTest::keyClick(window.TopLevel()->windowHandle(), key, modifiers);
}

// Clicks the window's content at `at` (content coordinates) as a person does.
inline void ClickContent(Window& window, QPoint at) {
  QTest::mouseClick(window.TopLevel()->windowHandle(), Qt::LeftButton, {},
                    window.Content()->mapTo(window.TopLevel(), at));
}

// Where the title of a menu in the window's menu bar is, in the window's coordinates.
inline void MenuTitleAt(Window& window, const QString& title, QPoint& at) {
  auto* bar = window.TopLevel()->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  for (QAction* action : bar->actions())
    if (action->text() == title) {
      at = bar->mapTo(window.TopLevel(), bar->actionGeometry(action).center());
      return;
    }
  FAIL() << "no menu " << title.toStdString();
}

// The title of the menu that is open, or nothing.
inline QString OpenMenuTitle() {
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  return menu ? menu->title() : QString();
}

// Clicks the title of a menu in the window's menu bar, which opens it.
inline void ClickMenuTitle(Window& window, const QString& title) {
  QPoint at;
  ASSERT_NO_FATAL_FAILURE(MenuTitleAt(window, title, at));
  QTest::mouseClick(window.TopLevel()->windowHandle(), Qt::LeftButton, {}, at);
  ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "the menu did not open";
}

// Moves the pointer over the title of a menu, as a person moves from one open menu to the next.
inline void PointAtMenuTitle(Window& window, const QString& title) {
  QPoint at;
  ASSERT_NO_FATAL_FAILURE(MenuTitleAt(window, title, at));
  QTest::mouseMove(window.TopLevel()->windowHandle(), at);
}

inline void DeleteClosedWindows() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// The main window built but not yet opened.
class BuiltMainWin : public MainWinClass {
public:
  void Event_Open() override {}
};

class MainWinTest : public ::testing::Test {
protected:
  void SetUp() override {
    savedConfig_ = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", prefs_.qpath().toUtf8());
    app_ = std::make_unique<AppClass>();
    app_->SetMenuBar(&Menu());
  }

  void TearDown() override {
    CloseAll();
    app_.reset();
    qputenv("XDG_CONFIG_HOME", savedConfig_);
  }

  // The program's start: the application's open step, then the main window.
  MainWinClass& OpenMain() {
    app_->Event_Open();
    app_->OpenDefaultWindow();
    MainWinClass* window = WindowInstance<MainWinClass>::Existing();
    EXPECT_NE(window, nullptr);
    return *window;
  }

  void CloseAll() {
    std::vector<Window*> open = Window::OpenWindows();
    for (auto it = open.rbegin(); it != open.rend(); ++it)
      if (!(*it)->IsClosed()) (*it)->Close();
    DeleteClosedWindows();
  }

  // Closes the main window as the user would and forgets the application object: the next
  // OpenMain is the program's next run.
  void Restart() {
    CloseAll();
    app_ = std::make_unique<AppClass>();
    app_->SetMenuBar(&Menu());
  }

  QString Prefs(const QString& name = QString()) const {
    return name.isEmpty() ? prefs_.qpath() : prefs_.qpath() + "/" + name;
  }
  QString PresetPath(const QString& preset) const {
    return Prefs("com.Pelbrix.Presets/" + preset + ".plist");
  }
  QString StatusPath() const { return Prefs("com.Pelbrix.plist"); }

  // Writes a preset or status file by hand.
  void WritePreset(const QString& preset, const Pairs& pairs) { WriteBytes(PresetPath(preset), PlistBytes(pairs)); }
  void WriteStatus(const QString& row, const QString& left, const QString& top) {
    WriteBytes(StatusPath(), PlistBytes({{"PresetStatus", row}, {"WinPosLeft", left}, {"WinPosTop", top}}));
  }
  // The preset folder with the Default Set, as a first run leaves it, before the window opens.
  void MakeFirstRunFiles() { app_->Event_Open(); }

  testsupport::TempDir prefs_;
  QByteArray savedConfig_;
  std::unique_ptr<AppClass> app_;
};

}  // namespace mainwintest
