// What DrawingBytes counts for a PNG, TIFF or PSD, and for an enlarged output, against what drawing
// it really takes, measured in a child process: the peak stays within the count, and (but for an
// interlaced PNG, which the format makes whole) far below the decoded picture, which is never
// held. And the memory budget's policy, by its steps.
#include "engine/ImagePreparation.h"
#include "support/ChildProcess.h"
#include "support/ImageFixtures.h"
#include "support/PngTiffFixtures.h"
#include "support/TempDir.h"

#include <functional>
#include <gtest/gtest.h>

using namespace engine;
using namespace testsupport;

namespace {

struct File {
  const char* name;
  std::function<void(const QString&, const QImage&)> write;
  bool whole = false;  // the reader holds the whole picture
};

std::function<void(const QString&, const QImage&)> png(PngOptions o) {
  return [o](const QString& path, const QImage& image) { WritePngFile(path, image, o); };
}

std::function<void(const QString&, const QImage&)> tiff(TiffOptions o) {
  return [o](const QString& path, const QImage& image) { WriteTiffFile(path, image, o); };
}

std::function<void(const QString&, const QImage&)> psd(PsdOptions o) {
  return [o](const QString& path, const QImage& image) { WritePsd(path, image, o); };
}

// What the budget counts for drawing the file with `settings`, and what drawing it takes in a
// child process. The child answers "drawn", or why not; the count is 0 for a file never drawn.
struct Measured {
  int64_t counted = 0;
  ChildCost cost;
};
Measured JudgedAndDrawnInChild(const QString& path, const PreparationSettings& settings) {
  const PreparedImage judged = JudgeImage(path, settings.limits, settings.size);
  if (!NeedsDrawing(judged)) return {0, {true, "not judged drawable: " + judged.error.toStdString()}};
  const ChildCost cost = MeasuredInChild([&] {
    PreparedImage image = judged;
    std::mutex stamping;
    DrawImage(path, image, settings, [] { return false; }, stamping);
    return std::string(image.output ? "drawn" : "not drawn: ") + image.error.toStdString();
  });
  return {PreparationBytes(judged.info, judged.size, settings), cost};
}

}  // namespace

TEST(DrawingMemory, APngTiffOrPsdTakesNoMoreThanItsCountAndNeverItsWholePicture) {
  TempDir dir;
  using C = TiffCompression;
  const File files[] = {
      {"rgb.png", png({})},
      {"rgba16.png", png({.colour = PngColour::Rgba, .depth = 16})},
      {"palette.png", png({.colour = PngColour::Palette, .transparentColour = true})},
      {"interlaced.png", png({.colour = PngColour::Rgba, .interlaced = true}), true},
      {"lzw.tif", tiff({.compression = C::Lzw})},
      {"one-strip.tif", tiff({.compression = C::Deflate, .rowsPerStrip = 1 << 20})},
      {"rgba16.tif", tiff({.bits = 16, .alpha = true})},
      {"tiled.tif", tiff({.compression = C::Lzw, .alpha = true, .tiled = true})},
      {"turned.tif", tiff({.compression = C::PackBits, .orientation = 6})},
      {"planes.tif", tiff({.separatePlanes = true})},
      {"rgb-rle.psd", psd({.rle = true})},
      {"cmyk-alpha-16.psd", psd({.depth = 16, .mode = PsdMode::Cmyk, .alpha = true})},
  };
  PreparationSettings settings;
  settings.size.sizeMode = "4";
  settings.size.longestSide = 512;
  const QImage picture = RampImage(2600, 1700, true);
  const int64_t wholePicture = int64_t(picture.width()) * picture.height() * 4;
  for (const File& file : files) {
    SCOPED_TRACE(file.name);
    const QString path = dir.qpath() + "/" + file.name;
    file.write(path, picture);
    const auto [counted, cost] = JudgedAndDrawnInChild(path, settings);
    ASSERT_TRUE(cost.finished);
    EXPECT_EQ(cost.answer, "drawn");
    // Beside the libraries' first use (tables, fonts), a few megabytes.
    EXPECT_LE(cost.memoryGrowth, MemoryBound(counted + (8 << 20))) << counted;
    if (!file.whole) {
      EXPECT_LT(cost.memoryGrowth, MemoryBound(wholePicture / 2));
    }
  }
}

