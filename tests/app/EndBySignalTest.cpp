// The program ended while a job runs, by a signal (a logout or `kill`, Ctrl-C in its terminal, its
// terminal closed) or by the user's quit: it ends as its Quit command ends it: the job ends at
// once, no output half written, the settings stored by the main window's close step; the status
// says the job ended early, or names the signal. A signal at any step of the end gives its status,
// and names only the items handed over that no job did.
#include "app/App.h"
#include "app/StartUp.h"
#include "QuitRoads.h"
#include "doubles/DesktopRecorder.h"
#include "platform/gui/Dialogs.h"
#include "platform/process/EndSignals.h"
#include "support/Environment.h"
#include "support/ImageFixtures.h"
#include "support/ProgramWatchdog.h"
#include "support/TempDir.h"
#include "ui/main/ExitStatus.h"
#include "ui/main/MainWin.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

namespace {

constexpr int kImages = 12;

// The desktop asked to show each output as it is written: at the first, the test acts.
class ActAtFirstOutput : public RecordingDesktop {
public:
  explicit ActAtFirstOutput(std::function<void()> act) : act_(std::move(act)) {}
  bool UpdateItem(const QString& absolutePath) override {
    if (Targets("update").isEmpty()) act_();
    return RecordingDesktop::UpdateItem(absolutePath);
  }

private:
  std::function<void()> act_;
};

class EndBySignal : public testing::Test {
protected:
  void SetUp() override {
    environment_.Set("XDG_CONFIG_HOME", QFile::encodeName(dir_.qpath() + "/prefs"));
    QDir().mkpath(Target());
    for (int i = 0; i < kImages; ++i) {
      images_ << dir_.qpath() + QStringLiteral("/in/%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
      QDir().mkpath(dir_.qpath() + "/in");
      testsupport::WriteJpeg(images_.back(), testsupport::QuadrantImage(800, 600));
    }
  }
  QString Target() const { return dir_.qpath() + "/out"; }
  QString Prefs(const QString& name) const { return dir_.qpath() + "/prefs/" + name; }

  // Runs the program on the images, writing unasked into the target folder and quitting after
  // the job (unless `more`, run once the window is open, says otherwise); a watchdog ends a program
  // that does not end by itself, and says so.
  int Run(const QStringList& images, const std::function<void(MainWinClass&)>& more = {}) {
    QTimer::singleShot(0, [this, more] {
      MainWinClass& window = MainWin();
      window.UseTarget = true;
      window.DefaultTargetFolder = Target();
      window.QuitAfterJob = true;
      if (more) more(window);
    });
    const testsupport::ProgramWatchdog watchdog;
    const int status = RunPelbrix(images);
    EXPECT_TRUE(watchdog.Quiet());
    return status;
  }

  void EmptyTarget() const {
    QDir(Target()).removeRecursively();
    QDir().mkpath(Target());
  }
  // The outputs of a job that ended early: fewer than its images, in order, each whole.
  QStringList WholeOutputsOfAJobEndedEarly() const {
    const QStringList written = QDir(Target()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    EXPECT_FALSE(written.isEmpty());
    EXPECT_LT(written.size(), kImages);
    for (int i = 0; i < written.size(); ++i) {
      EXPECT_EQ(written[i], QStringLiteral("%1.jpg").arg(i + 1, 2, 10, QLatin1Char('0')));
      EXPECT_EQ(QImage(Target() + "/" + written[i]).size(), QSize(640, 480)) << written[i].toStdString();
    }
    return written;
  }
  // The close step stored the number the next job goes on from, after the `written` outputs.
  bool NextNumberStored(const QStringList& written) const {
    return Read(Prefs("com.Pelbrix.Presets/Default Set.plist"))
        .contains(QStringLiteral("<key>NameLastIndexValue</key><string>%1</string>").arg(written.size() + 1).toUtf8());
  }

  QByteArray Read(const QString& path) const {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }
  // The close step stores the chosen preset's name in the status file; the first run's file has none.
  bool StatusStoredByTheCloseStep() const {
    return Read(Prefs("com.Pelbrix.plist")).contains("<key>PresetName</key><string>Default Set</string>");
  }

  testsupport::TempDir dir_;
  testsupport::Environment environment_;
  QStringList images_;
};

}  // namespace

TEST_F(EndBySignal, DuringAJobTheProgramEndsAsItsQuitDoesWithTheSignalsStatus) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    EmptyTarget();
    ActAtFirstOutput desktop([signal] { ::raise(signal); });
    EXPECT_EQ(Run(images_), EndSignals::ExitStatus(signal));

    const QStringList written = WholeOutputsOfAJobEndedEarly();
    // The close step stored the place and the number the next job goes on from.
    EXPECT_TRUE(StatusStoredByTheCloseStep());
    EXPECT_TRUE(NextNumberStored(written));
  }
}

