#pragma once
// Whether an output may replace an existing file: the job asks, and "Replace all" stops the asking
// for the rest of the job, except where the file is a source image the job has still to read.
#include "platform/gui/Dialogs.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace engine {

class OverwriteQuestion {
public:
  // The dialog's buttons; Esc or closing the dialog counts as Cancel.
  enum class Answer { Yes, ReplaceAll, Cancel };
  enum class Outcome { Write, EndJob };

  // Whether to ask before writing over the target. targetIsPendingSource: the target is the file
  // of an image still waiting in the job list; such a file is never replaced unasked.
  bool MustAsk(bool targetExists, bool targetIsPendingSource) const;
  // Records the user's answer and says what the job does next.
  Outcome Answered(Answer answer);
  // The whole step: asks through the job's overwrite dialog when it must, and says what follows.
  Outcome Decide(bool targetExists, bool targetIsPendingSource, MessageDialog& dialog,
                 const QString& outputName);

  // Sets up the dialog for outputName and shows it. Esc or closing the dialog answers Cancel.
  static Answer Ask(MessageDialog& dialog, const QString& outputName);

  bool ReplaceAllGiven() const { return replaceAll_; }

  // The dialog's texts.
  static QString Message(const QString& outputName);
  static QString Explanation();
  static QString YesCaption() { return "Yes"; }
  static QString ReplaceAllCaption() { return "Replace all"; }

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