// An enlarged output takes what its count says, measured in a child process: the picture and,
// while it is encoded, the encoder's coefficients of the whole picture (twice as many from quality
// 90 on, where the colour is not subsampled) and the JPEG; or, while it is turned, its turned copy.
// The count is an upper bound, and not far above what is held.
TEST(DrawingMemory, AnEnlargedOutputTakesWhatItsCountSays) {
  TempDir dir;
  const QString path = dir.qpath() + "/small.jpg";
  WriteJpeg(path, RampImage(800, 600, false));
  const struct {
    int quality;
    int rotation;
  } cases[] = {{80, 0}, {80, 2}, {95, 0}, {95, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "quality " << c.quality << ", rotation " << c.rotation);
    PreparationSettings settings;
    settings.size.sizeMode = "4";
    settings.size.longestSide = 4096;
    settings.quality = c.quality;
    settings.rotation = c.rotation;
    const auto [counted, cost] = JudgedAndDrawnInChild(path, settings);
    ASSERT_TRUE(cost.finished);
    EXPECT_EQ(cost.answer, "drawn");
    EXPECT_LE(cost.memoryGrowth, MemoryBound(counted + (8 << 20))) << counted;
#ifndef PELBRIX_ASAN  // its allocator gives the child memory the parent's earlier tests left resident
    EXPECT_GE(cost.memoryGrowth, counted * 7 / 10) << counted;
#endif
  }
}

namespace {

// One step of what the look-ahead tells its budget.
struct Step {
  enum Kind { Begin, End, Take, LetGo, DropWaiting, HoldForTheJob, DropAllButTaken } kind;
  int64_t bytes = 0;
  int64_t result = 0;  // End: the result kept
};

MemoryBudget After(int64_t limit, const std::vector<Step>& steps) {
  MemoryBudget budget(limit);
  for (const Step& step : steps) {
    switch (step.kind) {
      case Step::Begin: budget.BeginDrawing(step.bytes); break;
      case Step::End: budget.EndDrawing(step.bytes, step.result); break;
      case Step::Take: budget.Take(step.bytes); break;
      case Step::LetGo: budget.LetGo(step.bytes); break;
      case Step::DropWaiting: budget.DropWaiting(step.bytes); break;
      case Step::HoldForTheJob: budget.HoldForTheJob(step.bytes); break;
      case Step::DropAllButTaken: budget.DropAllButTaken(); break;
    }
  }
  return budget;
}

}  // namespace

