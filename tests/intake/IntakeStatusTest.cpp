// The status line and the Resize button after each kind of drop.
#include "SampleTree.h"

using namespace intaketest;

namespace {

// Also the key for the redraw check: a case whose texts hold this string must see exactly one
// refresh.
const QString kSearching = "searching";
const QString kNoImage = "no image";

struct StatusCase {
  const char* what;
  QStringList items;  // relative to R
  bool recursive;
  bool addFiles;
  // Put straight into the job list, so these images add no status text of their own.
  int earlier;  // images in the job list before the drop
  // Every text shown during the drop, in order, not just the last one.
  QStringList texts;
  bool resizeEnabled;
  int count;
};
void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.what; }

class StatusTexts : public testing::TestWithParam<StatusCase> {};

TEST_P(StatusTexts, FollowTheDrop) {
  const StatusCase& c = GetParam();
  SampleTree tree;
  MakeFolder(tree.root, "empty");
  IntakeRig rig;
  // Five earlier images become old0.jpg to old4.jpg under /old; no such files are created.
  for (int i = 0; i < c.earlier; ++i) rig.jobs.Insert({QStringLiteral("old%1.jpg").arg(i), "/old", Date(), Date()});
  rig.settings.SubFolderStatus = c.recursive;
  rig.settings.AddFilesStatus = c.addFiles;
  QStringList paths;
  for (const QString& item : c.items) paths.append(tree.Path(item));
  rig.intake.Event_DropObject(Items(paths));
  EXPECT_EQ(rig.display.statusTexts, c.texts) << c.what;
  EXPECT_EQ(rig.display.resizeEnabled, c.resizeEnabled) << c.what;
  EXPECT_EQ(rig.jobs.AnzahlDatei(), c.count) << c.what;
  EXPECT_EQ(rig.display.refreshCalls, c.texts.contains(kSearching) ? 1 : 0) << c.what;
}

// The searching text is expected only when a folder is dropped alone with subfolders on: sub alone
// gives it, sub beside a.jpg does not. With adding on, two images join five to give "7 loaded".
// Images of the wrong kind empty a loaded list, while a drop of only a missing file leaves its two
// images and shows no text.
INSTANTIATE_TEST_SUITE_P(
    Drops, StatusTexts,
    testing::Values(
        StatusCase{"one image replaces five", {"a.jpg"}, false, false, 5, {"1 loaded"}, true, 1},
        StatusCase{"two images join five", {"a.jpg", "c.png"}, false, true, 5, {"7 loaded"}, true, 7},
        StatusCase{"a folder searched", {"sub"}, true, false, 0, {kSearching, "2 loaded"}, true, 2},
        StatusCase{"a folder walked", {"."}, false, false, 0, {"4 loaded"}, true, 4},
        StatusCase{"a folder searched among files", {"sub", "a.jpg"}, true, false, 0, {"3 loaded"},
                   true, 3},
        StatusCase{"an empty folder searched", {"empty"}, true, false, 3, {kSearching, kNoImage, kNoImage}, false, 0},
        StatusCase{"an empty folder walked", {"empty"}, false, false, 3, {kNoImage}, false, 0},
        StatusCase{"an empty folder searched, adding", {"empty"}, true, true, 3, {kSearching, "3 loaded"},
                   true, 3},
        StatusCase{"no image among the files", {"notes.txt", "x.jpe"}, false, false, 2, {kNoImage}, false, 0},
        StatusCase{"nothing usable dropped on an empty list", {"gone.jpg"}, false, false, 0, {kNoImage}, false, 0},
        StatusCase{"nothing usable dropped on a loaded list", {"gone.jpg"}, false, false, 2, {}, true, 2}));

TEST(IntakeStatus, TheSearchingTextIsShownBeforeTheScanAndRedrawn) {
  SampleTree tree;
  IntakeRig rig;
  rig.settings.SubFolderStatus = true;
  QStringList seenDuringScan;
  // Stays -1 until the first yield that finds a text, so a scan that never yields fails the checks
  // below.
  int refreshesDuringScan = -1;
  rig.display.onYield = [&] {
    // Records once only; later yields could already see the final count.
    if (refreshesDuringScan < 0 && !rig.display.statusTexts.isEmpty()) {
      seenDuringScan = rig.display.statusTexts;
      refreshesDuringScan = rig.display.refreshCalls;
    }
  };
  rig.intake.Event_DropObject(Items({tree.Path("sub")}));
  EXPECT_EQ(seenDuringScan, QStringList({kSearching}));
  EXPECT_EQ(refreshesDuringScan, 1);
  EXPECT_GE(rig.display.showCalls, 1);
}

}  // namespace
