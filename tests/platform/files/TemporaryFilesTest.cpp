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
#include <fcntl.h>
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

namespace {

// Between the thread making a file, held once its place is claimed, and the signal's handler.
int claimed[2], released[2], outcome[2];

void HoldOnceClaimed(temporaryfiles::MakeStep step) {
  char byte = 0;
  if (step == temporaryfiles::MakeStep::Claimed) {
    (void)::write(claimed[1], "c", 1);
    (void)::read(released[0], &byte, 1);
  } else {
    (void)::write(outcome[1], "e", 1);
  }
}

// Removes what is listed, lets the held thread go on, and ends once it has said what it did: made
// a file ("m") or found the program ending ("e").
void RemoveReleaseAndEnd(int) {
  temporaryfiles::RemoveAllNow();
  (void)::write(released[1], "r", 1);
  char said = 0;
  (void)::read(outcome[0], &said, 1);
  ::_exit(said == 'e' ? 0 : 1);
}

}  // namespace

// The signal comes after a thread has claimed a place for a file but before it makes it, and the
// thread goes on only once the handler has walked past the place (having waited a second for it):
// it sees that the program ends and makes no file. A hook holds the thread there, so every run
// meets that moment, which a free race met in one run of 2,000.
TEST(TemporaryFiles, NoneIsMadeOnceTheHandlerHasWalkedPast) {
  testsupport::TempDir dir;
  const int status = testsupport::InChild([&] {
    for (int* fds : {claimed, released, outcome})
      if (::pipe(fds) != 0) return 2;
    temporaryfiles::SetMakeStepHookForTest(HoldOnceClaimed);
    std::signal(SIGTERM, RemoveReleaseAndEnd);
    const int folder = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::thread([folder] {
      temporaryfiles::Make(folder, "held.");
      (void)::write(outcome[1], "m", 1);
      for (;;) ::pause();
    }).detach();
    char byte = 0;
    if (::read(claimed[0], &byte, 1) != 1) return 3;
    ::raise(SIGTERM);  // this thread takes it: the other holds the end signals off while it makes a file
    return 4;
  });
  EXPECT_EQ(status, 0) << "1: the thread made its file after the handler had walked past";
  EXPECT_EQ(Listed(dir.qpath()), QStringList());
}
