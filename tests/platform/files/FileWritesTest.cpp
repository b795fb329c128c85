#include "platform/files/FileWrites.h"
#include "support/TempDir.h"

#include <QFile>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// A wait that must end on what was heard, never on its bound: it fails the test where it waits.
bool Done(FileWrites& writes) {
  return writes.AwaitDone(60s, [] {
    ADD_FAILURE() << "waited";
    return true;
  });
}

// A wait that must run to its bound: any length shows that it did not end early.
bool DoneWithin20ms(FileWrites& writes) { return writes.AwaitDone(20ms, nullptr); }

}  // namespace

// What a writer does to the file after the watch began tells whether its change is done: a write
// or a cut is done once the file is closed after it; a change of its attributes or its removal is
// done at once; nothing at all is not done (its change is still to be heard). A write left open is
// done once it is closed.
TEST(FileWrites, TheChangeIsDoneOnceItsWriterClosesTheFile) {
  testsupport::TempDir dir;
  const QString path = dir.qpath() + "/picture.tif";
  const QByteArray native = QFile::encodeName(path);
  const struct {
    const char* what;
    std::function<int()> change;  // the descriptor left open by the writer, or -1
    bool done;
  } cases[] = {
      {"nothing", [] { return -1; }, false},
      {"written and closed",
       [&] {
         const int fd = ::open(native.constData(), O_WRONLY);
         EXPECT_EQ(::write(fd, "new", 3), 3);
         ::close(fd);
         return -1;
       },
       true},
      {"written, still open",
       [&] {
         const int fd = ::open(native.constData(), O_WRONLY);
         EXPECT_EQ(::write(fd, "new", 3), 3);
         return fd;
       },
       false},
      {"cut short when opened, nothing written yet",
       [&] { return ::open(native.constData(), O_WRONLY | O_TRUNC); }, false},
      {"its times set", [&] { EXPECT_EQ(::utimensat(AT_FDCWD, native.constData(), nullptr, 0), 0); return -1; }, true},
      {"removed", [&] { EXPECT_EQ(::unlink(native.constData()), 0); return -1; }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write("old content"), 11);
    file.close();
    FileWrites writes(path);
    const int open = c.change();
    EXPECT_EQ(c.done ? Done(writes) : DoneWithin20ms(writes), c.done);
    if (open < 0) continue;
    ::close(open);
    EXPECT_TRUE(Done(writes));
  }
}

// A wait given up ends at once; a file that cannot be watched is never heard.
TEST(FileWrites, AWaitGivenUpOrAFileNotThereEndsAtOnce) {
  testsupport::TempDir dir;
  const QString path = dir.qpath() + "/picture.png";
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  FileWrites writes(path);
  ASSERT_EQ(file.write("half"), 4);
  ASSERT_TRUE(file.flush());
  int asked = 0;
  EXPECT_FALSE(writes.AwaitDone(60s, [&] { return ++asked == 1; }));
  EXPECT_EQ(asked, 1);
  FileWrites nothing(dir.qpath() + "/missing.png");
  EXPECT_FALSE(Done(nothing));
}
