/*
 * These tests run FolderItem against real files, links and folders in a temporary directory and
 * compare what it reports with what the file system holds. GetFolderItem and Child turn a path or
 * a name into an item, and that item is nil when the text cannot name one place. A non-nil item
 * may still stand for something missing. Item and TrueItem read entries from a listing that the
 * folder item keeps until Refresh, so tests that add files later depend on the order of these
 * calls. Names and times are also checked as raw bytes and nanoseconds, where a conversion to text
 * or to a Date would lose part of them.
 */
#include "platform/Exceptions.h"
#include "platform/files/FolderItem.h"
#include "platform/files/NativePath.h"
#include "platform/files/TextFile.h"
#include "support/FileTimes.h"
#include "support/HostileInputs.h"
#include "support/TempDir.h"
#include "tests/platform/QStringPrint.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The QFile closes when the helper returns, so the bytes are on disk before the caller looks at
// them. A failed ASSERT_TRUE leaves only this helper: the test is marked failed, but its body goes
// on.
void MakeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

// Gives each test its own directory and an item for it. Members are initialized in the order they
// are declared, so tmp has to stay above root, whose initializer calls tmp.qpath().
class FolderItemTest : public testing::Test {
protected:
  testsupport::TempDir tmp;
  FolderItem root{tmp.qpath()};
};

// Paths are cleaned as text, whether or not anything exists there. In "/tmp//x/./y/../z/" the
// empty and "." parts drop out and ".." cancels "y", which leaves "/tmp/x/z". A ".." at the root
// stays at the root, so "/a/../../b" becomes "/b".
TEST(FolderItemPaths, AbsolutePathsOnly) {
  EXPECT_TRUE(GetFolderItem("relative/path").IsNil());
  EXPECT_TRUE(GetFolderItem("").IsNil());
  // System calls take a path as a C string and would stop at the NUL, reaching "/a" instead of the
  // name given.
  EXPECT_TRUE(GetFolderItem(QString("/a") + QChar(0) + "b").IsNil());
  EXPECT_EQ(GetFolderItem("/tmp//x/./y/../z/").AbsolutePath(), "/tmp/x/z");
  EXPECT_EQ(GetFolderItem("/").Name(), "/");
  EXPECT_EQ(GetFolderItem("/..").AbsolutePath(), "/");
  EXPECT_EQ(GetFolderItem("/a/../../b").AbsolutePath(), "/b");
  EXPECT_TRUE(GetFolderItem("/").Parent().IsNil());
  EXPECT_EQ(GetFolderItem("/tmp").Parent().AbsolutePath(), "/");
  EXPECT_EQ(GetFolderItem("/").Child("tmp").AbsolutePath(), "/tmp");
  EXPECT_EQ(GetFolderItem("/a/b c.jpg").Name(), "b c.jpg");
  EXPECT_EQ(GetFolderItem("/a/b"), FolderItem("/a/b/"));
}

// A nil item answers only whether it is nil. Other questions throw instead of returning false or
// 0, so a nil item cannot be mistaken for a missing file, which does return those values.
TEST(FolderItemPaths, NilItemThrowsOnEveryUse) {
  const FolderItem nil;
  EXPECT_TRUE(nil.IsNil());
  EXPECT_FALSE(nil);
  EXPECT_THROW(nil.Name(), NilObjectException);
  EXPECT_THROW(nil.AbsolutePath(), NilObjectException);
  EXPECT_THROW(nil.Exists(), NilObjectException);
  EXPECT_THROW(nil.Directory(), NilObjectException);
  EXPECT_THROW(nil.Count(), NilObjectException);
  EXPECT_THROW(nil.Item(1), NilObjectException);
  EXPECT_THROW(nil.Child("a"), NilObjectException);
  EXPECT_THROW(nil.Delete(), NilObjectException);
  EXPECT_THROW(nil.CreationDate(), NilObjectException);
  EXPECT_THROW(nil.Length(), NilObjectException);
  EXPECT_THROW(ReadTextFile(nil), NilObjectException);
  EXPECT_THROW(WriteTextFile(nil, "x"), NilObjectException);
}