// Started with SIGHUP ignored (nohup) or SIGINT ignored (a shell's background job), the program
// leaves it so: that signal, come while the job runs, changes nothing, and the job does every
// image before the program quits after it with status 0. A process of its own for each, started
// afresh: the signals' handling is the whole process's.
TEST_F(EndBySignal, ASignalIgnoredAtTheStartLetsTheJobFinish) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const int signal : {SIGHUP, SIGINT}) {
    SCOPED_TRACE(signal);
    EXPECT_EXIT(
        {
          std::signal(signal, SIG_IGN);
          ActAtFirstOutput desktop([signal] { ::raise(signal); });
          const int status = Run(images_);
          const qsizetype written = QDir(Target()).entryList(QDir::Files).size();
          ::_exit(status == 0 && written == kImages ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
  }
}

// The user quits while the job runs, by each road out: the job ends at once as for a signal, and
// the status is that of a job ended early (1), never that of one that did every image.
TEST_F(EndBySignal, QuittingByHandDuringAJobEndsWithTheStatusOfAJobEndedEarly) {
  for (const testsupport::QuitRoad& road : testsupport::QuitRoads()) {
    SCOPED_TRACE(road.what);
    EmptyTarget();
    // From the event loop, as a person's quit comes: the job waits at a yield meanwhile.
    ActAtFirstOutput desktop([&road] { QTimer::singleShot(0, road.take); });
    EXPECT_EQ(Run(images_, [](MainWinClass& window) { window.QuitAfterJob = false; }), kJobEndedEarly);

    const QStringList written = WholeOutputsOfAJobEndedEarly();
    EXPECT_TRUE(StatusStoredByTheCloseStep());
    EXPECT_TRUE(NextNumberStored(written));
  }
}

// A signal while the job asks a question (here whether to replace a file, in Qt's own message
// box): the box closes unanswered, the file stays as it was and nothing is written.
TEST_F(EndBySignal, WhileTheJobAsksTheQuestionClosesUnansweredAndNothingIsWritten) {
  const QString taken = Target() + "/01.jpg";
  testsupport::WriteBytes(taken, "the user's own");
  Dialogs* scripted = Dialogs::Install(nullptr);  // Qt's dialogs: a real modal loop on the job's stack
  QTimer watch;
  bool raised = false;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (raised || !QApplication::activeModalWidget()) return;
    raised = true;
    ::raise(SIGTERM);
  });
  watch.start(20);
  const int status = Run(images_);
  Dialogs::Install(scripted);
  EXPECT_TRUE(raised);
  EXPECT_EQ(status, EndSignals::ExitStatus(SIGTERM));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(Read(taken), "the user's own");
  EXPECT_EQ(QDir(Target()).entryList(QDir::Files | QDir::Hidden), QStringList{"01.jpg"});
  EXPECT_TRUE(StatusStoredByTheCloseStep());
}

// A signal at any step of the program's end, even after its event loop and the signals' watch
// have gone, ends it with the signal's status: never killed by the signal, never the status of
// the quit under way. Each run is a process of its own, started afresh (a fork would inherit Qt's
// drawing threads only in name), as the signal may end it at once.
TEST_F(EndBySignal, AtEveryStepOfTheEndTheSignalGivesItsStatus) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* step;
    std::optional<EndStep> at;  // none: as the quit begins, in the event loop
    int signal;
  };
  const Case cases[] = {
      {"as the quit begins", std::nullopt, SIGTERM},
      {"the event loop has ended", EndStep::LoopEnded, SIGINT},
      {"the watch has stopped", EndStep::WatchStopped, SIGHUP},
      {"the application object is gone", EndStep::ApplicationGone, SIGTERM},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    EXPECT_EXIT(
        {
          AtEndStep = [&c](EndStep step) {
            if (step == c.at) ::raise(c.signal);
          };
          QTimer::singleShot(0, [&c] {
            App().Quit();
            if (!c.at) ::raise(c.signal);
          });
          ::_exit(RunPelbrix({}));
        },
        testing::ExitedWithCode(EndSignals::ExitStatus(c.signal)), "");
  }
}

// A folder handed over by a later start while the window opens: its scan is under way when the
// start timer fires, so the job the timer starts once the scan is done has its images. A signal
// after that job names nothing as undone.
TEST_F(EndBySignal, AFolderTheStartTimersJobDidIsNotNamedAsUndone) {
  const QString folder = dir_.qpath() + "/in";
  bool timerFiredDuringTheScan = false;
  testing::internal::CaptureStderr();
  const int status = Run({}, [&](MainWinClass& window) {
    window.QuitAfterJob = false;
    // The start timer is the test's: it fires at the scan's first yield.
    window.Timer1.SetMode(Timer::ModeOff);
    window.JobIntake().SetYieldIntervalMs(0);
    QTimer::singleShot(0, [&window, &timerFiredDuringTheScan] {
      timerFiredDuringTheScan = window.JobIntake().Busy();
      window.Timer1_Action();
    });
    window.ResizeButtonThread.Finished = [finished = window.ResizeButtonThread.Finished] {
      finished();
      ::raise(SIGTERM);
    };
    dynamic_cast<AppClass&>(App()).Event_OpenHandedDocuments({folder}, {}, {}).takeIn();
  });
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(timerFiredDuringTheScan);
  EXPECT_EQ(status, EndSignals::ExitStatus(SIGTERM));
  EXPECT_EQ(QDir(Target()).entryList(QDir::Files).size(), kImages);
  EXPECT_EQ(said.find("before a job had done"), std::string::npos) << said;
}
