#include "engine/ImageLookahead.h"

#include "platform/gui/Thread.h"
#include "support/ChildProcess.h"
#include "support/HostileImages.h"
#include "support/HostileInputs.h"
#include "support/ImageFixtures.h"
#include "support/PngTiffFixtures.h"
#include "support/TempDir.h"

#include <QFile>
#include <QScopeGuard>
#include <atomic>
#include <functional>
#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace engine;

namespace {

PreparationSettings LongestSide(int side) {
  PreparationSettings settings;
  settings.size.sizeMode = "4";
  settings.size.longestSide = side;
  settings.resolution = 96;
  return settings;
}

ImageLookahead::Options Workers(int workers, int64_t budget = int64_t(512) << 20) {
  ImageLookahead::Options options;
  options.workers = workers;
  options.memoryBudget = budget;
  options.wake = Thread::Waker();
  return options;
}

QStringList WriteJpegs(const testsupport::TempDir& dir, const std::vector<QSize>& sizes) {
  QStringList paths;
  for (size_t i = 0; i < sizes.size(); ++i) {
    const QString path = dir.qpath() + QString("/%1.jpg").arg(i);
    testsupport::WriteJpeg(path, testsupport::QuadrantImage(sizes[i].width(), sizes[i].height()));
    paths << path;
  }
  return paths;
}

// What the budget counts for drawing an 800 x 600 JPEG at 400 x 300.
int64_t DrawingBytesOf800x600To400() {
  ImageInfo info;
  info.format = "jpeg";
  info.width = 800;
  info.height = 600;
  TargetSize size;
  size.width = 400;
  size.height = 300;
  return DrawingBytes(info, size);
}

PreparedImage TakeWhenReady(ImageLookahead& lookahead, int index) {
  Thread::Await([&] { return lookahead.StageOf(index) == ImageLookahead::Stage::Ready; });
  return lookahead.Take(index);
}

}  // namespace

TEST(ImageLookahead, PreparesEveryImageInOrderWithAnyNumberOfWorkers) {
  testsupport::TempDir dir;
  const QStringList paths =
      WriteJpegs(dir, {{400, 300}, {300, 400}, {200, 200}, {500, 100}, {120, 90}, {90, 120}});
  const QSize expected[] = {{100, 75}, {75, 100}, {100, 100}, {100, 20}, {100, 75}, {75, 100}};
  std::vector<QByteArray> first;
  for (int workers : {1, 4}) {
    SCOPED_TRACE(workers);
    ImageLookahead lookahead(paths, LongestSide(100), Workers(workers));
    EXPECT_EQ(lookahead.Workers(), workers);
    for (int i = 0; i < paths.size(); ++i) {
      const PreparedImage image = TakeWhenReady(lookahead, i);
      ASSERT_FALSE(image.unreadable) << i;
      ASSERT_TRUE(image.output) << i;
      EXPECT_EQ(QSize(image.output->Width(), image.output->Height()), expected[i]) << i;
      EXPECT_EQ(image.output->HorizontalResolution, 96);
      ASSERT_FALSE(image.jpeg.isEmpty());
      if (workers == 1) first.push_back(image.jpeg);
      else EXPECT_EQ(image.jpeg, first[size_t(i)]) << "the same bytes whatever the workers";
    }
    lookahead.Finish();
    EXPECT_EQ(lookahead.Workers(), 0);
    EXPECT_EQ(lookahead.MemoryInUse(), 0);
  }
}

TEST(ImageLookahead, SkippedAndUnreadableImages) {
  testsupport::TempDir dir;
  QStringList paths = WriteJpegs(dir, {{400, 300}, {100, 80}});
  paths << dir.qpath() + "/missing.jpg";
  PreparationSettings settings = LongestSide(50);
  settings.limits.rule = 2;  // at least 200 pixels wide
  settings.limits.limitWidth = 200;
  ImageLookahead lookahead(paths, settings, Workers(3));
  EXPECT_FALSE(TakeWhenReady(lookahead, 0).skip);
  const PreparedImage skipped = TakeWhenReady(lookahead, 1);
  ASSERT_TRUE(skipped.skip);
  EXPECT_FALSE(skipped.output);
  EXPECT_EQ(skipped.info.width, 100);
  const PreparedImage missing = TakeWhenReady(lookahead, 2);
  EXPECT_TRUE(missing.unreadable);
  EXPECT_EQ(missing.error, "the file does not exist");  // the job names the file
}

