// The one way a file's content is read: by the path's bytes, without waiting, only what opened as
// a regular file, and never past the size it had when it was opened.
#include "platform/files/NativePath.h"
#include "platform/files/RegularFile.h"
#include "support/ChildProcess.h"
#include "support/HostileInputs.h"
#include "support/TempDir.h"
#include "tests/platform/QStringPrint.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using nativepath::FromNative;
using nativepath::ToNative;

namespace {

QByteArray ReadAll(RegularFile& file) {
  QByteArray bytes(qsizetype(file.Size()), '\0');
  bytes.truncate(qsizetype(file.Read(bytes.data(), bytes.size())));
  return bytes;
}

TEST(RegularFile, OpensTheFileOfThePathsBytes) {
  testsupport::TempDir dir;
  const QByteArray folder = ToNative(dir.qpath());
  testsupport::WriteNamedFile(folder, "caf\xe9.jpg", "Latin-1");
  testsupport::WriteNamedFile(folder, "caf\xef\xbf\xbd.jpg", "the name Qt would open instead");
  RegularFile file(FromNative(folder + "/caf\xe9.jpg"));
  ASSERT_TRUE(file.IsOpen()) << file.Reason().toStdString();
  EXPECT_EQ(file.Reason(), "");
  EXPECT_EQ(ReadAll(file), "Latin-1");
}

// A named pipe without a writer would hold a blocking open for ever, and /dev/zero never ends: what
// was opened is refused by what it is, whatever the path was when it was looked at. Opened in a
// child that an alarm ends.
TEST(RegularFile, RefusesWhatIsNoRegularFileWithoutWaiting) {
  testsupport::TempDir dir;
  ASSERT_EQ(::mkfifo(dir.file("pipe.png").c_str(), 0600), 0);
  ASSERT_EQ(::symlink("/dev/zero", dir.file("zero.png").c_str()), 0);
  ASSERT_EQ(::symlink(dir.file("pipe.png").c_str(), dir.file("to-pipe.png").c_str()), 0);
  const struct {
    QString path;
    QString reason;
  } cases[] = {
      {dir.qpath() + "/missing.png", FileErrorReason(ENOENT)},
      {dir.qpath() + "/pipe.png", "it is a named pipe, not a file"},
      {dir.qpath() + "/to-pipe.png", "it is a named pipe, not a file"},
      {dir.qpath() + "/zero.png", "it is not a file"},
      {dir.qpath(), "it is a folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    EXPECT_EQ(testsupport::AnswerWithin(10, [&] {
                RegularFile file(c.path);
                char byte = 0;
                return (file.IsOpen() ? QString("open") : file.Reason()).toStdString() + ", " +
                       std::to_string(file.Read(&byte, 1)) + " read";
              }),
              c.reason.toStdString() + ", 0 read");
  }
  EXPECT_EQ(FileErrorReason(ENOENT), "the file does not exist");
  EXPECT_EQ(FileErrorReason(EACCES), QString::fromLocal8Bit(std::strerror(EACCES)));
}

// A file that grows while it is read is read as it was when it was opened; one cut short gives what
// is left. Small reads come from the buffer, large ones past it, and moves stay within the size.
TEST(RegularFile, ReadsNoFurtherThanTheSizeItOpenedWith) {
  testsupport::TempDir dir;
  const QString path = dir.qpath() + "/grows.bin";
  QByteArray content;
  for (int i = 0; i < 3 * RegularFile::kBufferBytes; ++i) content.append(char(i * 7 % 251));
  testsupport::WriteNamedFile(ToNative(dir.qpath()), "grows.bin", content);
  RegularFile file(path);
  ASSERT_TRUE(file.IsOpen());
  testsupport::WriteNamedFile(ToNative(dir.qpath()), "grows.bin", content + content);  // in place
  EXPECT_EQ(file.Size(), content.size());

  char small[5];
  ASSERT_EQ(file.Read(small, 5), 5);
  EXPECT_EQ(QByteArray(small, 5), content.left(5));
  QByteArray large(2 * RegularFile::kBufferBytes, '\0');
  ASSERT_EQ(file.Read(large.data(), large.size()), large.size());
  EXPECT_EQ(large, content.mid(5, large.size()));
  EXPECT_TRUE(file.Seek(3));
  ASSERT_EQ(file.Read(small, 5), 5);
  EXPECT_EQ(QByteArray(small, 5), content.mid(3, 5));
  EXPECT_FALSE(file.Seek(file.Size() + 1));
  EXPECT_EQ(file.Position(), 8);
  ASSERT_TRUE(file.Seek(file.Size() - 2));
  EXPECT_EQ(file.Read(small, 5), 2);
  EXPECT_EQ(file.Read(small, 5), 0);
  EXPECT_EQ(file.ReadAt(file.Size() - 1, small, 5), 1);
  EXPECT_EQ(file.ReadAt(file.Size(), small, 5), 0);
  EXPECT_EQ(file.ReadError(), 0);

  RegularFile shrinking(path);
  ASSERT_TRUE(shrinking.IsOpen());
  ASSERT_TRUE(QFile::resize(path, 10));
  EXPECT_EQ(ReadAll(shrinking), content.left(10));
}

// Opened without waiting, but read blocking: with O_NONBLOCK left on, some FUSE and network file
// systems answer a read with EAGAIN. The status flags of every descriptor this process holds on the
// file, from /proc.
TEST(RegularFile, TheDescriptorItReadsFromBlocks) {
  testsupport::TempDir dir;
  testsupport::WriteNamedFile(ToNative(dir.qpath()), "photo.jpg", "bytes");
  const QString path = dir.qpath() + "/photo.jpg";
  RegularFile file(path);
  ASSERT_TRUE(file.IsOpen()) << file.Reason().toStdString();
  std::vector<int> flags;
  for (const QString& fd : QDir("/proc/self/fd").entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
    if (QFile::symLinkTarget("/proc/self/fd/" + fd) != path) continue;
    QFile info("/proc/self/fdinfo/" + fd);
    ASSERT_TRUE(info.open(QIODevice::ReadOnly));
    for (const QByteArray& line : info.readAll().split('\n'))
      if (line.startsWith("flags:")) flags.push_back(line.mid(6).trimmed().toInt(nullptr, 8));
  }
  ASSERT_EQ(flags.size(), 1u);
  EXPECT_EQ(flags[0] & O_NONBLOCK, 0);
  EXPECT_EQ(flags[0] & O_ACCMODE, O_RDONLY);
  char bytes[5];
  EXPECT_EQ(file.Read(bytes, 5), 5);
}

}  // namespace
