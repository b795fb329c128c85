#pragma once
// The main window with a preset that writes into a target folder of the test's own, and small
// images to drop on it: for the tests that start jobs from the window.
#include "engine/ResizeJob.h"
#include "platform/gui/Thread.h"
#include "support/ImageFixtures.h"
#include "ui/main/MainWinFixture.h"

#include <QDir>
#include <utility>

namespace mainwintest {

inline const QString kStopQuestion = "Do you want to continue with the Resizing process?";

// Holds the job once its first image is done (the job's seam for tests), the window's event loop
// running, until released: the test acts during the job however fast or slow the machine is.
class FirstImageHold {
public:
  FirstImageHold() {
    engine::AtImageDone = [this] {
      if (std::exchange(reached_, true)) return;
      Thread::Await([this] { return released_; });
    };
  }
  ~FirstImageHold() { engine::AtImageDone = nullptr; }
  FirstImageHold(const FirstImageHold&) = delete;
  FirstImageHold& operator=(const FirstImageHold&) = delete;

  bool Reached() const { return reached_; }
  void Release(Thread& job) {
    released_ = true;
    job.Wake();
  }

private:
  bool reached_ = false;
  bool released_ = false;
};

class MainWinJobFixture : public MainWinTest {
protected:
  void SetUp() override {
    MainWinTest::SetUp();
    QDir().mkpath(Source());
    QDir().mkpath(Target());
  }

  QString Source(const QString& name = QString()) const { return prefs_.qpath() + "/in/" + name; }
  QString Target() const { return prefs_.qpath() + "/out/"; }
  int Written() const { return QDir(Target()).entryList(QDir::Files).size(); }

  // n small JPEG files in the source folder; their paths.
  QStringList MakeImages(int n, const QString& stem = "img") {
    QStringList paths;
    for (int i = 0; i < n; ++i) {
      const QString path = Source(QString("%1%2.jpg").arg(stem).arg(i, 2, 10, QChar('0')));
      testsupport::WriteJpeg(path, testsupport::QuadrantImage(64, 48));
      paths << path;
    }
    return paths;
  }

  // The main window with a preset "Job" chosen that writes into the target folder unasked.
  MainWinClass& OpenWithJobPreset(const Pairs& more = {}) {
    MakeFirstRunFiles();
    Pairs values{{"UseTarget", "True"}, {"DefaultTargetFolder", Target()}, {"RenameMenuIDX", "1"},
                 {"NameSuffix", "_s"}};
    values.insert(values.end(), more.begin(), more.end());
    WritePreset("Job", PresetPairs(values));
    MainWinClass& window = OpenMain();
    window.PresetMenu->SetListIndex(1);
    EXPECT_EQ(window.PresetMenu->Text(), "Job");
    return window;
  }

  testing::AssertionResult JobOver(MainWinClass& window) { return WaitUntil([&] { return !window.JobRunning(); }); }
};

}  // namespace mainwintest
