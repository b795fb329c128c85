#include "platform/Exceptions.h"
#include "platform/TextFile.h"
#include "tests/platform/QStringPrint.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

TEST(TextFile, WritesAndReadsUtf8Whole) {
  testsupport::TempDir tmp;
  const FolderItem file = GetFolderItem(tmp.qpath() + "/a.plist");
  const QString text = QString::fromUtf8("line 1\nÄpfel 😀\r\n<key>\n");
  WriteTextFile(file, text);
  EXPECT_EQ(ReadTextFile(file), text);
  WriteTextFile(file, "short");
  EXPECT_EQ(ReadTextFile(file), "short");
  WriteTextFile(file, "");
  EXPECT_EQ(ReadTextFile(file), "");
  EXPECT_EQ(Entries(tmp.qpath()), QStringList{"a.plist"});  // no temporary left behind
  EXPECT_EQ(QFileInfo(file.AbsolutePath()).permissions() & QFile::ReadOwner, QFile::ReadOwner);
}

TEST(TextFile, KeepsPermissionsAndWritesThroughLinks) {
  testsupport::TempDir tmp;
  const QString real = tmp.qpath() + "/real.txt";
  WriteTextFile(GetFolderItem(real), "one");
  ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0640), 0);
  ASSERT_EQ(::symlink("real.txt", (tmp.path() + "/link.txt").c_str()), 0);
  WriteTextFile(GetFolderItem(tmp.qpath() + "/link.txt"), "two");
  EXPECT_TRUE(QFileInfo(tmp.qpath() + "/link.txt").isSymLink());
  EXPECT_EQ(ReadTextFile(GetFolderItem(real)), "two");
  struct stat st;
  ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(TextFile, ErrorsNameTheFileAndTheReason) {
  testsupport::TempDir tmp;
  const QString missing = tmp.qpath() + "/missing.plist";
  try {
    ReadTextFile(GetFolderItem(missing));
    FAIL() << "no exception";
  } catch (const IOException& e) {
    EXPECT_EQ(e.path(), missing.toStdString());
    EXPECT_EQ(e.reason(), "No such file or directory");
  }
  EXPECT_THROW(ReadTextFile(GetFolderItem(tmp.qpath())), IOException);  // a folder
  EXPECT_THROW(WriteTextFile(GetFolderItem(tmp.qpath() + "/no/such/folder.txt"), "x"), IOException);
  EXPECT_THROW(WriteTextFile(GetFolderItem(tmp.qpath()), "x"), IOException);
  EXPECT_THROW(WriteFileAtomic("relative.txt", "x"), IOException);
  EXPECT_TRUE(Entries(tmp.qpath()).isEmpty());
}

// A write that fails halfway (here: the file-size limit, as a full disk would) must leave the old
// file exactly as it was and report the failure. Runs in a child process because the limit and the
// ignored signal are process-wide.
TEST(TextFile, FailedWriteKeepsTheOldFile) {
  testsupport::TempDir tmp;
  const FolderItem file = GetFolderItem(tmp.qpath() + "/Default Set.plist");
  const QString old = "old content that must survive\n";
  WriteTextFile(file, old);

  const int code = testsupport::WithFileSizeLimit(4096, [&] {
    try {
      WriteTextFile(file, QString(100000, u'x'));
    } catch (const IOException& e) {
      return (e.path() == file.AbsolutePath().toStdString() && e.reason() == "File too large") ? 0 : 2;
    } catch (...) {
      return 3;
    }
    return 1;
  });
  EXPECT_EQ(code, 0) << "1: no exception, 2: wrong path or reason, 3: other exception";
  EXPECT_EQ(ReadTextFile(file), old);
  EXPECT_EQ(Entries(tmp.qpath()), QStringList{"Default Set.plist"});  // temporary removed
}

// A folder the writer may not write into. As root (who may write anywhere) the write is made by a
// child process that has given up root for "nobody".
TEST(TextFile, FolderWithoutWritePermissionRefusesAndKeepsTheFile) {
  testsupport::TempDir tmp;
  ASSERT_EQ(::chmod(tmp.path().c_str(), 0755), 0);
  const QString folder = QString::fromStdString(tmp.mkdir("locked"));
  const FolderItem file = GetFolderItem(folder + "/a.txt");
  WriteTextFile(file, "old");
  ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);

  const int code = testsupport::InChild([&] {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 10;
    try {
      WriteTextFile(file, "new");
    } catch (const IOException& e) {
      return e.reason() == "Permission denied" ? 0 : 2;
    }
    return 1;
  });
  ::chmod(QFile::encodeName(folder).constData(), 0755);
  EXPECT_EQ(code, 0) << "1: no exception, 2: other reason, 10: could not give up root";
  EXPECT_EQ(ReadTextFile(file), "old");
  EXPECT_EQ(Entries(folder), QStringList{"a.txt"});
}

}  // namespace
