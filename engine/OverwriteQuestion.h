#pragma once
// Whether an output may replace an existing file: the job asks, and "Replace all" stops the asking
// for the rest of the job, except where the file is a source image the job has still to read.
#include "engine/JobHost.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <thread>

namespace engine {

class OverwriteQuestion {
public:
  using Answer = OverwriteAnswer;
  enum class Outcome { Write, EndJob };

  // Whether to ask before writing over the target. targetIsPendingSource: the target is the file
  // of an image still waiting in the job list; such a file is never replaced unasked.
  bool MustAsk(bool targetExists, bool targetIsPendingSource) const;
  // Records the user's answer and says what the job does next.
  Outcome Answered(Answer answer);
  // The whole step: asks the host when it must, and says what follows.
  Outcome Decide(bool targetExists, bool targetIsPendingSource, JobHost& host,
                 const QString& outputName);

  bool ReplaceAllGiven() const { return replaceAll_; }

private:
  bool replaceAll_ = false;  // one job's answer; a new job starts with a new question
};

// The source files of a job's images, taken once when the job starts, to tell whether an output
// would replace an image that is still to be read. Files are compared by their real paths (links
// resolved, as bytes), so a second path to the same file (a link) counts too.
//
// Resolving 100,000 paths takes 0.3 to 1.1 s (a realpath each), too long for the window thread the
// job runs on: it is done on a thread of its own while the job goes on. Only a question about a
// target that exists waits for it, in Thread::Await, so the window goes on meanwhile.
class PendingSources {
public:
  explicit PendingSources(const QStringList& jobPaths);
  ~PendingSources();  // stops the resolution and waits for its thread
  PendingSources(const PendingSources&) = delete;
  PendingSources& operator=(const PendingSources&) = delete;

  // Whether targetPath is the file of an image after currentIndex (0-based) in the job list.
  bool IsPending(const QString& targetPath, int currentIndex) const;

private:
  struct Resolution;
  std::shared_ptr<Resolution> resolution_;
  std::thread resolver_;
};

}  // namespace engine