// A child's name has to be exactly one path component, so the result lies directly in the folder.
// "..." passes because only "." and ".." have a special meaning.
TEST_F(FolderItemTest, ChildRefusesNamesThatAreNotOneComponent) {
  for (const QString& bad : {QString(""), QString("."), QString(".."), QString("a/b"), QString("/"),
                             QString("a") + QChar(0)})
    EXPECT_TRUE(root.Child(bad).IsNil()) << bad.toStdString();
  // A valid name with nothing behind it still gives a usable item, which is how new files and
  // folders get a path. Callers have to ask Exists, not IsNil.
  const FolderItem missing = root.Child("not there.jpg");
  ASSERT_FALSE(missing.IsNil());
  EXPECT_FALSE(missing.Exists());
  EXPECT_EQ(missing.Parent(), root);
  EXPECT_EQ(missing.Length(), 0);
  EXPECT_EQ(root.Child("...").Name(), "...");
}

TEST_F(FolderItemTest, KindsOfItems) {
  MakeFile(tmp.qpath() + "/file.jpg", "12345");
  MakeFile(tmp.qpath() + "/.hidden", "");
  QDir(tmp.qpath()).mkdir("folder");
  ASSERT_EQ(::symlink((tmp.path() + "/file.jpg").c_str(), (tmp.path() + "/linkToFile").c_str()), 0);
  ASSERT_EQ(::symlink((tmp.path() + "/folder").c_str(), (tmp.path() + "/linkToFolder").c_str()), 0);
  ASSERT_EQ(::symlink((tmp.path() + "/gone").c_str(), (tmp.path() + "/broken").c_str()), 0);

  // Exists, Directory and Length follow a link, while Alias looks at the link itself. So
  // linkToFile reports the 5 bytes of "12345" and is an alias, and broken does not exist yet is an
  // alias. Visible depends on the leading dot of the name alone, which is why even the missing
  // item counts as visible.
  struct Case { const char* name; bool exists, directory, alias, visible; int64_t length; };
  for (const Case& c : {Case{"file.jpg", true, false, false, true, 5}, Case{".hidden", true, false, false, false, 0},
                        Case{"folder", true, true, false, true, 0}, Case{"linkToFile", true, false, true, true, 5},
                        Case{"linkToFolder", true, true, true, true, 0}, Case{"broken", false, false, true, true, 0},
                        Case{"missing", false, false, false, true, 0}}) {
    const FolderItem item = root.Child(c.name);
    EXPECT_EQ(item.Exists(), c.exists) << c.name;
    EXPECT_EQ(item.Directory(), c.directory) << c.name;
    EXPECT_EQ(item.Alias(), c.alias) << c.name;
    EXPECT_EQ(item.Visible(), c.visible) << c.name;
    EXPECT_EQ(item.Length(), c.length) << c.name;
  }
}

TEST_F(FolderItemTest, ItemsAreSortedAndLinksResolvedOnlyByItem) {
  for (const char* name : {"b.jpg", "B.jpg", "a.png", "C.tif", ".dot"}) MakeFile(tmp.qpath() + "/" + name, "x");
  QDir(tmp.qpath()).mkdir("sub");
  ASSERT_EQ(::symlink((tmp.path() + "/sub").c_str(), (tmp.path() + "/link").c_str()), 0);
  // A relative target is looked up from the folder that holds the link, so this one points at a
  // name that is not there.
  ASSERT_EQ(::symlink("nowhere", (tmp.path() + "/dangling").c_str()), 0);

  // Letters are compared without regard to case: plain byte order would put "B.jpg" and "C.tif"
  // before "a.png". Names that differ only in case still need a fixed order, here the capital
  // first, or indexes could change between listings.
  const QStringList expected = {".dot", "a.png", "B.jpg", "b.jpg", "C.tif", "dangling", "link", "sub"};
  ASSERT_EQ(root.Count(), expected.size());
  // Indexes start at 1, so entry i is expected[i - 1].
  for (int i = 1; i <= root.Count(); ++i) EXPECT_EQ(root.TrueItem(i).Name(), expected[i - 1]) << i;

  EXPECT_TRUE(root.TrueItem(7).Alias());
  // Item resolves the links on the way, and the temporary directory may itself be reached through
  // one, so the expected path starts from its canonical form.
  EXPECT_EQ(root.Item(7).AbsolutePath(), QDir(tmp.qpath()).canonicalPath() + "/sub");
  EXPECT_FALSE(root.Item(7).Alias());
  EXPECT_TRUE(root.TrueItem(6).Alias());
  EXPECT_TRUE(root.Item(6).IsNil());  // a broken link leads nowhere
  EXPECT_EQ(root.Item(2).Name(), "a.png");
  // With eight entries, 0 and 9 are the first indexes outside the range on either side, and they
  // give nil instead of throwing.
  EXPECT_TRUE(root.Item(0).IsNil());
  EXPECT_TRUE(root.Item(9).IsNil());

  // The listing is read once: a later file does not shift indexes until Refresh.
  MakeFile(tmp.qpath() + "/#first", "x");
  EXPECT_EQ(root.Count(), expected.size());
  EXPECT_EQ(root.TrueItem(1).Name(), ".dot");
  // Refresh makes the next call read the folder again. '#' (0x23) sorts before '.' (0x2E), so the
  // new file takes index 1 and the others move up by one.
  root.Refresh();
  EXPECT_EQ(root.Count(), expected.size() + 1);
  EXPECT_EQ(root.TrueItem(1).Name(), "#first");

  // A file or a missing item counts as having no entries; only a nil item throws here.
  EXPECT_EQ(root.Child("a.png").Count(), 0);
  EXPECT_EQ(root.Child("missing").Count(), 0);
}

