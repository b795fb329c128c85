// Which items count as images, and which folders the recursive scan passes by.
#include "intake/ImageFilter.h"
#include "IntakeFixture.h"

using namespace intaketest;

namespace {

TEST(ImageFilter, JudgesNamesOfRealFiles) {
  testsupport::TempDir dir;
  struct Row {
    const char* name;
    bool taken;
  };
  // The last ending decides, ignoring case, so a.jpg.txt fails and A.JPG passes. A leading dot
  // overrules it: .hidden.jpg fails although it ends in .jpg.
  const Row rows[] = {
      {"a.jpg", true},      {"a.jpeg", true},       {"a.tif", true},       {"a.tiff", true},
      {"a.png", true},      {"a.psd", true},        {"A.JPG", true},       {"b.Jpeg", true},
      {"c.TIFF", true},     {"d.PnG", true},        {"e.PSD", true},       {"a.jpe", false},
      {"a.jfif", false},    {"a.jfx", false},       {"a.jpg.txt", false},  {"a.jpgx", false},
      {"jpg", false},       {".jpg", false},        {".hidden.jpg", false}, {"._x.psd", false},
      {"._x.png", false},   {".x.TIF", false},      {"notes.txt", false},  {"with space.png", true},
      {"ümlaut ✓.tif", true}, {"quote\"'.png", true}, {"new\nline.jpg", true}};
  for (const Row& row : rows) {
    const QString name = QString::fromUtf8(row.name);
    // The filter judges the item as well as the name, so each name gets a real file; a missing one
    // would be refused whatever its ending.
    const QString path = MakeFile(dir.qpath(), name);
    EXPECT_EQ(PassesImageFilter(name, GetFolderItem(path)), row.taken) << row.name;
  }
}

TEST(ImageFilter, AFolderNamedLikeAnImageIsNoImage) {
  testsupport::TempDir dir;
  const QString path = MakeFolder(dir.qpath(), "2020.jpg");
  // The same name would pass for a file; only the item tells that this is a folder.
  EXPECT_FALSE(PassesImageFilter("2020.jpg", GetFolderItem(path)));
}

TEST(ImageFilter, MissingItemsAndBrokenLinksAreNoImages) {
  testsupport::TempDir dir;
  EXPECT_FALSE(PassesImageFilter("gone.jpg", GetFolderItem(dir.qpath() + "/gone.jpg")));
  // The link itself exists but its target does not, so a directory entry alone is not enough to
  // pass.
  const QString link = MakeLink(dir.qpath(), "broken.jpg", dir.qpath() + "/nowhere.jpg");
  EXPECT_FALSE(PassesImageFilter("broken.jpg", GetFolderItem(link)));
  EXPECT_FALSE(PassesImageFilter("nil.jpg", FolderItem()));
}

// The ending must include the dot, in either case, and nothing need stand before it: .app counts,
// Viewerapp does not.
TEST(ImageFilter, BundleNames) {
  EXPECT_TRUE(IsBundleName("Viewer.app"));
  EXPECT_TRUE(IsBundleName("Viewer.APP"));
  EXPECT_TRUE(IsBundleName(".app"));
  EXPECT_FALSE(IsBundleName("Viewer.apps"));
  EXPECT_FALSE(IsBundleName("app"));
  EXPECT_FALSE(IsBundleName("Viewerapp"));
}

}  // namespace