TEST(ImageLookahead, DiscardReadsAReplacedSourceAgain) {
  testsupport::TempDir dir;
  const QStringList paths = WriteJpegs(dir, {{400, 300}, {400, 300}, {400, 300}});
  ImageLookahead lookahead(paths, LongestSide(100), Workers(2));
  ASSERT_TRUE(TakeWhenReady(lookahead, 0).output);
  Thread::Await([&] { return lookahead.StageOf(2) == ImageLookahead::Stage::Ready; });
  testsupport::WriteJpeg(paths[1], testsupport::QuadrantImage(300, 600));
  lookahead.Discard(1, QSize(100, 75));
  const PreparedImage second = TakeWhenReady(lookahead, 1);
  ASSERT_TRUE(second.output);
  EXPECT_EQ(QSize(second.output->Width(), second.output->Height()), QSize(50, 100));
  EXPECT_TRUE(TakeWhenReady(lookahead, 2).output);
}

// A long job costs the look-ahead little more than its window ahead of the job: a million images
// once took 330 MB in entries made for every one of them.
TEST(ImageLookahead, AMillionImagesTakeOnlyTheWindowsEntries) {
  testsupport::TempDir dir;
  const QStringList paths(1000000, dir.qpath() + "/missing.jpg");
  const testsupport::ChildCost cost = testsupport::MeasuredInChild([&] {
    ImageLookahead lookahead(paths, LongestSide(100), Workers(2));
    for (int i = 0; i < 1000; ++i)
      if (!TakeWhenReady(lookahead, i).unreadable) return std::string("readable");
    return std::string("taken");
  });
  ASSERT_TRUE(cost.finished);
  EXPECT_EQ(cost.answer, "taken");
  EXPECT_LT(cost.memoryGrowth, testsupport::MemoryBound(24 << 20));
}

// Mode "6" with a side that is neither "W" nor "H" keeps the size the image before it stored: sizes
// pass on in job order, skipped images passing on nothing.
TEST(ImageLookahead, AStoredSizePassesOnInJobOrder) {
  testsupport::TempDir dir;
  const QStringList paths = WriteJpegs(dir, {{400, 200}, {100, 50}, {200, 400}, {300, 600}});
  PreparationSettings settings;
  settings.size.sizeMode = "6";
  settings.size.landscapeSide = "W";
  settings.size.landscapeValue = 80;
  settings.size.portraitSide = "X";
  settings.size.width = 30;
  settings.size.height = 20;
  settings.limits.rule = 2;  // at least 150 pixels wide: the second image is skipped
  settings.limits.limitWidth = 150;
  for (int workers : {1, 6}) {
    ImageLookahead lookahead(paths, settings, Workers(workers));
    const QSize expected[] = {{80, 40}, {}, {80, 40}, {80, 40}};
    for (int i = 0; i < paths.size(); ++i) {
      const PreparedImage image = TakeWhenReady(lookahead, i);
      if (i == 1) {
        EXPECT_TRUE(image.skip);
        continue;
      }
      ASSERT_TRUE(image.output) << i;
      EXPECT_EQ(QSize(image.output->Width(), image.output->Height()), expected[i]) << i;
    }
  }
}

// Images drawn together stay within the budget; one larger than the budget is drawn alone.
TEST(ImageLookahead, TheMemoryBudgetBoundsTheImagesDrawnAtOnce) {
  testsupport::TempDir dir;
  std::vector<QSize> sizes(8, QSize(800, 600));
  const QStringList paths = WriteJpegs(dir, sizes);
  const PreparationSettings settings = LongestSide(400);
  const int64_t one = DrawingBytesOf800x600To400();
  const struct {
    int64_t budget;
    int64_t mostAtOnce;
  } cases[] = {{one / 2, one}, {one * 5 / 2, one * 5 / 2}, {one * 100, one * 100}};
  for (const auto& c : cases) {
    ImageLookahead lookahead(paths, settings, Workers(6, c.budget));
    for (int i = 0; i < paths.size(); ++i) ASSERT_TRUE(TakeWhenReady(lookahead, i).output);
    EXPECT_LE(lookahead.PeakMemoryInUse(), c.mostAtOnce) << c.budget;
    EXPECT_EQ(lookahead.MemoryInUse(), 0);
  }
}

