// The job with its images prepared ahead on worker threads: the same files whatever the number of
// workers, nothing left behind by a stop, and outputs larger than the memory budget made one at a
// time.
#include "JobFixture.h"
#include "engine/ImagePreparation.h"
#include "engine/SettingsAdapters.h"
#include "support/ChildProcess.h"

#include <QFileInfo>
#include <QScopeGuard>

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

// Outputs larger than the memory budget are made one at a time: the job lets go of each output
// (and the window of the picture it was handed) before it waits for the next, which is drawn only
// then, so a job of three peaks as one of them alone, measured in a child process. Here each
// output of 4000 x 3000 pixels, enlarged from 800 x 600, takes 96 MB to draw against a budget of
// 16 MiB; drawn while the one before is held, it would add that one's 48 MB picture (1.53 times
// one alone). One worker: each worker's heap keeps some freed memory for its next image (13 MB
// here), which a job of several images drawn by several workers shows beside the budget's.
TEST_F(ResizeJobWorkersTest, OutputsLargerThanTheBudgetAreMadeOneAtATime) {
  QStringList sources;
  for (int i = 0; i < 3; ++i) sources << SourceJpeg(QString("e%1.jpg").arg(i), 800, 600);
  int64_t growth[4] = {};
  for (int count : {1, 3}) {
    const testsupport::ChildCost cost = testsupport::MeasuredInChild([&] {
      CurrentSetting& s = Restart();
      Host().memoryBudget = 16 << 20;
      Host().workers = 1;
      s.ResizeMenuIndex = "4";
      s.LSide = 4000;
      ScriptedDialogs dialogs;
      DropAndResize(sources.mid(0, count));
      return QString("%1 written, %2 asked").arg(TargetFiles().size()).arg(dialogs.Log().size()).toStdString();
    });
    ASSERT_TRUE(cost.finished);
    EXPECT_EQ(cost.answer, QString("%1 written, 0 asked").arg(count).toStdString());
    growth[count] = cost.memoryGrowth;
    for (const QString& file : TargetFiles()) QFile::remove(TargetPath(file));
  }
  EXPECT_LE(growth[3], testsupport::MemoryBound(growth[1] * 5 / 4)) << growth[1];
}

// A JPEG is judged by the streamed count and then found to need its whole picture (the stream
// leaves it to be read whole), more than the budget: while its drawing was tried, the images after
// it were drawn, and their results wait for the job, which waits for it. It is drawn all the same,
// alone (those results are given back and drawn again after it), and every image is written. Six
// workers draw the images after it while the first drawing is tried; at full size (an 8000 x 6000
// CMYK JPEG against 512 MB, when CMYK JPEGs were read whole) the same job once waited for ever.
TEST_F(ResizeJobWorkersTest, AnImageFoundToNeedMoreThanTheBudgetIsDrawnWhateverResultsWait) {
  const QString cmyk = SourcePath("cmyk.jpg");
  testsupport::WriteJpeg(cmyk, testsupport::QuadrantImage(1600, 1200), {.color = testsupport::JpegColor::Cmyk});
  SetStreamDeclinedHook([](const QString& path) { return QFileInfo(path).fileName() == QLatin1String("cmyk.jpg"); });
  const auto unhook = qScopeGuard([] { SetStreamDeclinedHook(nullptr); });
  QStringList sources{cmyk};
  for (int i = 0; i < 6; ++i) sources << SourceJpeg(QString("s%1.jpg").arg(i), 400, 300);
  CurrentSetting& s = Restart();
  s.ResizeMenuIndex = SizeMode::Percentage;
  s.ZielFotoProzent = 100;
  const engine::PreparationSettings settings{engine::LimitSettingsOf(s), engine::SizeSettingsOf(s),
                                             s.RotationVar, s.ZielFotoRes, s.BildQualitaet, nullptr};
  const engine::PreparedImage judged = engine::JudgeImage(cmyk, settings.limits, settings.size);
  const int64_t streamed = engine::PreparationBytes(judged.info, judged.size, settings);
  const int64_t whole = engine::PreparationBytes(judged.info, judged.size, settings, engine::DecodeRoad::Whole);
  // Room beside the streamed count for the small images, none for the whole picture.
  Host().memoryBudget = streamed + (4 << 20);
  ASSERT_GT(whole, Host().memoryBudget);
  ScriptedDialogs dialogs;
  DropAndResize(sources);
  EXPECT_TRUE(dialogs.Log().empty());
  EXPECT_EQ(TargetFiles(), QStringList({"01.jpg", "02.jpg", "03.jpg", "04.jpg", "05.jpg", "06.jpg", "07.jpg"}));
  const JpegHeader first = ReadJpegHeader(TargetPath("01.jpg"));
  EXPECT_EQ(QSize(first.width, first.height), QSize(1600, 1200));
  ASSERT_TRUE(Host().workerFigures);
  EXPECT_EQ(Host().workerFigures->peakCountedBytes, whole) << "drawn alone";
  ExpectEndedThroughEndJob();
}
