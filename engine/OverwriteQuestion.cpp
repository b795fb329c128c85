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
                                                     bool targetIsPendingSource,
                                                     MessageDialog& dialog,
                                                     const QString& outputName) {
  if (!MustAsk(targetExists, targetIsPendingSource)) return Outcome::Write;
  return Answered(Ask(dialog, outputName));
}

OverwriteQuestion::Answer OverwriteQuestion::Ask(MessageDialog& dialog, const QString& outputName) {
  dialog.Icon = 1;
  dialog.ActionButton()->Caption = YesCaption();
  dialog.CancelButton()->Visible = true;
  dialog.AlternateActionButton()->Visible = true;
  dialog.AlternateActionButton()->Caption = ReplaceAllCaption();
  dialog.Message = Message(outputName);
  dialog.Explanation = Explanation();
  const MessageDialogButton* pressed = dialog.ShowModal();
  if (pressed == dialog.ActionButton()) return Answer::Yes;
  if (pressed == dialog.AlternateActionButton()) return Answer::ReplaceAll;
  return Answer::Cancel;
}

QString OverwriteQuestion::Message(const QString& outputName) {
  return "The file ''" + outputName +
         "'' still exists in the folder. Do you want to replace this file?";
}

QString OverwriteQuestion::Explanation() {
  return "Click ''Yes'' to replace the file. If you want to replace the next files too, press the "
         "button ''Replace all''.";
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
