/*
 * Checks on real files in a temporary folder that a snapshot is a copy independent of its source,
 * and that Take gives null and a worded reason for anything it refuses. The helpers write the
 * source and read back whatever a path holds, so each check compares bytes on disk.
 */
#include "platform/FileSnapshot.h"
#include "tests/platform/QStringPrint.h"
#include "support/TempDir.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

QByteArray ContentAt(const QString& path) {
  QFile file(path);
  // The marker text keeps a failed open distinct from an empty file.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(cannot open)");
}

// Opening for writing truncates, and the file is closed on return, so the next read sees only
// these bytes.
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

// A file of the kernel's says it is empty and holds more: the bound holds for what it gives, as it
// does for a file that grows while it is copied.
TEST(FileSnapshot, RefusesWhatIsNoFileOrHoldsMoreThanTheBound) {
  testsupport::TempDir tmp;
  // One byte over the bound of 100 that the cases pass.
  Write(tmp.qpath() + "/large.png", QByteArray(101, 'x'));
  ASSERT_EQ(::mkfifo((tmp.path() + "/pipe.png").c_str(), 0600), 0);
  struct Case {
    QString path;
    QString reason;
  } cases[] = {
      {tmp.qpath() + "/missing.png", "the file does not exist"},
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
  EXPECT_FALSE(FileSnapshot::Take("/proc/self/maps", 100, reason));
  // The size of this listing varies by process, so only the text around the number is compared.
  EXPECT_TRUE(reason.startsWith("the file is too large (")) << reason.toStdString();
  EXPECT_TRUE(reason.endsWith(" bytes, at most 100)")) << reason.toStdString();
}

}  // namespace
