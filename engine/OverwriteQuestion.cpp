#include "engine/OverwriteQuestion.h"

#include <QFileInfo>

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

PendingSources::PendingSources(const QStringList& jobPaths) {
  for (int i = 0; i < jobPaths.size(); ++i) {
    const QString file = QFileInfo(jobPaths[i]).canonicalFilePath();
    if (!file.isEmpty()) lastIndex_.insert(file, i);
  }
}

bool PendingSources::IsPending(const QString& targetPath, int currentIndex) const {
  const QString file = QFileInfo(targetPath).canonicalFilePath();
  if (file.isEmpty()) return false;
  const auto found = lastIndex_.constFind(file);
  return found != lastIndex_.constEnd() && *found > currentIndex;
}

}  // namespace engine
