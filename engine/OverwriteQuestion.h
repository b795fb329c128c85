#pragma once
// Whether an output may replace an existing file: the job asks, and "Replace all" stops the asking
// for the rest of the job, except where the file is a source image the job has still to read.
#include "engine/JobHost.h"

#include <QHash>
#include <QString>
#include <QStringList>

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
// would replace an image that is still to be read. Files are compared as themselves, so a second
// path to the same file (a link) counts too.
class PendingSources {
public:
  explicit PendingSources(const QStringList& jobPaths);
  // Whether targetPath is the file of an image after currentIndex (0-based) in the job list.
  bool IsPending(const QString& targetPath, int currentIndex) const;

private:
  QHash<QString, int> lastIndex_;  // canonical path -> last job-list index holding it
};

}  // namespace engine
