// The program from start to quit: the order of its first steps, the menu bar, the file types,
// quitting with Command-Q, and a start that opens a window of its own beside a socket file it must
// leave alone.
#include "app/App.h"
#include "app/FileTypes.h"
#include "app/PelbrixMenu.h"
#include "app/StartUp.h"
#include "doubles/ScriptedDialogs.h"
#include "platform/process/InstanceChannel.h"
#include "platform/process/LocalSocket.h"
#include "support/EventWait.h"
#include "support/ProgramWatchdog.h"
#include "support/SocketFiles.h"
#include "support/TempDir.h"
#include "ui/main/MainWin.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QScopeGuard>
#include <QTimer>
#include <cerrno>
#include <gtest/gtest.h>
#include <optional>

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

// A start that must leave the socket's file alone says why on standard error, with the system's
// reason where there is one, and opens a window of its own, without a word in that window: its
// listener could not be reached (the system refuses the start the file: EACCES), or whether one
// listens is not known (the start has no descriptor left to look with, EMFILE, or signals
// interrupted every try at connecting, EINTR: a window may be open), or another start, replacing
// it as stale, held the lock all the wait long and no window listens there by then. So does one
// whose every wait for the window to read its paths is interrupted, or every try at sending them
// (interrupted, or finding no room after all, EAGAIN) while the window reads nothing (it is
// stopped): that wait ends within its bound all the same; and one whose wait fails at once (the
// system has no memory for it), which says that it could not read the answer, not that it waited.
// The start claims once, and the file stays for the window that listens there, or soon will.
TEST_F(StartUpTest, AStartThatMustLeaveTheSocketFileAloneSaysWhyAndOpensAWindowOfItsOwn) {
  const auto hook = qScopeGuard([] {
    localsocket::ConnectErrorForTest = nullptr;
    localsocket::ExchangeErrorForTest = nullptr;
    socketfile::AtStep = nullptr;
  });
  // How long the start waits for the window to read its paths: short, so that a row whose every
  // such wait is interrupted ends soon.
  constexpr int kWriteMs = 1000;
  const struct {
    const char* what;
    bool windowListens;  // else the file is stale
    int connectError;    // what every try at connecting meets
    bool lockHeld;       // by another start, all the while
    QString said;
    int exchangeError = 0;  // what every call of the hand-over's exchange of this kind meets
    localsocket::Exchange exchange = localsocket::Exchange::Poll;  // a poll: a wait for the window to read or answer
  } cases[] = {
      {"the window's listener could not be reached", true, EACCES, false,
       "Pelbrix: the window already open could not be reached (Permission denied); this start opens a window of its own.\n"},
      {"a stale file, not looked at for want of a descriptor", false, EMFILE, false,
       "Pelbrix: a window that may be open could not be reached (Too many open files); this start opens a window of its "
       "own.\n"},
      {"another start held the lock all the wait long", false, 0, true,
       "Pelbrix: another start is replacing a stale socket file and did not finish; this start opens a window of its own.\n"},
      {"every try at connecting to the window interrupted", true, EINTR, false,
       "Pelbrix: a window that may be open could not be reached (Interrupted system call); this start opens a window of "
       "its own.\n"},
      {"every wait for the window to read the paths interrupted", true, 0, false,
       "Pelbrix: the window already open did not answer (it read none of the paths for 1 seconds); this start opens a "
       "window of its own.\n",
       EINTR},
      {"every try at sending the paths interrupted", true, 0, false,
       "Pelbrix: the window already open did not answer (it read none of the paths for 1 seconds); this start opens a "
       "window of its own.\n",
       EINTR, localsocket::Exchange::Send},
      {"every try at sending the paths finding no room", true, 0, false,
       "Pelbrix: the window already open did not answer (it read none of the paths for 1 seconds); this start opens a "
       "window of its own.\n",
       EAGAIN, localsocket::Exchange::Send},
      {"a wait for the window to read the paths failing at once (no memory for it)", true, 0, false,
       "Pelbrix: the window already open did not answer (its answer could not be read); this start opens a window of "
       "its own.\n",
       ENOMEM},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir dir;
    const QString name = dir.qpath() + "/socket";
    std::optional<InstanceChannel> window;
    std::optional<testsupport::HeldLock> lock;
    if (c.windowListens) {
      window.emplace(name);
      ASSERT_TRUE(testsupport::Lifted(*window).Listen([](const QStringList&, const InstanceChannel::Caller&) {
        return instancemessage::Answer::Taken();
      }));
    } else {
      testsupport::LeaveStaleSocket(dir.qpath(), "socket");
    }
    if (c.lockHeld) lock.emplace(dir.qpath(), "socket");
    // Each try meets the row's error; those beyond any wait another, which ends it.
    testsupport::EveryTry every(c.connectError ? c.connectError : c.exchangeError);
    if (c.connectError) localsocket::ConnectErrorForTest = [&every] { return every.Next(); };
    if (c.exchangeError)
      localsocket::ExchangeErrorForTest = [&every, &c](localsocket::Exchange call) {
        return call == c.exchange ? every.Next() : 0;
      };
    const ino_t file = testsupport::SocketInode(name);
    ASSERT_NE(file, ino_t(0));
    ScriptedDialogs dialogs;  // none is expected
    bool shown = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      const MainWinClass* main = WindowInstance<MainWinClass>::Existing();
      if (!main || !main->Visible()) return;
      shown = true;
      poll.stop();
      App().Quit();
    });
    poll.start(20);
    int renames = 0;  // one try at the name a claim, at least; none where the hand-over said why
    socketfile::AtStep = [&renames](socketfile::Step step) { renames += step == socketfile::Step::Renaming; };
    const testsupport::ProgramWatchdog watchdog;
    testing::internal::CaptureStderr();
    InstanceChannel start(name);
    start.SetBoundsForTest({.writeMs = kWriteMs});
    EXPECT_EQ(StartPelbrix({}, start), 0);
    socketfile::AtStep = nullptr;
    EXPECT_LE(renames, 1) << "the start claimed the socket again";
    const QString said = QString::fromStdString(testing::internal::GetCapturedStderr());
    EXPECT_TRUE(watchdog.Quiet());
    localsocket::ConnectErrorForTest = nullptr;
    localsocket::ExchangeErrorForTest = nullptr;
    EXPECT_TRUE(every.NotTriedBeyondTheWaits());
    lock.reset();
    // Its own words first, and once (Qt's offscreen platform has its own to say after them).
    EXPECT_TRUE(said.startsWith(c.said)) << said.toStdString();
    EXPECT_EQ(said.count("Pelbrix:"), 1) << said.toStdString();
    EXPECT_TRUE(shown);
    EXPECT_EQ(dialogs.Messages(), QStringList());
    EXPECT_EQ(testsupport::SocketInode(name), file) << "the socket file was removed";
    EXPECT_EQ(testsupport::Entries(dir.qpath()), QStringList({"socket"}));
  }
}