// Every name the file system holds is listed, reached and resolved by its own bytes.
TEST_F(FolderItemTest, NamesThatAreNotUtf8AreListedAndReachedByTheirBytes) {
  const QByteArray folder = nativepath::ToNative(tmp.qpath());
  QList<QByteArray> names;
  for (const testsupport::NameNotUtf8& name : testsupport::NamesNotUtf8()) {
    testsupport::WriteNamedFile(folder, name.bytes, name.label);
    names << name.bytes;
  }
  // Both the link's name and its target hold a byte that is not UTF-8, so listing and resolving
  // are each tested on such a name.
  ASSERT_EQ(::symlink((folder + "/caf\xe9.jpg").constData(), (folder + "/\xe9link.jpg").constData()), 0);

  ASSERT_EQ(root.Count(), names.size() + 1);
  QList<QByteArray> listed;
  for (int i = 1; i <= root.Count(); ++i) {
    const FolderItem item = root.TrueItem(i);
    listed << nativepath::ToNative(item.Name());
    EXPECT_TRUE(item.Exists()) << listed.back().toHex().toStdString();
    EXPECT_EQ(nativepath::ToNative(item.AbsolutePath()), folder + "/" + listed.back());
  }
  QList<QByteArray> expected = names;
  expected << "\xe9link.jpg";
  // Both lists are put in byte order, so this compares which names were listed and how often, not
  // the order of the listing.
  std::sort(expected.begin(), expected.end());
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, expected);

  const FolderItem latin1 = root.Child(nativepath::FromNative("caf\xe9.jpg"));
  // The helper was given the label as the file's content, so reading "Latin-1" proves that the
  // right file was opened and not one with a similar name.
  EXPECT_EQ(latin1.Length(), int64_t(std::strlen("Latin-1")));
  EXPECT_EQ(ReadFileBytes(latin1), "Latin-1");
  for (int i = 1; i <= root.Count(); ++i) {
    if (!root.TrueItem(i).Alias()) continue;
    EXPECT_EQ(nativepath::ToNative(root.Item(i).AbsolutePath()),
              nativepath::ToNative(QDir(tmp.qpath()).canonicalPath()) + "/caf\xe9.jpg");
  }
}

