#include "support/ImageFixtures.h"
#include "support/TempDir.h"
#include "ui/main/BundlePictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using testsupport::TempDir;

namespace {

// Points the program at a resource folder for one test, and back to its own search afterwards.
struct ResourceFolderScope {
  explicit ResourceFolderScope(const QString& path) { SetApplicationResourceFolder(GetFolderItem(path)); }
  ~ResourceFolderScope() { SetApplicationResourceFolder(FolderItem()); }
};

// The build tree's resource folder, where the build draws the three pictures.
QString BuildResourceFolder() {
  const QString binary =
      qEnvironmentVariable("PELBRIX_BINARY_DIR", QCoreApplication::applicationDirPath() + "/..");
  return QDir(binary + "/resources").absolutePath();
}

void Touch(const QString& path, const QByteArray& bytes = "not a picture") {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

}  // namespace

TEST(BundlePictures, AMissingOrUnreadableFileGivesNilUntilTheFileIsThereThenTheSamePictureEverAfter) {
  TempDir dir;
  ResourceFolderScope scope(dir.qpath());
  BundlePicture picture("Sample.jpg");
  EXPECT_EQ(picture.Get(), nullptr);
  EXPECT_EQ(picture.Get(), nullptr);  // nothing kept: it looks again
  Touch(dir.qpath() + "/Sample.jpg");
  EXPECT_EQ(picture.Get(), nullptr);  // a file that is no picture
  QFile::remove(dir.qpath() + "/Sample.jpg");
  testsupport::WriteJpeg(dir.qpath() + "/Sample.jpg", testsupport::QuadrantImage(40, 30));
  const PicturePtr first = picture.Get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Width(), 40);
  EXPECT_EQ(first->Height(), 30);
  // Once loaded it stays, even when the file changes or goes.
  testsupport::WriteJpeg(dir.qpath() + "/Sample.jpg", testsupport::QuadrantImage(10, 10));
  EXPECT_EQ(picture.Get(), first);
  QFile::remove(dir.qpath() + "/Sample.jpg");
  EXPECT_EQ(picture.Get(), first);
}

TEST(BundlePictures, NoResourceFolderGivesNil) {
  TempDir dir;
  ResourceFolderScope scope(dir.qpath() + "/gone");
  EXPECT_FALSE(ApplicationResourceFolder().Exists());
  BundlePicture picture("PelbrixInfoBG.jpg");
  EXPECT_EQ(picture.Get(), nullptr);
}

TEST(BundlePictures, TheBuildDrawsAllThreeInTheSizesTheirWindowsNeedAndEachGetterKeepsItsPicture) {
  const QString folder = BuildResourceFolder();
  ASSERT_TRUE(QDir(folder).exists()) << folder.toStdString();
  ResourceFolderScope scope(folder);
  const struct {
    const char* name;
    PicturePtr (*getter)();
    int width, height;
  } cases[] = {
      {"PelbrixInfoBG", PelbrixInfoBG, 600, 260},    // the About window's size
      {"CropMusterIMG", CropMusterIMG, 320, 320},    // square, above 100 x 100 for the closest crop
      {"WMNoImageLoaded", WMNoImageLoaded, 100, 100},  // inside the 102 x 102 well
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PicturePtr picture = c.getter();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), c.width);
    EXPECT_EQ(picture->Height(), c.height);
    EXPECT_EQ(c.getter(), picture);  // two callers, one object
  }
  EXPECT_NE(PelbrixInfoBG(), CropMusterIMG());
}

TEST(BundlePictures, TheResourceFolderIsBesideTheExecutableOrInTheInstalledShareFolder) {
  TempDir dir;
  const QString root = dir.qpath();
  QDir().mkpath(root + "/build/resources");
  QDir().mkpath(root + "/prefix/bin");
  QDir().mkpath(root + "/prefix/share/pelbrix");
  QDir().mkpath(root + "/both/bin/resources");
  QDir().mkpath(root + "/both/share/pelbrix");
  QDir().mkpath(root + "/none/bin");
  QDir().mkpath(root + "/file/bin");
  Touch(root + "/file/bin/resources");
  const struct {
    QString executableFolder;
    QString expected;  // "" : nil
  } cases[] = {
      {root + "/build", root + "/build/resources"},
      {root + "/prefix/bin", root + "/prefix/share/pelbrix"},
      {root + "/both/bin", root + "/both/bin/resources"},
      {root + "/none/bin", ""},
      {root + "/file/bin", ""},  // a plain file named like the folder is no resource folder
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.executableFolder.toStdString());
    const FolderItem found = FindResourceFolder(c.executableFolder);
    EXPECT_EQ(found.IsNil() ? QString() : found.AbsolutePath(), c.expected);
  }
}
