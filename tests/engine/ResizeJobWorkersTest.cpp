// The job with its images prepared ahead on worker threads: the same files whatever the number of
// workers, and nothing left behind by a stop.
#include "JobFixture.h"

using namespace jobtest;

namespace {

int ThreadsOfThisProcess() {
  return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

QByteArray Contents(const QString& path) { return mainwintest::ReadBytes(path); }

}  // namespace

class ResizeJobWorkersTest : public JobTest {};

TEST_F(ResizeJobWorkersTest, TheSameFilesWithOneWorkerOrFour) {
  QStringList sources;
  for (int i = 0; i < 8; ++i) {
    const QString name = QString("p%1").arg(i);
    const QImage image = testsupport::QuadrantImage(300 + 70 * i, 500 - 30 * i);
    if (i % 3 == 1) {
      testsupport::WritePng(SourcePath(name + ".png"), image);
      sources << SourcePath(name + ".png");
    } else {
      sources << SourceJpeg(name + ".jpg", image.width(), image.height());
    }
  }
  std::vector<QStringList> files;
  std::vector<std::vector<QByteArray>> bytes;
  for (int workers : {1, 4}) {
    CurrentSetting& s = Restart();
    Host().workers = workers;
    s.DefaultTargetFolder = work_.qpath() + QString("/out%1").arg(workers);
    QDir().mkpath(s.DefaultTargetFolder);
    s.ResizeMenuIndex = "6";  // sizes pass on from image to image
    s.LPL = "W";
    s.LPLvalue = 200;
    s.LPP = "X";
    s.RotationVar = 6;
    s.WMtxtStatus = true;
    s.WMtxtText = "Pelbrix";
    s.WMtxtSize = 20;
    ScriptedDialogs dialogs;
    DropAndResize(sources);
    EXPECT_TRUE(dialogs.Log().empty());
    ExpectEndedThroughEndJob();
    const QDir out(s.DefaultTargetFolder);
    files.push_back(out.entryList(QDir::Files | QDir::Hidden, QDir::Name));
    bytes.emplace_back();
    for (const QString& file : files.back()) bytes.back().push_back(Contents(out.filePath(file)));
  }
  ASSERT_EQ(files[0].size(), 8);
  EXPECT_EQ(files[0], files[1]);
  EXPECT_TRUE(bytes[0] == bytes[1]) << "the outputs differ between one worker and four";
}

// Esc and "No" after the first image: the workers end with the job, and only the written file is
// in the target folder, no temporary one.
TEST_F(ResizeJobWorkersTest, AStopLeavesNoWorkerAndNoFileBehind) {
  QStringList sources;
  for (int i = 0; i < 12; ++i)
    sources << SourceJpeg(QString("s%1.jpg").arg(i, 2, 10, QChar('0')), 1200, 900);
  const int threadsBefore = ThreadsOfThisProcess();
  Host().onUpdate = [&](const QString&) { Host().stopRequested = true; };
  ScriptedDialogs dialogs;
  dialogs.Then([&] { EXPECT_GT(ThreadsOfThisProcess(), threadsBefore) << "the workers run"; })
      .Press("No", "Do you want to continue with the Resizing process?");

  DropAndResize(sources);

  EXPECT_EQ(dialogs.Pending(), 0);
  EXPECT_EQ(Rows().size(), 1);
  EXPECT_EQ(TargetFiles(), QStringList({"01.jpg"}));
  EXPECT_EQ(ThreadsOfThisProcess(), threadsBefore);
  ExpectEndedThroughEndJob();
}
