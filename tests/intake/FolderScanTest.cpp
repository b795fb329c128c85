// Walking a folder's top level and searching a whole tree.
#include "intake/FolderScan.h"
#include "SampleTree.h"
#include "support/ProcessorTime.h"
#include "support/UnprivilegedFileAccess.h"

#include <QDir>
#include <QFileInfo>

using namespace intaketest;

namespace {

// Keeps the order and any repeats, so comparing its result checks the sequence of finds as well as
// which items were found.
QStringList NamesOf(const QList<IntakeItem>& items) {
  QStringList names;
  for (const IntakeItem& item : items) names.append(item.name);
  return names;
}

// TopLevelWalk takes no list for unreadable folders, so the check below can fail only for the
// recursive walk. A test that expects a refused folder has to call SubfolderLoop itself.
QList<IntakeItem> Search(const QString& folder, bool recursive) {
  QList<IntakeItem> found;
  QList<UnreadableFolder> unreadable;
  Yielder yield({}, 0);
  if (recursive)
    SubfolderLoop(GetFolderItem(folder), found, unreadable, yield);
  else
    TopLevelWalk(GetFolderItem(folder), found, yield);
  EXPECT_TRUE(unreadable.isEmpty()) << "every folder here may be read";
  return found;
}

TEST(FolderScan, SearchesTheTreeDepthFirstInNameOrder) {
  SampleTree tree;
  EXPECT_EQ(NamesOf(Search(tree.root, true)), kRecursiveDiscovery);
}

TEST(FolderScan, WalksOnlyTheTopLevel) {
  SampleTree tree;
  EXPECT_EQ(NamesOf(Search(tree.root, false)), kTopLevelDiscovery);
}

TEST(FolderScan, ALinkStandsForItsTarget) {
  SampleTree tree;
  const QList<IntakeItem> found = Search(tree.root, false);
  // The index relies on the link being fourth in kTopLevelDiscovery. Its path and both dates must
  // be those of the file in the other folder, not those of the link.
  const IntakeItem& ext = found.at(3);
  const FolderItem target = GetFolderItem(tree.elsewhere + "/ext.png");
  EXPECT_EQ(ext.name, "ext.png");
  EXPECT_EQ(ext.path, QFileInfo(target.AbsolutePath()).canonicalFilePath());
  EXPECT_EQ(ext.dateM, target.ModificationDate());
  EXPECT_EQ(ext.dateC, target.CreationDate());
}

TEST(FolderScan, EntriesCarryPathAndDatesOfTheFile) {
  SampleTree tree;
  const Date when(2019, 5, 6, 7, 8, 9);
  // Set before the search and long past, so a date taken from the file's creation cannot match by
  // chance. Using last() below relies on sub/f.psd closing the recursive order.
  SetModified(tree.Path("sub/f.psd"), when);
  const QList<IntakeItem> found = Search(tree.root, true);
  const IntakeItem& psd = found.last();
  EXPECT_EQ(psd.path, tree.Path("sub/f.psd"));
  EXPECT_EQ(psd.dateM, when);
}

// Search also expects no unreadable folder, so a missing folder or a plain file must not be
// reported as one by the recursive walk: it simply yields nothing.
TEST(FolderScan, NothingFromMissingEmptyOrFileArguments) {
  SampleTree tree;
  MakeFolder(tree.root, "empty");
  for (bool recursive : {false, true}) {
    EXPECT_TRUE(Search(tree.Path("empty"), recursive).isEmpty());
    EXPECT_TRUE(Search(tree.Path("gone"), recursive).isEmpty());
    EXPECT_TRUE(Search(tree.Path("a.jpg"), recursive).isEmpty());
    QList<IntakeItem> found;
    QList<UnreadableFolder> unreadable;
    Yielder yield({}, 0);
    SubfolderLoop(FolderItem(), found, unreadable, yield);
    TopLevelWalk(FolderItem(), found, yield);
    EXPECT_TRUE(found.isEmpty());
  }
}

TEST(FolderScan, ADroppedLinkToAFolderIsSearched) {
  SampleTree tree;
  EXPECT_EQ(NamesOf(Search(tree.Path("link_to_sub"), true)), QStringList({"g.jpeg", "f.psd"}));
}

TEST(FolderScan, BundlesAreWalkedOnlyWhenDroppedThemselves) {
  SampleTree tree;
  EXPECT_EQ(NamesOf(Search(tree.Path("Viewer.app"), true)), QStringList({"e.jpg"}));
  MakeFile(tree.root, "x/Viewer.apps/h.png");
  MakeFile(tree.root, "x/app/k.png");
  MakeFile(tree.root, "x/Tool.APP/m.png");
  // k.png before h.png shows that the order ignores case: app precedes Viewer.apps, while by
  // character code V would come before a. m.png is absent because .APP ends a bundle name just as
  // .app does.
  EXPECT_EQ(NamesOf(Search(tree.Path("x"), true)), QStringList({"k.png", "h.png"}));
}

TEST(FolderScan, AVanishedItemIsSkipped) {
  testsupport::TempDir dir;
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) MakeFile(dir.qpath(), name);
  for (bool recursive : {false, true}) {
    // The first pass removes c.jpg, so it is made again for the second. It sorts last, so its turn
    // has not come when the callback first runs.
    MakeFile(dir.qpath(), "c.jpg");
    QList<IntakeItem> found;
    QList<UnreadableFolder> unreadable;
    // The listing is read before the first child; c.jpg disappears after it.
    Yielder yield([&] { QFile::remove(dir.qpath() + "/c.jpg"); }, 0);
    if (recursive)
      SubfolderLoop(GetFolderItem(dir.qpath()), found, unreadable, yield);
    else
      TopLevelWalk(GetFolderItem(dir.qpath()), found, yield);
    EXPECT_EQ(NamesOf(found), QStringList({"a.jpg", "b.jpg"}));
  }
}