// Identity belongs to the file, not to the path: a symbolic link is followed and a hard link is
// the same file under a second name, so both equal a.jpg. A missing file has no identity, which
// keeps it from matching a real one.
TEST_F(FolderItemTest, AFileIsKnownByItsIdentityWhateverPathLeadsToIt) {
  MakeFile(tmp.qpath() + "/a.jpg", "a");
  MakeFile(tmp.qpath() + "/b.jpg", "b");
  ASSERT_EQ(::symlink((tmp.path() + "/a.jpg").c_str(), (tmp.path() + "/link.jpg").c_str()), 0);
  ASSERT_EQ(::link((tmp.path() + "/a.jpg").c_str(), (tmp.path() + "/hard.jpg").c_str()), 0);
  const std::optional<FileIdentity> a = root.Child("a.jpg").Identity();
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ(root.Child("link.jpg").Identity(), a);
  EXPECT_EQ(root.Child("hard.jpg").Identity(), a);
  EXPECT_NE(root.Child("b.jpg").Identity(), a);
  EXPECT_EQ(root.Child("missing.jpg").Identity(), std::nullopt);
}

TEST_F(FolderItemTest, DeleteRemovesFilesAndEmptyFoldersOnly) {
  const FolderItem folder = root.Child("full");
  folder.CreateAsFolder();
  EXPECT_TRUE(folder.Directory());
  EXPECT_NO_THROW(folder.CreateAsFolder());  // already there
  MakeFile(folder.AbsolutePath() + "/keep.txt", "k");
  // Delete does not empty a folder first: it fails and leaves the content alone, so callers have
  // to remove the entries themselves.
  EXPECT_THROW(folder.Delete(), IOException);
  EXPECT_TRUE(folder.Child("keep.txt").Exists());

  folder.Child("keep.txt").Delete();
  EXPECT_FALSE(folder.Child("keep.txt").Exists());
  folder.Delete();
  EXPECT_FALSE(folder.Exists());
  EXPECT_THROW(folder.Delete(), IOException);
  // Only the last folder of a path is created; a missing parent is an error.
  EXPECT_THROW(root.Child("no").Child("deeper").CreateAsFolder(), IOException);

  MakeFile(tmp.qpath() + "/target", "t");
  ASSERT_EQ(::symlink((tmp.path() + "/target").c_str(), (tmp.path() + "/link").c_str()), 0);
  root.Child("link").Delete();  // removes the link, not what it leads to
  // Alias is asked because it looks at the link itself. Exists would follow the link and could not
  // tell a removed link from a broken one.
  EXPECT_FALSE(root.Child("link").Alias());
  EXPECT_TRUE(root.Child("target").Exists());
}

// A successful SetName also moves the item to the new path, so the same object can be used on. A
// refused one throws and leaves both the file and the item as they were, which the last read of
// "old" through item confirms.
TEST_F(FolderItemTest, SetNameRenamesInPlaceWithoutReplacing) {
  MakeFile(tmp.qpath() + "/old.jpg", "old");
  MakeFile(tmp.qpath() + "/taken.jpg", "taken");
  FolderItem item = root.Child("old.jpg");
  item.SetName("new.jpg");
  EXPECT_EQ(item.Name(), "new.jpg");
  EXPECT_TRUE(item.Exists());
  EXPECT_FALSE(root.Child("old.jpg").Exists());
  EXPECT_THROW(item.SetName("taken.jpg"), IOException);
  EXPECT_EQ(ReadTextFile(root.Child("taken.jpg")), "taken");
  EXPECT_THROW(item.SetName("a/b"), IOException);
  EXPECT_THROW(item.SetName(".."), IOException);
  // The item's own name is already in use, by itself, and has to be accepted rather than refused
  // as taken.
  EXPECT_NO_THROW(item.SetName("new.jpg"));
  EXPECT_EQ(ReadTextFile(item), "old");
  FolderItem missing = root.Child("missing");
  EXPECT_THROW(missing.SetName("other"), IOException);
}

