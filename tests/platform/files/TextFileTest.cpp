#include "platform/Exceptions.h"
#include "platform/files/RegularFile.h"
#include "platform/files/TextFile.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "tests/platform/QStringPrint.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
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
    EXPECT_EQ(e.reason(), FileErrorReason(ENOENT).toStdString());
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
      return (e.path() == file.AbsolutePath().toStdString() && e.reason() == std::strerror(EFBIG)) ? 0 : 2;
    } catch (...) {
      return 3;
    }
    return 1;
  });
  EXPECT_EQ(code, 0) << "1: no exception, 2: wrong path or reason, 3: other exception";
  EXPECT_EQ(ReadTextFile(file), old);
  EXPECT_EQ(Entries(tmp.qpath()), QStringList{"Default Set.plist"});  // temporary removed
}

// As another user than the folder's owner (as root, who may write anywhere, the write is made by a
// child process that has given up root for "nobody"): a folder that may not be written refuses the
// file and keeps the old one; one that may be written but not listed (a drop box) takes it.
TEST(TextFile, AFolderTakesTheFileAsItsPermissionsAllow) {
  const struct {
    const char* what;
    mode_t mode;
    const char* refusal;  // nullptr: written
  } cases[] = {
      {"read only", 0555, std::strerror(EACCES)},
      {"a drop box", 0333, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir tmp;
    ASSERT_EQ(::chmod(tmp.path().c_str(), 0755), 0);
    const QString folder = QString::fromStdString(tmp.mkdir("folder"));
    const FolderItem file = GetFolderItem(folder + "/a.txt");
    WriteTextFile(file, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.mode), 0);

    const int code = testsupport::InChild([&] {
      if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 10;
      try {
        WriteTextFile(file, "new");
      } catch (const IOException& e) {
        return c.refusal && e.reason() == c.refusal ? 0 : 2;
      }
      return c.refusal ? 1 : 0;
    });
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    EXPECT_EQ(code, 0) << "1: no exception, 2: another or no reason, 10: could not give up root";
    EXPECT_EQ(ReadTextFile(file), c.refusal ? "old" : "new");
    EXPECT_EQ(Entries(folder), QStringList{"a.txt"});
  }
}

}  // namespace

namespace {

std::string ReadRefusal(const QString& path, qint64 maxBytes = kWholeFileMaxBytes) {
  try {
    return "read " + std::to_string(ReadFileBytes(GetFolderItem(path), maxBytes).size()) + " bytes";
  } catch (const IOException& e) {
    return e.reason();
  }
}

// Only a regular file is read, and nothing waits: a named pipe without a writer would hold open()
// for ever, and /dev/zero would fill the memory. Read in a child that an alarm ends.
TEST(TextFile, OnlyARegularFileIsReadAndNothingWaits) {
  testsupport::TempDir tmp;
  ASSERT_EQ(::mkfifo(tmp.file("pipe.plist").c_str(), 0600), 0);
  ASSERT_EQ(::symlink(tmp.file("pipe.plist").c_str(), tmp.file("to-pipe.plist").c_str()), 0);
  ASSERT_EQ(::symlink("/dev/zero", tmp.file("zero.plist").c_str()), 0);
  const struct {
    QString path;
    std::string reason;
  } cases[] = {
      {tmp.qpath() + "/pipe.plist", "it is a named pipe, not a file"},
      {tmp.qpath() + "/to-pipe.plist", "it is a named pipe, not a file"},
      {tmp.qpath() + "/zero.plist", "it is not a file"},
      {tmp.qpath(), "it is a folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    EXPECT_EQ(testsupport::AnswerWithin(10, [&] { return ReadRefusal(c.path); }), c.reason);
  }
}

TEST(TextFile, AFileLongerThanTheBoundIsRefused) {
  testsupport::TempDir tmp;
  const QString path = tmp.qpath() + "/a.plist";
  WriteFileAtomic(path, QByteArray(1000, 'x'));
  EXPECT_EQ(ReadRefusal(path, 1000), "read 1000 bytes");
  EXPECT_EQ(ReadRefusal(path, 999), "the file is larger than 999 bytes");
  WriteFileAtomic(path, QByteArray((1 << 20) + 1, 'x'));
  EXPECT_EQ(ReadRefusal(path, 1 << 20), "the file is larger than 1 MB");
}

// A named pipe or a device where the file is written, or a link to one, is replaced by the file:
// never opened (writing into a pipe would wait for a reader) and never written through. In a child
// that an alarm ends.
TEST(TextFile, WhatIsNoFileIsReplacedNeverWrittenThrough) {
  testsupport::TempDir tmp;
  ASSERT_EQ(::mkfifo(tmp.file("pipe.plist").c_str(), 0666), 0);
  ASSERT_EQ(::mkfifo(tmp.file("elsewhere").c_str(), 0600), 0);
  ASSERT_EQ(::symlink(tmp.file("elsewhere").c_str(), tmp.file("to-pipe.plist").c_str()), 0);
  QStringList written{"pipe.plist", "to-pipe.plist"};
  // Root may make a device of its own: the null device under another name.
  if (::mknod(tmp.file("device").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
    ASSERT_EQ(::symlink(tmp.file("device").c_str(), tmp.file("to-device.plist").c_str()), 0);
    written << "to-device.plist";
  }
  for (const QString& name : written) {
    SCOPED_TRACE(name.toStdString());
    const QString path = tmp.qpath() + "/" + name;
    EXPECT_EQ(testsupport::AnswerWithin(10, [&] {
      WriteTextFile(GetFolderItem(path), "new");
      return std::string("written");
    }), "written");
    const QFileInfo info(path);
    EXPECT_TRUE(info.isFile() && !info.isSymLink());
    EXPECT_EQ(ReadTextFile(GetFolderItem(path)), "new");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);  // a new file's, not the pipe's
  }
  struct stat st {};
  ASSERT_EQ(::stat(tmp.file("elsewhere").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  if (written.size() == 3) {
    ASSERT_EQ(::stat(tmp.file("device").c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
  }
}

}  // namespace
