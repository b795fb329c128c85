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

// Every kind of source: JPEGs plain and turned by each EXIF orientation at odd sizes, PNG opaque,
// transparent and 16-bit, TIFF.
TEST_F(ResizeJobWorkersTest, TheSameFilesWithOneWorkerOrFour) {
  QStringList sources;
  for (int i = 0; i < 14; ++i) {
    const QString name = QString("p%1").arg(i, 2, 10, QChar('0'));
    const QImage image = testsupport::QuadrantImage(301 + 70 * i, 701 - 30 * i);
    const QString png = SourcePath(name + ".png"), jpeg = SourcePath(name + ".jpg");
    switch (i % 7) {
      case 1: testsupport::WritePng(png, image); sources << png; break;
      case 2:
        testsupport::WritePng(png, testsupport::HalfTransparentImage(image.width(), image.height(),
                                                                     0xff2050a0, 0x6080f020));
        sources << png;
        break;
      case 3: testsupport::WritePng(png, image.convertToFormat(QImage::Format_RGBX64)); sources << png; break;
      case 4:
        testsupport::WriteTiff(SourcePath(name + ".tif"), image);
        sources << SourcePath(name + ".tif");
        break;
      case 5:
      case 6: {
        const int orientations[] = {3, 6, 5, 8};  // mirrored, turned, both
        const int orientation = orientations[i % 7 - 5 + 2 * (i / 7)];
        testsupport::WriteJpeg(jpeg, image, {.quality = 90, .orientation = orientation});
        sources << jpeg;
        break;
      }
      default: sources << SourceJpeg(name + ".jpg", image.width(), image.height());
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
  ASSERT_EQ(files[0].size(), 14);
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
