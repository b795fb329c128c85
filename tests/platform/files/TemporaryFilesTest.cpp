// The temporary files being written, listed for a program that a signal ends at once: however many
// there are, each is removed in its folder, wherever that folder has gone; what was put in place
// or given up is not touched.
#include "platform/files/AtomicFile.h"
#include "platform/files/TemporaryFiles.h"
#include "support/ChildProcess.h"
#include "support/ImageFixtures.h"
#include "support/TempDir.h"
#include "tests/platform/QStringPrint.h"

#include <QDir>
#include <gtest/gtest.h>
#include <csignal>
#include <memory>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

QStringList Listed(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
}

}  // namespace

TEST(TemporaryFiles, EveryOneIsRemovedAtOnceWhereverItsFolderWent) {
  testsupport::TempDir dir;
  const QString staying = QString::fromStdString(dir.mkdir("staying"));
  const QString moving = QString::fromStdString(dir.mkdir("moving")), moved = dir.qpath() + "/moved";
  const int status = testsupport::InChild([&] {
    AtomicFile placed(staying + "/placed.txt");
    placed.Write("placed", 6);
    placed.Commit();
    { AtomicFile givenUp(staying + "/given-up.txt"); }
    std::vector<std::unique_ptr<AtomicFile>> writing;
    for (int i = 0; i < 40; ++i)
      writing.push_back(std::make_unique<AtomicFile>(QStringLiteral("%1/%2.jpg").arg(i % 2 ? staying : moving).arg(i)));
    if (Listed(staying).size() != 21 || Listed(moving).size() != 20) return 2;
    if (!QDir().rename(moving, moved)) return 3;
    testsupport::WriteBytes(moving, "a file in the folder's place");
    temporaryfiles::RemoveAllNow();
    return 0;  // the files' destructors never run, as at a signal's end
  });
  ASSERT_EQ(status, 0);
  EXPECT_EQ(Listed(staying), QStringList{"placed.txt"});
  EXPECT_EQ(Listed(moved), QStringList());
  EXPECT_TRUE(QFileInfo(moving).isFile());
}

namespace {

void RemoveAndEnd(int) {
  temporaryfiles::RemoveAllNow();
  ::_exit(0);
}

}  // namespace

// A signal that ends the program at once may come while a file is being made, on any thread: the
// file is listed before the handler looks, or the handler waits for it. Two threads make and give
// up files without pause, and a signal ends them after 2 ms, 300 times; a file made but not yet
// listed stayed in about one run of a hundred when making and listing were apart.
TEST(TemporaryFiles, NoneStaysWhenTheSignalComesWhileOneIsMade) {
  testsupport::TempDir dir;
  const QString folder = dir.qpath();
  int runsLeavingFiles = 0;
  QStringList leftNames;
  for (int run = 0; run < 300; ++run) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::signal(SIGTERM, RemoveAndEnd);
      const auto makeAndGiveUp = [&](const QString& name) {
        for (;;) AtomicFile file(folder + name, {.followLinks = false, .sync = false});
      };
      std::thread first(makeAndGiveUp, "/a.jpg"), second(makeAndGiveUp, "/b.jpg");
      for (;;) ::pause();
    }
    const timespec wait{0, 2000000};
    ::nanosleep(&wait, nullptr);
    ::kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const QStringList left = Listed(folder);
    if (!left.isEmpty()) {
      ++runsLeavingFiles;
      leftNames += left;
    }
    for (const QString& name : left) QFile::remove(folder + "/" + name);
  }
  EXPECT_EQ(runsLeavingFiles, 0) << leftNames.join(", ").toStdString();
}
