#include "support/EventWait.h"
#include "GuiTestSupport.h"
#include "doubles/ScriptedDialogs.h"
#include "platform/gui/Application.h"
#include "platform/gui/Timer.h"
#include "platform/process/InstanceChannel.h"
#include "support/TempDir.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>
#include <thread>

namespace {

class MainWindow : public guitest::FormWindow {
public:
  MainWindow() : FormWindow({}, true) {}
  static inline std::vector<QString>* log = nullptr;
  void Event_Open() override { log->push_back("window open"); }
  void Event_Close() override {
    log->push_back("window close");
    Application::Instance()->Quit();  // the close step quits, as the main window's does
  }
};

class TestApp : public Application {
public:
  std::vector<QString> log;
  std::function<void()> afterOpen;
  TestApp() { MainWindow::log = &log; }

protected:
  void Event_Open() override { log.push_back("app open"); }
  void OpenDefaultWindow() override {
    WindowInstance<MainWindow>::Get();
    if (afterOpen) afterOpen();
  }
  void Event_OpenDocuments(const QStringList& paths) override { log.push_back("documents " + paths.join(",")); }
  void Event_Close() override { log.push_back("app close"); }
};

}  // namespace

TEST(Application, OpensInOrderDeliversDocumentsAndQuitsOnceFromACloseStep) {
  TestApp app;
  app.afterOpen = [] {
    QTimer::singleShot(20, [] { WindowInstance<MainWindow>::Get().Close(); });
  };
  const int code = app.Run({"/tmp/a.jpg", "/tmp/b"});
  EXPECT_EQ(code, 0);
  EXPECT_EQ(app.log, (std::vector<QString>{"app open", "window open", "documents /tmp/a.jpg,/tmp/b",
                                           "window close", "app close"}));
  guitest::DeleteClosedWindows();
}

// The documents named at start are not delivered; the call that would have taken them in goes
// with the application, and the next turn of the event loop does not run it on an application
// gone (which the sanitizers catch).
TEST(Application, QuitBeforeTheLoopRunsTakesEffectAfterTheStartUpSteps) {
  {
    TestApp app;
    app.afterOpen = [&app] {
      app.Quit(3);
      app.log.push_back("open step goes on");
    };
    EXPECT_EQ(app.Run({"/tmp/a.jpg"}), 3);
    EXPECT_EQ(app.log, (std::vector<QString>{"app open", "window open", "open step goes on", "window close",
                                             "app close"}));
  }
  testsupport::HandleWaitingEvents();
  guitest::DeleteClosedWindows();
}

TEST(Application, QuitClosesEveryWindowAndAQuitMenuRoadRunsTheMainCloseStep) {
  TestApp app;
  app.afterOpen = [&app] {
    auto* other = new guitest::FormWindow({}, true);
    other->Construct();
    other->onClose = [&app] { app.log.push_back("other close"); };
    QTimer::singleShot(10, [&app] { app.Quit(); });
  };
  app.Run({});
  EXPECT_EQ(app.log, (std::vector<QString>{"app open", "window open", "other close", "window close", "app close"}));
  EXPECT_TRUE(Window::OpenWindows().empty());
  guitest::DeleteClosedWindows();
}

// With AutoQuit the loop ends when the last window has closed, not before.
TEST(Application, AutoQuitEndsTheLoopWhenTheLastWindowCloses) {
  class TwoWindowApp : public Application {
  public:
    std::vector<QString> log;

  protected:
    void OpenDefaultWindow() override {
      AutoQuit = true;
      auto* first = new guitest::FormWindow({}, true);
      auto* second = new guitest::FormWindow({}, true);
      first->Construct();
      second->Construct();
      first->onClose = [this] { log.push_back(IsQuitting() ? "first, quitting" : "first"); };
      second->onClose = [this] { log.push_back(IsQuitting() ? "second, quitting" : "second"); };
      QTimer::singleShot(10, [=, this] {
        first->Close();
        log.push_back(IsQuitting() ? "quitting" : "still running");
        QTimer::singleShot(10, [=] { second->Close(); });
      });
    }
    void Event_Close() override { log.push_back("app close"); }
  };
  TwoWindowApp app;
  EXPECT_EQ(app.Run({}), 0);
  EXPECT_EQ(app.log, (std::vector<QString>{"first", "still running", "second", "app close"}));
  guitest::DeleteClosedWindows();
}

TEST(InstanceChannel, ASecondStartHandsItsPathsToTheRunningInstance) {
  testsupport::TempDir dir;
  InstanceChannel server(dir.qpath() + "/socket");
  std::vector<QStringList> received;
  ASSERT_TRUE(testsupport::Lifted(server).Listen([&](const QStringList& paths, const InstanceChannel::Caller&) {
    received.push_back(paths);
    return instancemessage::Answer::Taken();
  }));
  InstanceChannel client(dir.qpath() + "/socket");
  testsupport::Lifted(client);
  // The client blocks while it writes; the server answers from this thread's loop meanwhile, so
  // run the client on a worker.
  bool handed = false;
  std::thread second([&] {
    handed = client.HandToRunningInstance({"/x/one.jpg", "/x/two folder"}).result == InstanceChannel::HandOver::Result::Taken;
  });
  testsupport::WaitUntil([&] { return !received.empty(); }, testsupport::kLiftedBoundMs);
  second.join();
  EXPECT_TRUE(handed);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0], (QStringList{"/x/one.jpg", "/x/two folder"}));
  InstanceChannel nobody(dir.qpath() + "/nobody");
  EXPECT_EQ(nobody.HandToRunningInstance({"/x"}, 200).result, InstanceChannel::HandOver::Result::NoListener);
}

TEST(InstanceChannel, TheSocketNameFollowsThePreferencesFolder) {
  const QString before = InstanceChannel::DefaultName();
  const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", saved + "/other");
  EXPECT_NE(InstanceChannel::DefaultName(), before);
  qputenv("XDG_CONFIG_HOME", saved);
  EXPECT_EQ(InstanceChannel::DefaultName(), before);
}

TEST(Timer, SingleShotFiresOnceAndMultipleRepeats) {
  Timer single;
  Timer repeating;
  int singleRuns = 0;
  int repeats = 0;
  single.Action = [&] { ++singleRuns; };
  repeating.Action = [&] { ++repeats; };
  single.SetPeriod(5);
  single.SetMode(Timer::ModeSingle);
  repeating.SetPeriod(5);
  repeating.SetMode(Timer::ModeMultiple);
  // Until the repeating one has fired three times, by when a single shot that repeats would have
  // fired again: however long a loaded machine takes to let them fire.
  ASSERT_TRUE(testsupport::WaitUntil([&] { return repeats >= 3; }));
  EXPECT_EQ(singleRuns, 1);
  EXPECT_EQ(single.Mode(), Timer::ModeOff);
  repeating.SetMode(Timer::ModeOff);
}
