/*
 * Decides whether an output may be written over its target, from a remembered "Replace all" and
 * from whether the target is a source still to come. PendingSources maps real paths to list
 * indexes on its own thread, and IsPending waits for the finished map before it looks a target up.
 */
#include "engine/OverwriteQuestion.h"

#include "platform/files/NativePath.h"
#include "platform/gui/Thread.h"

#include <QByteArray>
#include <QHash>
#include <atomic>
#include <climits>
#include <cstdlib>

namespace engine {

bool OverwriteQuestion::MustAsk(bool targetExists, bool targetIsPendingSource) const {
  if (!targetExists) return false;
  return targetIsPendingSource || !replaceAll_;
}

OverwriteQuestion::Outcome OverwriteQuestion::Answered(Answer answer) {
  switch (answer) {
    case Answer::Yes:
      return Outcome::Write;
    case Answer::ReplaceAll:
      replaceAll_ = true;
      return Outcome::Write;
    case Answer::Cancel:
      break;
  }
  return Outcome::EndJob;
}

OverwriteQuestion::Outcome OverwriteQuestion::Decide(bool targetExists,
                                                     bool targetIsPendingSource, JobHost& host,
                                                     const QString& outputName) {
  if (!MustAsk(targetExists, targetIsPendingSource)) return Outcome::Write;
  return Answered(host.AskOverwrite(outputName));
}

namespace {

// The file's path with every link resolved, as bytes; empty when there is no such file.
QByteArray RealPath(const QString& path) {
  char resolved[PATH_MAX];
  // Any failure of realpath gives the empty array, a dangling link included.
  if (::realpath(nativepath::ToNative(path).constData(), resolved) == nullptr) return QByteArray();
  return QByteArray(resolved);
}

}  // namespace

// Shared by the resolver thread and the job. Only the resolver writes lastIndex, and it is read
// only after done is seen set, so the map needs no lock.
struct PendingSources::Resolution {
  QHash<QByteArray, int> lastIndex;  // real path -> last job-list index holding it
  std::atomic<bool> done = false;
  std::atomic<bool> stop = false;
};

PendingSources::PendingSources(const QStringList& jobPaths) : resolution_(std::make_shared<Resolution>()) {
  resolver_ = std::thread([resolution = resolution_, jobPaths, wake = Thread::Waker()] {
    for (int i = 0; i < jobPaths.size() && !resolution->stop.load(std::memory_order_relaxed); ++i) {
      QByteArray file = RealPath(jobPaths[i]);
      // A repeated file overwrites its earlier entry: in the list a, b, a the file a ends with
      // index 2.
      if (!file.isEmpty()) resolution->lastIndex.insert(std::move(file), i);
    }
    resolution->done.store(true, std::memory_order_release);
    wake();
  });
}

PendingSources::~PendingSources() {
  resolution_->stop = true;
  // A thread still joinable must not be destroyed. As stop is checked before each path, at most
  // one path is still resolved here.
  resolver_.join();
}

bool PendingSources::IsPending(const QString& targetPath, int currentIndex) const {
  const QByteArray file = RealPath(targetPath);
  if (file.isEmpty()) return false;  // nothing there to replace
  Thread::Await([this] { return resolution_->done.load(std::memory_order_acquire); });
  const auto found = resolution_->lastIndex.constFind(file);
  // Strictly later: a file last listed at 2 is pending at index 1 but not at 2, where the image
  // replaces its own source.
  return found != resolution_->lastIndex.constEnd() && *found > currentIndex;
}

}  // namespace engine
