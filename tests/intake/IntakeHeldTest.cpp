// Drops during a job, and drops that arrive while another drop is still being scanned.
#include "SampleTree.h"
#include "support/UnprivilegedFileAccess.h"

using namespace intaketest;

namespace {

TEST(HeldDrops, WaitForTheJobToEnd) {
  SampleTree tree;
  IntakeRig rig;
  rig.settings.AddFilesStatus = true;
  rig.jobs.Insert({"running.jpg", "/running.jpg", Date(), Date()});
  rig.display.jobRunning = true;
  rig.intake.Event_DropObject(Items({tree.Path("a.jpg")}));
  rig.intake.OpenDocuments(Items({tree.Path("B.JPG"), tree.Path("c.png")}));
  // The running job's list and count stay as they were; nothing is shown.
  EXPECT_EQ(Names(rig.jobs), QStringList({"running.jpg"}));
  EXPECT_EQ(rig.intake.HeldDrops(), 2);
  EXPECT_TRUE(rig.display.statusTexts.isEmpty());
  EXPECT_FALSE(rig.display.resizeEnabled.has_value());
  // The program still comes to the front, and the opened documents are counted at once.
  EXPECT_EQ(rig.display.frontCalls, 1);
  EXPECT_EQ(rig.appDrops.DragDropAppQuit, 2);
  EXPECT_EQ(rig.appDrops.Count(), 0);
  // Telling too early changes nothing.
  rig.intake.ApplyHeldDrops();
  EXPECT_EQ(rig.intake.HeldDrops(), 2);
  // The job ends and empties its list; then the held drops come in, in arrival order.
  rig.jobs.Clear();
  rig.display.jobRunning = false;
  rig.intake.ApplyHeldDrops();
  EXPECT_EQ(rig.intake.HeldDrops(), 0);
  EXPECT_EQ(Names(rig.jobs), QStringList({"c.png", "B.JPG", "a.jpg"}));
  EXPECT_EQ(rig.display.statusTexts.last(), "3 loaded");
  EXPECT_EQ(rig.display.resizeEnabled, true);
  EXPECT_EQ(rig.appDrops.DragDropAppQuit, 2);
}

// Documents opened during a job that bring no image: the opener hears which once their step runs,
// after the job, and not before: a folder is known to hold no image only once it is looked at. A
// file gone between the event and its step is told with why, as one gone before the event is.
TEST(HeldDrops, DocumentsWithoutImagesAreToldOnceTheirStepRuns) {
  SampleTree tree;
  const QString empty = MakeFolder(tree.root, "empty");
  const QString vanishing = MakeFile(tree.root, "vanishing.jpg");
  IntakeRig rig;
  rig.display.jobRunning = true;
  QList<QList<Intake::NoImage>> told;
  rig.intake.OpenDocuments(Items({tree.Path("notes.txt"), empty, tree.Path("a.jpg"), vanishing}), {},
                           [&](bool, const QList<QStringList>&, const QList<Intake::NoImage>& none) { told << none; });
  EXPECT_EQ(rig.intake.HeldDrops(), 1);
  EXPECT_TRUE(told.isEmpty());
  ASSERT_TRUE(QFile::remove(vanishing));
  rig.display.jobRunning = false;
  rig.intake.ApplyHeldDrops();
  EXPECT_EQ(rig.intake.HeldDrops(), 0);
  EXPECT_EQ(Names(rig.jobs), QStringList{"a.jpg"});
  ASSERT_EQ(told.size(), 1);
  QStringList places;
  for (const Intake::NoImage& item : told[0]) places << QString::number(item.place) + ":" + item.why;
  EXPECT_EQ(places, QStringList({"0:not a JPEG, PNG, TIFF or PSD file name", "1:", "3:it does not exist"}));
}

TEST(HeldDrops, AreTakenInBeforeTheNextDrop) {
  SampleTree tree;
  IntakeRig rig;
  rig.settings.AddFilesStatus = true;
  rig.display.jobRunning = true;
  rig.intake.Event_DropObject(Items({tree.Path("a.jpg")}));
  rig.display.jobRunning = false;  // the job ended without anyone applying the held drop
  rig.intake.Event_DropObject(Items({tree.Path("c.png")}));
  EXPECT_EQ(rig.intake.HeldDrops(), 0);
  EXPECT_EQ(Names(rig.jobs), QStringList({"c.png", "a.jpg"}));
}

TEST(HeldDrops, AJobStartedDuringTheScanKeepsItsList) {
  SampleTree tree;
  IntakeRig rig;
  rig.settings.SubFolderStatus = true;
  rig.jobs.Insert({"running.jpg", "/running.jpg", Date(), Date()});
  int yields = 0;
  rig.display.onYield = [&] {
    if (++yields == 3) rig.display.jobRunning = true;  // Resize pressed while the tree is searched
  };
  rig.intake.Event_DropObject(Items({tree.root}));
  EXPECT_EQ(Names(rig.jobs), QStringList({"running.jpg"}));
  EXPECT_EQ(rig.intake.HeldDrops(), 1);
  rig.jobs.Clear();
  rig.display.jobRunning = false;
  rig.display.onYield = nullptr;
  rig.intake.ApplyHeldDrops();
  EXPECT_EQ(Names(rig.jobs), Reversed(kRecursiveDiscovery));
}

// The batch emptied at any moment while a drop is taken in (the event loop runs at every yield)
// stays emptied: the drop's images go onto the empty list, whether it was emptied during the scan
// or while the new list was being made and ordered.
TEST(HeldDrops, TheBatchEmptiedWhileADropIsTakenInStaysEmptied) {
  SampleTree tree;
  for (int emptyAtYield = 1;; ++emptyAtYield) {
    IntakeRig rig;
    rig.settings.AddFilesStatus = true;
    rig.settings.FileArrangement = 0;
    rig.jobs.Insert({"old.jpg", "/old.jpg", Date(), Date()});
    bool emptied = false;
    rig.display.onYield = [&] {
      if (rig.display.yieldCalls != emptyAtYield) return;
      rig.jobs.Clear();
      emptied = true;
    };
    rig.intake.Event_DropObject(Items({tree.Path("c.png"), tree.Path("a.jpg"), tree.Path("B.JPG")}));
    if (!emptied) {
      EXPECT_EQ(Names(rig.jobs), QStringList({"a.jpg", "B.JPG", "c.png", "old.jpg"}));
      break;
    }
    EXPECT_EQ(Names(rig.jobs), QStringList({"a.jpg", "B.JPG", "c.png"})) << "emptied at yield " << emptyAtYield;
  }
}

TEST(HeldDrops, ADropDuringAnotherFollowsIt) {
  SampleTree tree;
  // The second drop arrives while the first one's items are gathered, or while its folder is
  // searched.
  for (bool duringScan : {false, true}) {
    IntakeRig rig;
    rig.settings.AddFilesStatus = true;
    rig.settings.SubFolderStatus = true;
    bool dropped = false;
    int countWhenNestedDropReturned = -1;
    rig.display.onYield = [&] {
      const bool scanning = rig.display.statusTexts.contains("searching");
      if (dropped || !rig.intake.Busy() || scanning != duringScan) return;
      dropped = true;
      rig.intake.Event_DropObject(Items({tree.Path("c.png")}));
      countWhenNestedDropReturned = rig.jobs.AnzahlDatei();
    };
    rig.intake.Event_DropObject(Items({tree.Path("sub")}));
    EXPECT_TRUE(dropped);
    EXPECT_EQ(countWhenNestedDropReturned, 0);
    EXPECT_EQ(rig.intake.HeldDrops(), 0);
    EXPECT_EQ(Names(rig.jobs), QStringList({"c.png", "f.psd", "g.jpeg"})) << (duringScan ? "scan" : "gathering");
    EXPECT_EQ(rig.display.statusTexts.last(), "3 loaded");
  }
}

TEST(HeldDrops, AnActionWaitsUntilTheListIsComplete) {
  SampleTree tree;
  IntakeRig rig;
  rig.settings.SubFolderStatus = true;
  int countSeenByAction = -1;
  rig.display.onYield = [&] {
    if (countSeenByAction == -1) {
      countSeenByAction = -2;
      rig.intake.RunWhenIdle([&] { countSeenByAction = rig.jobs.AnzahlDatei(); });
    }
  };
  rig.intake.Event_DropObject(Items({tree.root}));
  EXPECT_EQ(countSeenByAction, kRecursiveDiscovery.size());
  // When nothing is being taken in, the action runs at once.
  bool ran = false;
  rig.intake.RunWhenIdle([&] { ran = true; });
  EXPECT_TRUE(ran);
}

// Folders a search could not read or enter are told once the step has put its images in the job
// list, once a step, and not before a held step runs; a top-level walk enters no folder.
TEST(HeldDrops, FoldersASearchCouldNotEnterAreToldOnceTheStepIsDone) {
  SampleTree tree;
  MakeFile(tree.root, "locked/h.jpg");
  ASSERT_TRUE(QFile::setPermissions(tree.Path("locked"), QFileDevice::Permissions()));
  for (const QString& folder : {tree.temp.qpath(), tree.root})
    QFile::setPermissions(folder, QFileDevice::Permissions(0x7755));
  const struct {
    const char* what;
    QStringList items;  // relative to R
    bool recursive;
    bool held;  // a job runs at the drop
  } cases[] = {
      {"the folder alone, searched", {""}, true, false},
      {"the folder with a file, searched", {"", "a.jpg"}, true, false},
      {"the folder alone, searched once the job has ended", {""}, true, true},
      {"the folder alone, its top level", {""}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    IntakeRig rig;
    rig.settings.SubFolderStatus = c.recursive;
    rig.display.jobRunning = c.held;
    QStringList paths;
    for (const QString& item : c.items) paths << (item.isEmpty() ? tree.root : tree.Path(item));
    testsupport::UnprivilegedFileAccess asNobody;
    if (QFile(tree.Path("locked/h.jpg")).open(QIODevice::ReadOnly)) GTEST_SKIP() << "cannot lock a folder here";
    rig.intake.Event_DropObject(Items(paths));
    if (c.held) {
      EXPECT_TRUE(rig.display.unreadableTold.isEmpty());
      rig.display.jobRunning = false;
      rig.intake.ApplyHeldDrops();
    }
    if (!c.recursive) {
      EXPECT_TRUE(rig.display.unreadableTold.isEmpty());
      continue;
    }
    EXPECT_EQ(rig.display.unreadableTold, QList<QStringList>({{tree.Path("locked")}}));
    EXPECT_EQ(rig.display.countWhenTold, QList<int32_t>({rig.jobs.AnzahlDatei()}));
    EXPECT_GE(rig.jobs.AnzahlDatei(), kRecursiveDiscovery.size());
  }
  QFile::setPermissions(tree.Path("locked"), QFileDevice::Permissions(0x7700));
}

}  // namespace
