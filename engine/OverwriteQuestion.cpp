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

QString OverwriteQuestion::Message(const QString& outputName) {
  return "The file ''" + outputName +
         "'' still exists in the folder. Do you want to replace this file?";
}

QString OverwriteQuestion::Explanation() {
  return "Click ''Yes'' to replace the file. If you want to replace the next files too, press the "
         "button ''Replace all''.";
}

bool IsPendingSource(const QString& targetPath, const QStringList& jobPaths, int currentIndex) {
  const QFileInfo target(targetPath);
  if (!target.exists()) return false;
  const QString targetFile = target.canonicalFilePath();
  for (int i = std::max(currentIndex + 1, 0); i < jobPaths.size(); ++i) {
    const QFileInfo source(jobPaths[i]);
    if (source.exists() && source.canonicalFilePath() == targetFile) return true;
  }
  return false;
}

}  // namespace engine
