// The keys as a person types them, in each window that can have the keyboard focus: a drawer is
// part of its window, so what the main window does with a key the results list does too, and what
// Preferences does the preset drawer does, also right after "Preset Window" gave it the focus.
#include "support/EventWait.h"
#include "ui/main/FileSizeWin.h"
#include "ui/presets/PresetWinFixture.h"

#include <QApplication>
#include <QKeyEvent>

// Qt's own first step for a key from the keyboard (QTest uses it too): the shortcuts (a menu
// item's Ctrl+Q) take it before any widget; true when one did.
bool qt_sendShortcutOverrideEvent(QObject* target, ulong timestamp, int key, Qt::KeyboardModifiers modifiers,
                                  const QString& text, bool autoRepeat, ushort count);

using namespace mainwintest;
using namespace presetwintest;

namespace {

class WindowKeysTest : public PresetWinTest {
protected:
  // A key typed now: offered to the shortcuts, then to the widget with the keyboard focus, from
  // which it goes up to its window as far as no widget takes it.
  static void Type(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    ASSERT_NE(target, nullptr);
    if (qt_sendShortcutOverrideEvent(target, 0, key, modifiers, text, false, 1)) return;
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
  }
};

// Where the keys are typed: opened as a person opens it, then holding the keyboard focus.
struct Place {
  const char* what;
  std::function<Window&()> open;
};

// What a key did: the job asked to stop, which windows are still open, the program quitting.
struct Outcome {
  bool stopRequested;
  bool mainOpen;
  bool prefsOpen;
  bool quitting;
  bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
  return out << "stop " << o.stopRequested << ", main " << o.mainOpen << ", preferences " << o.prefsOpen
             << ", quitting " << o.quitting;
}

}  // namespace

TEST_F(WindowKeysTest, EachWindowAndItsDrawerAnswerTheKeysAlike) {
  const Place mainWindow{"the main window", [this]() -> Window& { return OpenMain(); }};
  const Place resultsList{"the results list", [this]() -> Window& {
                            OpenMain().FileSizeOpener->SetValue(true);
                            FileSizeWin().ZielFileSizeListe->SetFocus();
                            return FileSizeWin();
                          }};
  const Place prefs{"Preferences", [this]() -> Window& {
                      OpenMain().PrefButton->Push();
                      return PrefWin();
                    }};
  const Place drawer{"the preset drawer right after Preset Window",
                     [this]() -> Window& { return OpenDrawer({{"Holiday", {}}}); }};
  const QString esc(QChar(27));
  struct Case {
    const Place& place;
    const char* key;
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    QString text;
    Outcome outcome;
  };
  const Case cases[] = {
      {mainWindow, "Esc", Qt::Key_Escape, Qt::NoModifier, esc, {true, true, false, false}},
      {mainWindow, ".", Qt::Key_Period, Qt::NoModifier, ".", {true, true, false, false}},
      {mainWindow, "Ctrl-W", Qt::Key_W, Qt::ControlModifier, "w", {false, false, false, true}},
      {mainWindow, "Ctrl-Q", Qt::Key_Q, Qt::ControlModifier, "q", {false, true, false, true}},
      {resultsList, "Esc", Qt::Key_Escape, Qt::NoModifier, esc, {true, true, false, false}},
      {resultsList, ".", Qt::Key_Period, Qt::NoModifier, ".", {true, true, false, false}},
      {resultsList, "Ctrl-W", Qt::Key_W, Qt::ControlModifier, "w", {false, false, false, true}},
      {resultsList, "Ctrl-Q", Qt::Key_Q, Qt::ControlModifier, "q", {false, true, false, true}},
      {prefs, "Ctrl-W", Qt::Key_W, Qt::ControlModifier, "w", {false, true, false, false}},
      {prefs, "Ctrl-Q", Qt::Key_Q, Qt::ControlModifier, "q", {false, true, false, true}},
      {drawer, "Ctrl-W", Qt::Key_W, Qt::ControlModifier, "w", {false, true, false, false}},
      {drawer, "Ctrl-Q", Qt::Key_Q, Qt::ControlModifier, "q", {false, true, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " in " + c.place.what);
    Restart();
    Window& window = c.place.open();
    window.SetFocus();
    testsupport::HandleWaitingEvents();
    ASSERT_EQ(QApplication::activeWindow(), window.TopLevel());
    MainWinClass* main = WindowInstance<MainWinClass>::Existing();
    ASSERT_NE(main, nullptr);
    main->ResizeButtonThread.StopResizing = false;

    Type(c.qtKey, c.modifiers, c.text);

    main = WindowInstance<MainWinClass>::Existing();
    const Outcome outcome{main && main->ResizeButtonThread.StopResizing, main != nullptr,
                          WindowInstance<PrefWinClass>::Existing() != nullptr, app_->IsQuitting()};
    EXPECT_EQ(outcome, c.outcome);
    // The preset drawer never outlives Preferences.
    if (!outcome.prefsOpen) {
      EXPECT_EQ(WindowInstance<PresetWinClass>::Existing(), nullptr);
    }
  }
}