// The output the job takes stays counted until the last reference to its picture goes, the job's
// or the window's it was handed to, also once the look-ahead is gone: with images each larger
// than the budget, the next is not drawn while one is held.
TEST(ImageLookahead, AnOutputTheJobTookIsCountedUntilItIsLetGo) {
  testsupport::TempDir dir;
  const QStringList paths = WriteJpegs(dir, std::vector<QSize>(3, QSize(800, 600)));
  const int64_t one = DrawingBytesOf800x600To400();
  auto lookahead = std::make_unique<ImageLookahead>(paths, LongestSide(400), Workers(2, one / 2));
  PicturePtr shown;  // the window's
  int64_t held = 0;
  {
    const PreparedImage first = TakeWhenReady(*lookahead, 0);
    ASSERT_TRUE(first.output);
    shown = first.output;
    held = HeldBytes(first);
    EXPECT_EQ(lookahead->MemoryInUse(), held);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_NE(lookahead->StageOf(1), ImageLookahead::Stage::Ready) << "drawn beside the output held";
  EXPECT_EQ(lookahead->MemoryInUse(), held);
  shown = nullptr;
  EXPECT_TRUE(TakeWhenReady(*lookahead, 1).output);
  shown = TakeWhenReady(*lookahead, 2).output;
  EXPECT_LE(lookahead->PeakMemoryInUse(), one);
  lookahead->Finish();
  EXPECT_GT(lookahead->MemoryInUse(), 0);
  lookahead.reset();
  shown = nullptr;  // let go after the look-ahead is gone
}

// While paused no image is begun; the work goes on when the pause ends.
TEST(ImageLookahead, PausedWorkersBeginNothing) {
  testsupport::TempDir dir;
  const QStringList paths = WriteJpegs(dir, {{400, 300}, {400, 300}, {400, 300}});
  ImageLookahead lookahead(paths, LongestSide(100), Workers(2));
  ASSERT_TRUE(TakeWhenReady(lookahead, 0).output);
  lookahead.SetPaused(true);
  lookahead.Discard(1, QSize());
  // A drawing begun before the pause is counted until it ends, however long a loaded machine
  // makes it; from then on nothing is begun.
  Thread::Await([&] { return lookahead.MemoryInUse() == 0; });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(lookahead.StageOf(1), ImageLookahead::Stage::Reading);
  EXPECT_EQ(lookahead.MemoryInUse(), 0);
  lookahead.SetPaused(false);
  EXPECT_TRUE(TakeWhenReady(lookahead, 1).output);
}

// What an image takes is counted from the file it draws from: one replaced by a larger picture
// after it was judged, or one that must be read whole, is counted again before it is drawn, so the
// budget bounds what is really held; and the output is the file's as it is now.
TEST(ImageLookahead, AFileThatNeedsMoreThanJudgedIsCountedAgainBeforeItIsDrawn) {
  testsupport::TempDir dir;
  const QImage small(40, 30, QImage::Format_RGB32);
  const QImage large = testsupport::QuadrantImage(2000, 1500);
  struct Case {
    const char* what;
    std::function<void(const QString&)> judged;  // the file when it is judged
    std::function<void(const QString&)> drawn;   // the file when it is drawn
    DecodeRoad road;                              // how the drawn file is read
  } cases[] = {
      {"a PNG that grew", [&](const QString& p) { testsupport::WritePng(p, small); },
       [&](const QString& p) { testsupport::WritePng(p, large); }, DecodeRoad::Streamed},
      {"a JPEG that grew", [&](const QString& p) { testsupport::WriteJpeg(p, small); },
       [&](const QString& p) { testsupport::WriteJpeg(p, large, {.progressive = true}); },
       DecodeRoad::Streamed},
      {"a JPEG the stream leaves to be read whole", [&](const QString& p) { testsupport::WriteJpeg(p, large); },
       nullptr, DecodeRoad::Whole},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = dir.qpath() + "/image";
    c.judged(path);
    SetStreamDeclinedHook([whole = c.road == DecodeRoad::Whole](const QString&) { return whole; });
    const auto unhook = qScopeGuard([] { SetStreamDeclinedHook(nullptr); });  // once the lookahead is gone
    const ImageInfo judged = ReadImageInfo(path);
    const PreparationSettings settings = LongestSide(100);
    // One worker judges the image, tells of it (the file is replaced then), and draws it after.
    std::atomic<bool> replaced = !c.drawn;
    ImageLookahead::Options options = Workers(1);
    options.wake = [&, wake = options.wake] {
      if (!replaced.exchange(true)) c.drawn(path);
      wake();
    };
    ImageLookahead lookahead({path}, settings, options);
    const PreparedImage image = TakeWhenReady(lookahead, 0);
    ASSERT_TRUE(image.output);
    // Drawn from the file as it is now, the size judged afresh (the same shape).
    EXPECT_EQ(QSize(image.output->Width(), image.output->Height()), QSize(100, 75));
    EXPECT_TRUE(testsupport::Near(testsupport::QuadrantsOf(image.output->Image()).bottomRight,
                                  testsupport::kBottomRight, 12));
    const TargetSize size = ComputeTargetSize(settings.size, judged.width, judged.height);
    const int64_t need = DrawingBytes(ReadImageInfo(path), size, c.road);
    EXPECT_GE(lookahead.PeakMemoryInUse(), need);
    EXPECT_GT(need, DrawingBytes(judged, size));
  }
}

// A file replaced after it was judged, in place or by a rename, before its drawing opens it: the
// drawing finds another header, and the image is judged afresh from the file as it is now (its
// size, the size mode, the limit filter) and drawn at its own shape, never squeezed into the one
// judged from the file before. Where the images judged after it took their size from the size it
// stored (the landscape and portrait mode with one side kept), it is refused instead. A file of
// another kind put in its place between its kind told and its reader opening it, at its judgement
// or its drawing, is judged afresh alike: never called damaged by the reader of the kind before.
// So is a file cut short and half written in place, its writer still at work, before the drawing
// or while it reads: the drawing that fails on it, or finds it changed, waits for the writer, and
// the file is judged afresh once whole.
TEST(ImageLookahead, AFileThatChangedAfterItWasJudgedIsJudgedAfresh) {
  testsupport::TempDir dir;
  using Write = std::function<void(const QString&, const QImage&)>;
  const Write png = [](const QString& p, const QImage& i) { testsupport::WritePng(p, i); };
  const Write jpeg = [](const QString& p, const QImage& i) { testsupport::WriteJpeg(p, i); };
  const Write tiff = [](const QString& p, const QImage& i) { testsupport::WriteTiff(p, i); };
  const Write psd = [](const QString& p, const QImage& i) { testsupport::WritePsd(p, i); };
  const Write lzw = [](const QString& p, const QImage& i) {
    testsupport::WriteTiffFile(p, i, {.compression = testsupport::TiffCompression::Lzw, .rowsPerStrip = 8});
  };
  PreparationSettings keptSize;  // landscapes 80 wide; portraits keep the size stored last
  keptSize.size.sizeMode = "6";
  keptSize.size.landscapeSide = "W";
  keptSize.size.landscapeValue = 80;
  keptSize.size.portraitSide = "X";
  PreparationSettings wideOnly = LongestSide(100);
  wideOnly.limits.rule = 2;  // at least 250 pixels wide
  wideOnly.limits.limitWidth = 250;
  const struct {
    const char* what;
    Write write, writeNow;  // writeNow: the file it is replaced by, when of another kind
    bool byRename;
    int atKindTold;  // replaced the nth time its kind is told (1: judging, 2: drawing); 0: once judged
    PreparationSettings settings;
    QSize judged, now;  // the first image when judged, and when its drawing opens it
    std::vector<QSize> after;  // JPEGs after it
    QSize output;              // empty: none
    bool skipped;
    const char* error;
    bool halfWritten = false;  // in place: cut short, half written, the rest once the reader waits
  } cases[] = {
      {"png in place", png, {}, false, 0, LongestSide(100), {200, 150}, {300, 300}, {}, {100, 100}, false, ""},
      {"jpeg in place", jpeg, {}, false, 0, LongestSide(100), {200, 150}, {300, 300}, {}, {100, 100}, false, ""},
      {"tiff in place", tiff, {}, false, 0, LongestSide(100), {200, 150}, {300, 300}, {}, {100, 100}, false, ""},
      {"png by rename", png, {}, true, 0, LongestSide(100), {200, 150}, {300, 300}, {{64, 48}}, {100, 100}, false, ""},
      {"jpeg by rename", jpeg, {}, true, 0, LongestSide(100), {200, 150}, {300, 300}, {{64, 48}}, {100, 100}, false, ""},
      {"tiff by rename", tiff, {}, true, 0, LongestSide(100), {200, 150}, {300, 300}, {{64, 48}}, {100, 100}, false, ""},
      {"png to jpeg in place", png, jpeg, false, 0, LongestSide(100), {200, 150}, {300, 300}, {}, {100, 100}, false, ""},
      {"jpeg to tiff in place, judging", jpeg, tiff, false, 1, LongestSide(100), {200, 150}, {300, 300}, {}, {100, 100}, false, ""},
      {"tiff to png by rename, drawing", tiff, png, true, 2, LongestSide(100), {200, 150}, {300, 300}, {{64, 48}}, {100, 100}, false, ""},
      {"png to psd by rename, judging", png, psd, true, 1, LongestSide(100), {200, 150}, {300, 300}, {}, {100, 100}, false, ""},
      {"jpeg to png by rename, drawing", jpeg, png, true, 2, LongestSide(100), {200, 150}, {300, 300}, {}, {100, 100}, false, ""},
      {"psd to jpeg in place, drawing", psd, jpeg, false, 2, LongestSide(100), {200, 150}, {300, 300}, {}, {100, 100}, false, ""},
      {"now below the width limit", png, {}, true, 0, wideOnly, {300, 300}, {200, 150}, {}, {}, true, ""},
      {"a size the next image keeps", jpeg, {}, true, 0, keptSize, {400, 200}, {400, 100}, {{200, 400}}, {}, false,
       "the file changed while it was read"},
      {"a size no image judged yet keeps", jpeg, {}, true, 0, keptSize, {400, 200}, {400, 100}, {}, {80, 20}, false, ""},
      // Its directory not yet written, its header cannot be read; the PNG's can, and its size is
      // the one judged: its pixels end half way.
      {"tiff half written in place", lzw, {}, false, 0, LongestSide(100), {200, 150}, {300, 300}, {}, {100, 100}, false, "", true},
      {"png half written in place", png, {}, false, 0, LongestSide(100), {200, 150}, {200, 150}, {}, {100, 75}, false, "", true},
      {"tiff half written in place, drawing", lzw, {}, false, 2, LongestSide(100), {200, 150}, {300, 300}, {}, {100, 100}, false, "", true},
      {"png half written in place, drawing", png, {}, false, 2, LongestSide(100), {200, 150}, {300, 300}, {}, {100, 100}, false, "", true},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = dir.qpath() + QString("/changed%1").arg(++n);
    c.write(path, testsupport::QuadrantImage(c.judged.width(), c.judged.height()));
    QStringList paths{path};
    for (const QSize& size : c.after) {
      paths << path + QString("-after%1.jpg").arg(paths.size());
      testsupport::WriteJpeg(paths.back(), testsupport::QuadrantImage(size.width(), size.height()));
    }
    // One worker judges the images, telling of each (the first file is replaced when it tells of
    // the first, or where its kind is told), and draws them after.
    std::atomic<bool> replaced = false;
    QFile writer(path);
    QByteArray rest;
    const auto replace = [&] {
      if (replaced.exchange(true)) return;
      const QImage now = testsupport::QuadrantImage(c.now.width(), c.now.height());
      const Write& write = c.writeNow ? c.writeNow : c.write;
      if (c.halfWritten) {
        write(path + ".new", now);
        QFile whole(path + ".new");
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        const QByteArray bytes = whole.readAll();
        rest = bytes.mid(bytes.size() / 2);
        ASSERT_TRUE(writer.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(writer.write(bytes.left(bytes.size() / 2)), bytes.size() / 2);
        ASSERT_TRUE(writer.flush());
      } else if (!c.byRename) {
        write(path, now);
      } else {
        write(path + ".new", now);
        ASSERT_EQ(::rename(QFile::encodeName(path + ".new").constData(), QFile::encodeName(path).constData()), 0);
      }
    };
    ImageLookahead::Options options = Workers(1);
    options.wake = [&, wake = options.wake] {
      if (c.atKindTold == 0) replace();
      wake();
    };
    int told = 0;
    SetKindToldHook([&](const QString& toldPath) {
      if (toldPath == path && ++told == c.atKindTold) replace();
    });
    int awaited = 0;
    SetChangeAwaitedHook([&](const QString& toldPath) {
      if (toldPath != path || awaited++ || !writer.isOpen()) return;
      ASSERT_EQ(writer.write(rest), rest.size());
      writer.close();
    });
    const auto unhook = qScopeGuard([] {
      SetKindToldHook(nullptr);
      SetChangeAwaitedHook(nullptr);
    });
    ImageLookahead lookahead(paths, c.settings, options);
    const PreparedImage image = TakeWhenReady(lookahead, 0);
    if (c.halfWritten) {
      EXPECT_EQ(awaited, 1);
    }
    fprintf(stderr, "ROW %s: awaited %d error %s\n", c.what, awaited, qPrintable(image.error));
    EXPECT_FALSE(writer.isOpen());
    EXPECT_EQ(image.error.toStdString(), c.error);
    EXPECT_EQ(image.unreadable, *c.error != 0);
    EXPECT_EQ(bool(image.skip), c.skipped);
    if (!image.unreadable) {
      EXPECT_EQ(QSize(image.info.width, image.info.height), c.now);
    }
    ASSERT_EQ(bool(image.output), !c.output.isEmpty());
    if (!image.output) continue;
    EXPECT_EQ(QSize(image.output->Width(), image.output->Height()), c.output);
    EXPECT_EQ(QSize(image.size.width, image.size.height), c.output);
    const testsupport::Quadrants drawn = testsupport::QuadrantsOf(image.output->Image());
    EXPECT_TRUE(testsupport::Near(drawn.topLeft, testsupport::kTopLeft, 12));
    EXPECT_TRUE(testsupport::Near(drawn.bottomRight, testsupport::kBottomRight, 12));
  }
}

// A file replaced after it was judged by what is no file to read is unreadable with its reason, and
// the look-ahead goes on: each reader checks what it opens, not what the path was when it was
// looked at (a link to /dev/zero in a PNG's place once held its reader for ever). In a child that
// an alarm ends.
TEST(ImageLookahead, AFileReplacedByWhatIsNoFileAfterItWasJudgedIsUnreadableWithItsReason) {
  testsupport::TempDir dir;
  const QImage picture = testsupport::QuadrantImage(64, 48);
  const std::pair<const char*, std::function<void(const QString&)>> formats[] = {
      {"png", [&](const QString& p) { testsupport::WritePng(p, picture); }},
      {"jpg", [&](const QString& p) { testsupport::WriteJpeg(p, picture); }},
      {"tif", [&](const QString& p) { testsupport::WriteTiff(p, picture); }},
      {"psd", [&](const QString& p) { testsupport::WritePsd(p, picture); }},
  };
  const struct {
    std::function<void(const QByteArray&)> replace;
    const char* reason;
  } replacements[] = {
      {[](const QByteArray& p) { ASSERT_EQ(::symlink("/dev/zero", p.constData()), 0); }, "it is not a file"},
      {[](const QByteArray& p) { ASSERT_EQ(::mkfifo(p.constData(), 0600), 0); }, "it is a named pipe, not a file"},
      {[](const QByteArray& p) { ASSERT_EQ(::mkdir(p.constData(), 0700), 0); }, "it is a folder"},
  };
  for (const auto& [extension, write] : formats) {
    for (const auto& replacement : replacements) {
      SCOPED_TRACE(std::string(extension) + ": " + replacement.reason);
      const QString path = dir.qpath() + "/image." + extension;
      QFile::remove(path);
      ::rmdir(QFile::encodeName(path).constData());
      write(path);
      const std::optional<std::string> answer = testsupport::AnswerWithin(30, [&] {
        // One worker judges the image, tells of it (the file is replaced then), and draws it after.
        std::atomic<bool> replaced = false;
        ImageLookahead::Options options = Workers(1);
        options.wake = [&, wake = options.wake] {
          if (!replaced.exchange(true)) {
            QFile::remove(path);
            replacement.replace(QFile::encodeName(path));
          }
          wake();
        };
        ImageLookahead lookahead({path}, LongestSide(100), options);
        const PreparedImage image = TakeWhenReady(lookahead, 0);
        if (!replaced) return std::string("not replaced");
        return image.unreadable ? image.error.toStdString() : std::string("drawn");
      });
      EXPECT_EQ(answer, std::optional<std::string>(replacement.reason));
    }
  }
}

// After the image the job waits for, the one that takes longest to draw begins first (a PNG's
// pixel costs several of a JPEG's), so that a job does not end waiting for a long image begun last.
TEST(ImageLookahead, AfterTheImageTheJobWaitsForTheLongestToDrawBeginsFirst) {
  testsupport::TempDir dir;
  QStringList paths = WriteJpegs(dir, {{200, 150}, {300, 200}, {400, 300}});
  const QString png = dir.qpath() + "/long.png", large = dir.qpath() + "/large.jpg";
  testsupport::WritePng(png, testsupport::QuadrantImage(1200, 900));
  // Larger, and held whole in memory as coefficients, yet quicker to draw.
  testsupport::WriteJpeg(large, testsupport::QuadrantImage(1600, 1200), {.progressive = true});
  paths.insert(2, png);
  paths.insert(3, large);  // 0, 1, 4: small JPEGs
  ImageLookahead lookahead(paths, LongestSide(100), Workers(1));
  int firstReady = -1;
  Thread::Await([&] {
    for (int i = 1; i < paths.size(); ++i)
      if (lookahead.StageOf(i) == ImageLookahead::Stage::Ready) {
        firstReady = i;
        return true;
      }
    return false;
  });
  EXPECT_EQ(firstReady, 2);
  for (int i = 0; i < paths.size(); ++i) EXPECT_TRUE(TakeWhenReady(lookahead, i).output);
}

// Results waiting for a job that takes none hold an eighth of the budget at most, beyond the next
// image a worker; the job then takes them all in order.
TEST(ImageLookahead, ResultsWaitingForTheJobHoldAnEighthOfTheBudget) {
  testsupport::TempDir dir;
  const QStringList paths = WriteJpegs(dir, std::vector<QSize>(40, QSize(800, 600)));
  const int64_t one = DrawingBytesOf800x600To400(), budget = 40 * one;
  const int workers = 2;
  ImageLookahead lookahead(paths, LongestSide(400), Workers(workers, budget));
  auto ready = [&] {
    int n = 0;
    for (int i = 0; i < paths.size(); ++i) n += lookahead.StageOf(i) == ImageLookahead::Stage::Ready;
    return n;
  };
  // Until the workers rest.
  for (int before = -1; before != ready();) {
    before = ready();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  EXPECT_LT(ready(), paths.size());
  EXPECT_LE(lookahead.MemoryInUse(), budget / 8 + workers * one);
  for (int i = 0; i < paths.size(); ++i) ASSERT_TRUE(TakeWhenReady(lookahead, i).output);
  EXPECT_EQ(lookahead.MemoryInUse(), 0);
}

TEST(ImageLookahead, AnEndedLookaheadStopsTheDecodeInProgress) {
  // Drawn through, each takes a second or more of processor time: a PNG of 16384 x 16384 pixels,
  // and a progressive JPEG of 8192 x 8192 refining its coefficients until the bound on its work.
  testsupport::TempDir dir;
  const QString png = dir.qpath() + "/large.png", jpeg = dir.qpath() + "/refining.jpg";
  testsupport::WriteBytes(png, testsupport::FlatPng(16384, 16384, 2, 8, QByteArray("\x28\x50\x78", 3)));
  testsupport::WriteBytes(jpeg, testsupport::ProgressiveScanBomb(8192, 8192, 280, testsupport::ScanKind::Refining));
  for (const QString& path : {png, jpeg}) {
    SCOPED_TRACE(path.toStdString());
    const testsupport::ChildCost cost = testsupport::MeasuredInChild([&] {
      auto lookahead = std::make_unique<ImageLookahead>(QStringList{path}, LongestSide(1024), Workers(1));
      while (lookahead->StageOf(0) != ImageLookahead::Stage::Drawing)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      lookahead.reset();
      return std::string("ended");
    });
    ASSERT_TRUE(cost.finished);
    EXPECT_EQ(cost.answer, "ended");
    EXPECT_LE(cost.cpuSeconds, testsupport::CpuBound(0.5));
  }
}
