// Both roads into the job list: which images end where, for drops and open-documents events.
#include "SampleTree.h"
#include "platform/files/NativePath.h"
#include "support/HostileInputs.h"

#include <algorithm>

using namespace intaketest;

namespace {

enum class Road { Drop, OpenDocuments };

void Send(IntakeRig& rig, Road road, const QStringList& paths) {
  if (road == Road::Drop)
    rig.intake.Event_DropObject(Items(paths));
  else
    rig.intake.OpenDocuments(Items(paths));
}

void ExpectConsistent(const IntakeRig& rig) {
  EXPECT_TRUE(rig.jobs.Parallel());
  EXPECT_TRUE(rig.drops.Parallel());
  EXPECT_TRUE(rig.appDrops.Parallel());
}

struct RoadCase {
  const char* what;
  Road road;
  QStringList items;  // relative to R; "." is R itself
  bool recursive;
  QStringList expected;  // the job list, unordered
};
void PrintTo(const RoadCase& c, std::ostream* os) { *os << c.what; }

class Roads : public testing::TestWithParam<RoadCase> {};

TEST_P(Roads, PutTheImagesInTheirInsertionOrder) {
  const RoadCase& c = GetParam();
  SampleTree tree;
  IntakeRig rig;
  rig.settings.SubFolderStatus = c.recursive;
  QStringList paths;
  for (const QString& item : c.items) paths.append(item == "." ? tree.root : tree.Path(item));
  Send(rig, c.road, paths);
  EXPECT_EQ(Names(rig.jobs), c.expected) << c.what;
  EXPECT_EQ(rig.jobs.AnzahlDatei(), c.expected.size());
  ExpectConsistent(rig);
  EXPECT_EQ(rig.display.frontCalls, c.road == Road::Drop ? 1 : 0);
  EXPECT_EQ(rig.appDrops.DragDropAppQuit, c.road == Road::Drop ? 0 : c.items.size());
  EXPECT_EQ(rig.appDrops.Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    SampleTree, Roads,
    testing::Values(
        RoadCase{"three files dropped: the drag's order", Road::Drop, {"a.jpg", "B.JPG", "c.png"}, false,
                 {"a.jpg", "B.JPG", "c.png"}},
        RoadCase{"three files opened: the list reversed", Road::OpenDocuments, {"a.jpg", "B.JPG", "c.png"},
                 false, {"c.png", "B.JPG", "a.jpg"}},
        RoadCase{"files and a folder dropped, top level", Road::Drop, {"a.jpg", "sub", "c.png"}, false,
                 {"a.jpg", "f.psd", "c.png"}},
        RoadCase{"files and a folder dropped, searched", Road::Drop, {"a.jpg", "sub", "c.png"}, true,
                 {"a.jpg", "f.psd", "g.jpeg", "c.png"}},
        RoadCase{"files and a folder opened, top level", Road::OpenDocuments, {"a.jpg", "sub", "c.png"}, false,
                 {"c.png", "f.psd", "a.jpg"}},
        RoadCase{"files and a folder opened, searched", Road::OpenDocuments, {"a.jpg", "sub", "c.png"}, true,
                 {"c.png", "f.psd", "g.jpeg", "a.jpg"}},
        RoadCase{"the tree dropped, top level", Road::Drop, {"."}, false, Reversed(kTopLevelDiscovery)},
        RoadCase{"the tree dropped, searched", Road::Drop, {"."}, true, Reversed(kRecursiveDiscovery)},
        RoadCase{"the tree opened, top level", Road::OpenDocuments, {"."}, false, Reversed(kTopLevelDiscovery)},
        RoadCase{"the tree opened, searched", Road::OpenDocuments, {"."}, true, Reversed(kRecursiveDiscovery)},
        RoadCase{"the tree among files, searched", Road::Drop, {".", "a.jpg"}, true,
                 Reversed(kRecursiveDiscovery) + QStringList{"a.jpg"}},
        RoadCase{"a folder named like an image, dropped with a file", Road::Drop, {"2020.jpg", "c.png"}, false,
                 {"d.tif", "c.png"}},
        RoadCase{"a folder named like an image, dropped alone", Road::Drop, {"2020.jpg"}, false, {"d.tif"}},
        RoadCase{"a bundle dropped alone is searched", Road::Drop, {"Viewer.app"}, true, {"e.jpg"}},
        RoadCase{"hidden, missing and broken items dropped", Road::Drop,
                 {".hidden.jpg", "._c.png", "broken.jpg", "gone.jpg", "x.jpe", "a.jpg"}, false, {"a.jpg"}}));

TEST(IntakeRoads, TheDropBufferHoldsTheDragReversedAndTheEventInOrder) {
  SampleTree tree;
  IntakeRig rig;
  const QStringList paths = {tree.Path("a.jpg"), tree.Path("notes.txt"), tree.Path("c.png")};
  rig.intake.Event_DropObject(Items(paths));
  EXPECT_EQ(rig.drops.DragAndDropNameArray, QStringList({"c.png", "notes.txt", "a.jpg"}));
  rig.intake.OpenDocuments(Items(paths));
  EXPECT_EQ(rig.drops.DragAndDropNameArray, QStringList({"a.jpg", "notes.txt", "c.png"}));
  EXPECT_EQ(rig.drops.DragAndDropPfadArray.first(), tree.Path("a.jpg"));
}

TEST(IntakeRoads, AddingToTheBatchPutsNewImagesInFront) {
  SampleTree tree;
  IntakeRig rig;
  rig.settings.AddFilesStatus = true;
  rig.intake.Event_DropObject(Items({tree.Path("a.jpg"), tree.Path("B.JPG")}));
  rig.intake.Event_DropObject(Items({tree.Path("c.png"), tree.Path("a.jpg")}));
  EXPECT_EQ(Names(rig.jobs), QStringList({"c.png", "a.jpg", "a.jpg", "B.JPG"}));
  rig.intake.OpenDocuments(Items({tree.Path("sub")}));
  EXPECT_EQ(Names(rig.jobs), QStringList({"f.psd", "c.png", "a.jpg", "a.jpg", "B.JPG"}));
  EXPECT_EQ(rig.jobs.AnzahlDatei(), 5);
  ExpectConsistent(rig);
}

// The images replaced or emptied away are let go, as no job will have them: told once the list
// holds what took their place. Adding to the batch lets none go.
TEST(IntakeRoads, WithoutAddingEveryDropReplacesTheBatch) {
  SampleTree tree;
  IntakeRig rig;
  rig.intake.Event_DropObject(Items({tree.Path("a.jpg"), tree.Path("B.JPG")}));
  EXPECT_TRUE(rig.display.letGoLeaving.isEmpty()) << "an empty list lets nothing go";
  rig.intake.OpenDocuments(Items({tree.Path("c.png")}));
  EXPECT_EQ(Names(rig.jobs), QStringList({"c.png"}));
  EXPECT_EQ(rig.display.letGoLeaving, QList<int32_t>{1});
  rig.intake.Event_DropObject(Items({tree.Path("notes.txt")}));
  EXPECT_TRUE(rig.jobs.DateiNameListeArray.isEmpty());
  EXPECT_EQ(rig.jobs.AnzahlDatei(), 0);
  EXPECT_EQ(rig.display.letGoLeaving, QList<int32_t>({1, 0}));
  rig.settings.AddFilesStatus = true;
  rig.intake.Event_DropObject(Items({tree.Path("a.jpg")}));
  rig.intake.OpenDocuments(Items({tree.Path("c.png")}));
  rig.intake.Event_DropObject(Items({tree.Path("notes.txt")}));
  EXPECT_EQ(rig.jobs.AnzahlDatei(), 2);
  EXPECT_EQ(rig.display.letGoLeaving, QList<int32_t>({1, 0}));
}

// The documents of an open-documents step that gave no image, as the opener is told of them: each
// place, and why it cannot be taken in where it cannot.
QStringList Told(const QList<Intake::NoImage>& none) {
  QStringList told;
  for (const Intake::NoImage& item : none) told << QString::number(item.place) + ":" + item.why;
  return told;
}

// Documents opened take the batch's place only with images: those that bring none (a missing
// file, an empty folder, searched or not, files that are no images) leave it as it was, letting
// none go; so do those whose images the opener does not accept once they are found. The opener is
// told once whether their images went in, which images each document gave (a folder's by the paths
// the job list has them by, a link's by its target's), and, document by document, of those that
// gave no image, with why where they cannot be taken in: a folder that holds none beside an image,
// also. A drop of them empties it.
TEST(IntakeRoads, OpenedDocumentsWithoutImagesLeaveTheBatch) {
  SampleTree tree;
  MakeFolder(tree.root, "empty");
  MakeFile(tree.root, "texts/notes.txt");
  const QString notAnImage = ":not a JPEG, PNG, TIFF or PSD file name";
  const struct {
    const char* what;
    QStringList items;
    bool recursive;
    bool accepted;
    QStringList jobs;
    QStringList told;  // of the documents that gave no image
    QList<QStringList> images;  // by place, those each gave (relative to R, "E/": the tree's E)
  } cases[] = {
      {"a missing file", {"gone.jpg"}, false, true, {"a.jpg"}, {"0:it does not exist"}, {{}}},
      {"an empty folder", {"empty"}, false, true, {"a.jpg"}, {"0:"}, {{}}},
      {"an empty folder searched", {"empty"}, true, true, {"a.jpg"}, {"0:"}, {{}}},
      {"files that are no images", {"notes.txt", "x.jpe"}, false, true, {"a.jpg"}, {"0" + notAnImage, "1" + notAnImage},
       {{}, {}}},
      {"an image", {"c.png"}, false, true, {"c.png"}, {}, {{"c.png"}}},
      {"an image not accepted", {"c.png"}, false, false, {"a.jpg"}, {}, {{"c.png"}}},
      {"folders without images beside an image", {"empty", "texts", "c.png", "gone.jpg"}, false, true, {"c.png"},
       {"0:", "1:", "3:it does not exist"}, {{}, {}, {"c.png"}, {}}},
      {"a folder searched beside an image", {"c.png", "sub"}, true, true, {"f.psd", "g.jpeg", "c.png"}, {},
       {{"c.png"}, {"sub/deeper/g.jpeg", "sub/f.psd"}}},
      {"an image through a link, and a folder of one", {"link_to_file.jpg", "."}, false, true,
       {"ext.png", "c.png", "B.JPG", "a.jpg", "link_to_file.jpg"}, {},
       {{"link_to_file.jpg"}, {"a.jpg", "B.JPG", "c.png", "E/ext.png"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    IntakeRig rig;
    rig.settings.SubFolderStatus = c.recursive;
    rig.intake.Event_DropObject(Items({tree.Path("a.jpg")}));
    QStringList paths;
    for (const QString& item : c.items) paths << (item == "." ? tree.root : tree.Path(item));
    QList<QStringList> images;
    for (const QStringList& gave : c.images) {
      images.append(QStringList());
      for (const QString& image : gave)
        images.back() << (image.startsWith("E/") ? tree.elsewhere + image.mid(1) : tree.Path(image));
    }
    int asked = 0, toldTimes = 0;
    QStringList told;
    QList<QStringList> toldImages;
    std::optional<bool> listed;
    const Intake::Looked looked = [&](bool imagesListed, const QList<QStringList>& gave,
                                      const QList<Intake::NoImage>& none) {
      told = Told(none), ++toldTimes, listed = imagesListed, toldImages = gave;
    };
    rig.intake.OpenDocuments(Items(paths), [&] { return ++asked, c.accepted; }, looked);
    const bool found =
        std::any_of(images.begin(), images.end(), [](const QStringList& gave) { return !gave.isEmpty(); });
    const bool imagesIn = found && c.accepted;
    EXPECT_EQ(Names(rig.jobs), c.jobs);
    EXPECT_EQ(asked, found ? 1 : 0) << "asked only of images found";
    EXPECT_EQ(told, c.told);
    EXPECT_EQ(toldTimes, 1);
    EXPECT_EQ(listed, imagesIn);
    EXPECT_EQ(toldImages, images);
    EXPECT_EQ(rig.display.letGoLeaving, imagesIn ? QList<int32_t>{int32_t(c.jobs.size())} : QList<int32_t>{});
    EXPECT_EQ(rig.display.statusTexts.last(), QStringLiteral("%1 loaded").arg(c.jobs.size()));
    EXPECT_EQ(rig.display.resizeEnabled, true);
    ExpectConsistent(rig);
  }
  IntakeRig rig;
  rig.intake.Event_DropObject(Items({tree.Path("a.jpg")}));
  rig.intake.Event_DropObject(Items({tree.Path("empty")}));
  EXPECT_EQ(rig.jobs.AnzahlDatei(), 0);
}

TEST(IntakeRoads, OnlyOpenDocumentsEventsAreHandled) {
  SampleTree tree;
  IntakeRig rig;
  const QList<FolderItem> docs = Items({tree.Path("a.jpg")});
  EXPECT_FALSE(rig.intake.Event_HandleAppleEvent("aevt", "oapp", docs));
  EXPECT_FALSE(rig.intake.Event_HandleAppleEvent("misc", "odoc", docs));
  EXPECT_FALSE(rig.intake.Event_HandleAppleEvent("AEVT", "odoc", docs));
  EXPECT_EQ(rig.appDrops.DragDropAppQuit, 0);
  EXPECT_TRUE(rig.display.statusTexts.isEmpty());
  // Without a list of documents: handled, nothing else happens.
  EXPECT_TRUE(rig.intake.Event_HandleAppleEvent("aevt", "odoc", std::nullopt));
  EXPECT_TRUE(rig.display.statusTexts.isEmpty());
  EXPECT_FALSE(rig.display.resizeEnabled.has_value());
  // An empty list still runs the step.
  EXPECT_TRUE(rig.intake.Event_HandleAppleEvent("aevt", "odoc", QList<FolderItem>{}));
  EXPECT_EQ(rig.appDrops.DragDropAppQuit, 0);
  EXPECT_EQ(rig.display.statusTexts, QStringList({"no image"}));
  EXPECT_EQ(rig.display.resizeEnabled, false);
}

TEST(IntakeRoads, TheDocumentCountOnlyGrows) {
  SampleTree tree;
  IntakeRig rig;
  rig.intake.OpenDocuments(Items({tree.Path("a.jpg"), tree.Path("notes.txt")}));
  // A missing document and a nil reference are not taken in and not counted.
  QList<FolderItem> docs = Items({tree.Path("c.png"), tree.Path("gone.jpg"), tree.Path("B.JPG")});
  docs.append(FolderItem());
  docs.append(GetFolderItem(tree.Path("sub")));
  rig.intake.OpenDocuments(docs);
  EXPECT_EQ(rig.appDrops.DragDropAppQuit, 5);
  rig.jobs.Clear();
  rig.intake.Event_DropObject(Items({tree.Path("a.jpg")}));
  rig.intake.OpenDocuments({});
  EXPECT_EQ(rig.appDrops.DragDropAppQuit, 5);
  ExpectConsistent(rig);
}

// Names from old archives and camera cards, in Latin-1 bytes, are images like any other: every road
// takes them, with the bytes that name their files.
TEST(IntakeRoads, ALatin1FolderGivesEveryImageByItsBytes) {
  testsupport::TempDir dir;
  const QByteArray folder = nativepath::ToNative(dir.qpath()) + "/archiv\xe9";
  ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
  ASSERT_EQ(::mkdir((folder + "/\xe9t\xe9").constData(), 0755), 0);
  for (const QByteArray& name : testsupport::Latin1FolderNames()) testsupport::WriteNamedFile(folder, name, "x");
  testsupport::WriteNamedFile(folder + "/\xe9t\xe9", "plage.png", "x");
  const QString path = nativepath::FromNative(folder);
  const QList<QByteArray> topLevel = testsupport::Latin1FolderNames();

  struct Case {
    const char* what;
    Road road;
    QStringList items;
    bool recursive;
    QList<QByteArray> expected;  // the paths in the job list, relative to the folder, unordered
  };
  const Case cases[] = {
      {"dropped, top level", Road::Drop, {path}, false, topLevel},
      {"opened, searched", Road::OpenDocuments, {path}, true, topLevel + QList<QByteArray>{"\xe9t\xe9/plage.png"}},
      {"each file opened", Road::OpenDocuments,
       {path + "/" + nativepath::FromNative("caf\xe9.jpg"), path + "/" + nativepath::FromNative("\xff\xfe.jpg")},
       false, {"caf\xe9.jpg", "\xff\xfe.jpg"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IntakeRig rig;
    rig.settings.SubFolderStatus = c.recursive;
    Send(rig, c.road, c.items);
    QList<QByteArray> taken;
    for (int i = 0; i < rig.jobs.AnzahlDatei(); ++i) {
      const QByteArray bytes = nativepath::ToNative(rig.jobs.DateiPfadListeArray[i]);
      ASSERT_TRUE(bytes.startsWith(folder + "/")) << bytes.toHex().toStdString();
      taken << bytes.mid(folder.size() + 1);
      EXPECT_EQ(nativepath::ToNative(rig.jobs.DateiNameListeArray[i]), taken.back().mid(taken.back().lastIndexOf('/') + 1));
    }
    QList<QByteArray> expected = c.expected;
    std::sort(taken.begin(), taken.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(taken, expected);
    EXPECT_EQ(rig.display.statusTexts.last(), QString::number(expected.size()) + " loaded");
    ExpectConsistent(rig);
  }
}

}  // namespace