TEST(FolderScan, OddNamesAreTakenAsTheyAre) {
  testsupport::TempDir dir;
  const QStringList names = {"with space.jpg", "quote\"'.png", QString::fromUtf8("ümlaut ✓.tif"),
                             "new\nline.jpg", QString::fromUtf8("日本.psd")};
  for (const QString& name : names) MakeFile(dir.qpath(), "odd dir ' \"/" + name);
  const QList<IntakeItem> found = Search(dir.qpath(), true);
  // A wrong count must stop the test, since the loop below would pass on an empty list. Names are
  // looked up, not compared in sequence, so no order is fixed for them.
  ASSERT_EQ(found.size(), names.size());
  for (const IntakeItem& item : found) {
    EXPECT_TRUE(names.contains(item.name)) << item.name.toStdString();
    EXPECT_TRUE(QFileInfo::exists(item.path)) << item.path.toStdString();
  }
}

TEST(FolderScan, FindsAnImageThirtyLevelsDown) {
  testsupport::TempDir dir;
  QString relative;
  for (int level = 0; level < 30; ++level) relative += QStringLiteral("level%1/").arg(level);
  MakeFile(dir.qpath(), relative + "deep.jpg");
  EXPECT_EQ(NamesOf(Search(dir.qpath(), true)), QStringList({"deep.jpg"}));
  EXPECT_TRUE(Search(dir.qpath(), false).isEmpty());
}

// Beside Qt's listing of the same folder with each file's dates, in the same run: 1.5 to 2.3 times
// its cost here (0.17 to 0.27 s against 0.11 to 0.16, on one core alone or shared with two busy
// loops), whatever the machine's speed and load. A listing read again for each of its items costs
// thousands of times more.
TEST(FolderScan, TakesTenThousandFilesOfOneFolder) {
  testsupport::TempDir dir;
  // Padding to five digits makes name order equal number order: 7 becomes img00007.jpg, while an
  // unpadded img10 would sort before img7. The first and last names checked below depend on it.
  for (int i = 0; i < 10000; ++i) MakeFile(dir.qpath(), QStringLiteral("img%1.jpg").arg(i, 5, 10, QChar('0')));
  QList<IntakeItem> found;
  const double ours = testsupport::LeastProcessorSeconds(3, [&] { found = Search(dir.qpath(), true); });
  int dated = 0;
  const double qt = testsupport::LeastProcessorSeconds(3, [&] {
    // The count starts over in each run; otherwise three runs would leave 30000. It grows by 1
    // only for a file whose two dates are both valid, so 10000 shows that the reference read the
    // dates too.
    dated = 0;
    for (const QFileInfo& file : QDir(dir.qpath()).entryInfoList(QDir::Files, QDir::Name))
      dated += file.lastModified().isValid() && file.metadataChangeTime().isValid();
  });
  EXPECT_EQ(dated, 10000);
  EXPECT_EQ(found.size(), 10000);
  EXPECT_EQ(found.first().name, "img00000.jpg");
  EXPECT_EQ(found.last().name, "img09999.jpg");
  EXPECT_TRUE(testsupport::AtMostTimesTheReference(ours, qt, 20));
}

// A folder that may not be read, or may be read but not entered, is passed over and named with
// the reason; the rest of the tree is searched.
TEST(FolderScan, AFolderThatCannotBeReadOrEnteredIsPassedOverAndNamed) {
  const struct {
    const char* what;
    QFileDevice::Permissions mode;
  } cases[] = {{"no access", QFileDevice::Permissions()},
               {"read, not entered", QFileDevice::Permissions(0x4444)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SampleTree tree;
    MakeFile(tree.root, "locked/h.jpg");
    QFile::setPermissions(tree.Path("locked"), c.mode);
    // Others must reach the tree to find everything else in it.
    for (const QString& folder : {tree.temp.qpath(), tree.root})
      QFile::setPermissions(folder, QFileDevice::Permissions(0x7755));
    QList<IntakeItem> found;
    QList<UnreadableFolder> unreadable;
    bool lockedOut;
    {
      testsupport::UnprivilegedFileAccess asNobody;
      // Probes whether the lock holds for this process, since an account with full rights ignores
      // permission bits. Opening h.jpg needs the right to enter its folder, so it is refused in
      // both cases, even where the names may be read.
      lockedOut = !QFile(tree.Path("locked/h.jpg")).open(QIODevice::ReadOnly);
      Yielder yield({}, 0);
      if (lockedOut) SubfolderLoop(GetFolderItem(tree.root), found, unreadable, yield);
    }
    // Given back before the skip and the checks, which may leave the test early, so that the
    // temporary tree can be removed either way.
    QFile::setPermissions(tree.Path("locked"), QFileDevice::Permissions(0x7700));
    if (!lockedOut) GTEST_SKIP() << "cannot lock a folder here";
    EXPECT_EQ(NamesOf(found), kRecursiveDiscovery);  // everything but the locked folder's h.jpg
    ASSERT_EQ(unreadable.size(), 1);
    EXPECT_EQ(unreadable[0].path, tree.Path("locked"));
    EXPECT_EQ(unreadable[0].error, EACCES);
  }
}

}  // namespace
