#include "platform/files/FileSnapshot.h"
#include "platform/files/RegularFile.h"
#include "support/TempDir.h"
#include "tests/platform/QStringPrint.h"

#include <QFile>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

QByteArray ContentAt(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(cannot open)");
}

void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

TEST(FileSnapshot, KeepsTheContentAsItWasTaken) {
  testsupport::TempDir tmp;
  const QString path = tmp.qpath() + "/mark.png";
  Write(path, "first content");
  QString reason;
  const std::unique_ptr<FileSnapshot> snapshot = FileSnapshot::Take(path, 1 << 20, reason);
  ASSERT_TRUE(snapshot) << reason.toStdString();
  EXPECT_EQ(reason, "");
  EXPECT_EQ(snapshot->Bytes(), 13);
  Write(path, "changed");
  EXPECT_EQ(ContentAt(snapshot->Path()), "first content");
  ASSERT_TRUE(QFile::remove(path));
  EXPECT_EQ(ContentAt(snapshot->Path()), "first content");
}

// What is no regular file is refused by what it is; a file larger than the bound by its size. What is
// kept is what the file held when it was opened: a file of the kernel's that says it is empty gives
// nothing, however much it would give.
TEST(FileSnapshot, RefusesWhatIsNoFileOrHoldsMoreThanTheBound) {
  testsupport::TempDir tmp;
  Write(tmp.qpath() + "/large.png", QByteArray(101, 'x'));
  ASSERT_EQ(::mkfifo((tmp.path() + "/pipe.png").c_str(), 0600), 0);
  struct Case {
    QString path;
    QString reason;
  } cases[] = {
      {tmp.qpath() + "/missing.png", FileErrorReason(ENOENT)},
      {tmp.qpath(), "it is a folder"},
      {tmp.qpath() + "/pipe.png", "it is a named pipe, not a file"},
      {"/dev/zero", "it is not a file"},
      {tmp.qpath() + "/large.png", "the file is too large (101 bytes, at most 100)"},
  };
  for (const Case& c : cases) {
    QString reason;
    EXPECT_FALSE(FileSnapshot::Take(c.path, 100, reason)) << c.path.toStdString();
    EXPECT_EQ(reason, c.reason) << c.path.toStdString();
  }
  QString reason;
  const std::unique_ptr<FileSnapshot> kernels = FileSnapshot::Take("/proc/self/maps", 100, reason);
  ASSERT_TRUE(kernels) << reason.toStdString();
  EXPECT_EQ(kernels->Bytes(), 0);
  EXPECT_EQ(ContentAt(kernels->Path()), "");
}

}  // namespace
