#pragma once
// Whether an output may replace an existing file: the job asks, and "Replace all" stops the asking
// for the rest of the job, except where the file is a source image the job has still to read.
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

  bool ReplaceAllGiven() const { return replaceAll_; }

  // The dialog's texts.
  static QString Message(const QString& outputName);
  static QString Explanation();
  static QString YesCaption() { return "Yes"; }
  static QString ReplaceAllCaption() { return "Replace all"; }

private:
  bool replaceAll_ = false;  // one job's answer; a new job starts with a new question
};

// Whether targetPath names the file of one of the job list's images after currentIndex (0-based),
// comparing the files themselves, so that a second path to the same file (a link) counts too.
bool IsPendingSource(const QString& targetPath, const QStringList& jobPaths, int currentIndex);

}  // namespace engine