TEST_F(FolderItemTest, DatesAreReadAndModificationDateSet) {
  MakeFile(tmp.qpath() + "/f.jpg", "x");
  const FolderItem file = root.Child("f.jpg");
  const Date now;
  // Birth time where the file system has one, else the modification time: either way about now.
  EXPECT_LT(std::abs(file.CreationDate().TotalSeconds() - now.TotalSeconds()), 5);
  EXPECT_LT(std::abs(file.ModificationDate().TotalSeconds() - now.TotalSeconds()), 5);

  const Date when(2001, 9, 8, 7, 6, 5);
  file.SetModificationDate(when);
  EXPECT_EQ(file.ModificationDate(), when);
  // QFileInfo reads the times independently of FolderItem, and shows that setting the modification
  // date sets the access time to the same moment.
  EXPECT_EQ(QFileInfo(file.AbsolutePath()).lastModified(), when.ToQDateTime());
  EXPECT_EQ(QFileInfo(file.AbsolutePath()).lastRead(), when.ToQDateTime());
  // Without a birth time on this file system the creation date is the modification time.
  struct statx stx {};
  // The kernel marks in stx_mask which fields it filled in, so the mask decides which of the two
  // expectations below applies.
  ASSERT_EQ(::statx(AT_FDCWD, QFile::encodeName(file.AbsolutePath()).constData(), 0, STATX_BTIME, &stx), 0);
  if ((stx.stx_mask & STATX_BTIME) && stx.stx_btime.tv_sec != 0)
    EXPECT_LT(std::abs(file.CreationDate().TotalSeconds() - now.TotalSeconds()), 5);
  else
    EXPECT_EQ(file.CreationDate(), when);
  EXPECT_NO_THROW(file.SetCreationDate(when));

  // Each read is a value of its own.
  Date copy = file.ModificationDate();
  // Changing the returned Date must not reach the file or a later read.
  copy.SetYear(1999);
  EXPECT_EQ(file.ModificationDate().Year(), 2001);

  EXPECT_THROW(root.Child("missing").SetModificationDate(when), IOException);
}

// The modification time as the file system keeps it, nanoseconds and all (a Date keeps
// milliseconds): what a link leads to gives its own, and a missing item none.
TEST_F(FolderItemTest, ModificationTimeIsReadToTheNanosecond) {
  using testsupport::SetModifiedNanoseconds;
  MakeFile(tmp.qpath() + "/f.jpg", "x");
  ASSERT_TRUE(QFile::link(tmp.qpath() + "/f.jpg", tmp.qpath() + "/link.jpg"));
  // The first value loses 432110 nanoseconds if cut to milliseconds, the second would carry into
  // the next second if rounded up, and the third is a time just above zero that must not be taken
  // for no time at all.
  for (const int64_t nanoseconds : {int64_t(1500864000'765432110), int64_t(946684799'999999999), int64_t(1)}) {
    SCOPED_TRACE(nanoseconds);
    ASSERT_TRUE(SetModifiedNanoseconds(tmp.qpath() + "/f.jpg", nanoseconds));
    for (const char* name : {"f.jpg", "link.jpg"}) {
      const std::optional<timespec> time = root.Child(name).ModificationTime();
      ASSERT_TRUE(time) << name;
      EXPECT_EQ(testsupport::ToNanoseconds(*time), nanoseconds) << name;
    }
  }
  EXPECT_FALSE(root.Child("missing").ModificationTime().has_value());
}

TEST(SpecialFolder, PreferencesFollowsXdgConfigHome) {
  testsupport::TempDir tmp;
  const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
  const QString wanted = tmp.qpath() + "/config/deeper";
  qputenv("XDG_CONFIG_HOME", wanted.toUtf8());
  // The environment belongs to the whole process, so the folder is looked up while the variable is
  // changed and checked only after it has been put back. A failed expectation then leaves nothing
  // behind for other tests.
  const FolderItem prefs = SpecialFolder::Preferences();
  qputenv("XDG_CONFIG_HOME", saved);
  EXPECT_EQ(prefs.AbsolutePath(), wanted);
  EXPECT_TRUE(prefs.Directory());  // created when missing

  // A home folder whose name is not UTF-8, without XDG_CONFIG_HOME.
  const QByteArray savedHome = qgetenv("HOME");
  // This home folder has not been created, so finding ".config" inside it as a directory shows
  // that the missing parents are made as well.
  const QByteArray home = nativepath::ToNative(tmp.qpath()) + "/J\xfcrgen";
  qputenv("HOME", home);
  qunsetenv("XDG_CONFIG_HOME");
  const FolderItem homePrefs = SpecialFolder::Preferences();
  qputenv("HOME", savedHome);
  qputenv("XDG_CONFIG_HOME", saved);
  EXPECT_EQ(nativepath::ToNative(homePrefs.AbsolutePath()), home + "/.config");
  EXPECT_TRUE(homePrefs.Directory());
}

}  // namespace