// The budget's policy: what it counts from a drawing's start to the moment the job lets go of its
// output, and when a drawing may begin.
TEST(DrawingMemory, TheBudgetCountsEachImageUntilTheJobLetsGoOfIt) {
  using S = Step;
  const struct {
    const char* name;
    int64_t limit;
    std::vector<Step> steps;
    int64_t counted, peak;
    int64_t room;  // asked of Admits
    bool admits;
    bool waitingFull;
  } cases[] = {
      {"nothing counted: even more than the budget", 100, {}, 0, 0, 500, true, false},
      {"beside a drawing: what is left", 100, {{S::Begin, 30}}, 30, 30, 70, true, false},
      {"beside a drawing: no more", 100, {{S::Begin, 30}}, 30, 30, 71, false, false},
      {"a result waiting counts what it holds", 100, {{S::Begin, 60}, {S::End, 60, 20}}, 20, 60, 81, false, true},
      {"a result dropped unseen", 100, {{S::Begin, 60}, {S::End, 60, 20}, {S::DropWaiting, 20}}, 0, 60, 500, true, false},
      {"the result the job holds", 100, {{S::Begin, 60}, {S::End, 60, 50}, {S::Take, 50}}, 50, 60, 51, false, false},
      {"the result the job let go of", 100,
       {{S::Begin, 60}, {S::End, 60, 50}, {S::Take, 50}, {S::LetGo, 50}}, 0, 60, 500, true, false},
      {"drawings side by side", 100, {{S::Begin, 60}, {S::Begin, 40}, {S::End, 60, 10}}, 50, 100, 50, true, false},
      {"the job ended: only what it holds stays", 100,
       {{S::Begin, 40}, {S::End, 40, 30}, {S::Take, 30}, {S::Begin, 20}, {S::End, 20, 10}, {S::Begin, 5},
        {S::HoldForTheJob, 15}, {S::DropAllButTaken}},
       30, 60, 71, false, false},
      {"results waiting beyond an eighth", 800, {{S::Begin, 200}, {S::End, 200, 101}}, 101, 200, 0, true, true},
      {"results waiting within an eighth", 800, {{S::Begin, 200}, {S::End, 200, 100}}, 100, 200, 0, true, false},
      {"what the job holds for all images counts", 100, {{S::HoldForTheJob, 30}, {S::Begin, 40}}, 70, 70, 31, false, false},
      {"it changes as the stamp is made anew", 100,
       {{S::HoldForTheJob, 30}, {S::HoldForTheJob, 10}}, 10, 30, 90, true, false},
      {"beside it alone, an image larger than the budget", 100, {{S::HoldForTheJob, 30}}, 30, 30, 500, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const MemoryBudget budget = After(c.limit, c.steps);
    EXPECT_EQ(budget.Counted(), c.counted);
    EXPECT_EQ(budget.Peak(), c.peak);
    EXPECT_EQ(budget.Admits(c.room), c.admits);
    EXPECT_EQ(budget.WaitingFull(), c.waitingFull);
  }
}

// The image the job waits for never waits on the results waiting for the job: it begins beside
// them where it fits, else once what is counted beside them leaves room, giving back as many of
// them as it needs (all, for an image larger than the budget). It waits only for drawings in
// flight and for the output the job holds, which end by themselves.
TEST(DrawingMemory, TheImageTheJobWaitsForNeverWaitsOnTheResultsWaiting) {
  using S = Step;
  using A = MemoryBudget::AwaitedAdmission;
  const struct {
    const char* name;
    std::vector<Step> steps;  // against a budget of 100
    int64_t need;
    A admission;
  } cases[] = {
      {"it fits beside the results", {{S::Begin, 30}, {S::End, 30, 20}}, 80, {true, 0}},
      {"counted again, with results waiting", {{S::Begin, 30}, {S::End, 30, 20}, {S::Begin, 30}, {S::End, 30, 20}},
       90, {true, 30}},
      {"counted again, larger than the budget", {{S::Begin, 30}, {S::End, 30, 20}}, 150, {true, 20}},
      {"larger than the budget, a drawing in flight", {{S::Begin, 30}, {S::End, 30, 20}, {S::Begin, 10}}, 150,
       {false, 0}},
      {"many workers: drawings in flight leave no room", {{S::Begin, 40}, {S::Begin, 40}, {S::End, 40, 10}}, 70,
       {false, 0}},
      {"many workers: the results given back leave room", {{S::Begin, 40}, {S::Begin, 20}, {S::End, 40, 30}}, 75,
       {true, 25}},
      {"many workers, all ended", {{S::Begin, 40}, {S::Begin, 40}, {S::End, 40, 10}, {S::End, 40, 10}}, 150,
       {true, 20}},
      {"the job holds an output: it lets go first", {{S::Begin, 50}, {S::End, 50, 40}, {S::Take, 40}}, 80, {false, 0}},
      {"beside the output the job holds", {{S::Begin, 30}, {S::End, 30, 20}, {S::Take, 20}, {S::Begin, 30},
                                          {S::End, 30, 20}}, 70, {true, 10}},
      {"beside what the job holds for all images", {{S::HoldForTheJob, 30}, {S::Begin, 30}, {S::End, 30, 20}}, 150,
       {true, 20}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryBudget budget = After(100, c.steps);
    const A admission = budget.AdmitsAwaited(c.need);
    EXPECT_EQ(admission.begins, c.admission.begins);
    EXPECT_EQ(admission.giveBack, c.admission.giveBack);
    if (!admission.begins) continue;
    budget.DropWaiting(admission.giveBack);
    EXPECT_TRUE(budget.Admits(c.need)) << "room once given back";
  }
  // With nothing in flight and nothing the job holds, it begins whatever waits and whatever it
  // needs, giving back no more than waits.
  for (int64_t waiting : {0, 1, 40, 99, 100, 160})
    for (int64_t need : {1, 50, 100, 101, 400}) {
      SCOPED_TRACE(testing::Message() << waiting << " waiting, " << need << " needed");
      MemoryBudget budget = After(100, {{S::Begin, 200}, {S::End, 200, waiting}});
      const A admission = budget.AdmitsAwaited(need);
      ASSERT_TRUE(admission.begins);
      EXPECT_LE(admission.giveBack, waiting);
      budget.DropWaiting(admission.giveBack);
      EXPECT_TRUE(budget.Admits(need));
      EXPECT_LE(budget.Counted() + need, std::max<int64_t>(100, need)) << "within the budget, or alone";
    }
}
