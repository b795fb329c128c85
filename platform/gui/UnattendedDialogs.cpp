/*
 * Answers messages at once on standard error, and rejects the modal dialogs that are already on
 * screen.
 */
#include "platform/gui/UnattendedDialogs.h"

#include <QApplication>
#include <QDialog>
#include <cstdio>

int UnattendedDialogs::ShowMessage(const MessageRequest& request) {
  QString text = request.message;
  if (!request.explanation.isEmpty()) text += '\n' + request.explanation;
  std::fprintf(stderr, "%s: %s\n", qUtf8Printable(QApplication::applicationName()), qUtf8Printable(text));
  // A negative cancelButton means there is none: with cancelButton -1 and defaultButton 0 the
  // answer is 0.
  return request.cancelButton >= 0 ? request.cancelButton : request.defaultButton;
}

void UnattendedDialogs::CloseOpenDialogs() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible() && dialog->isModal())
      dialog->done(QDialog::Rejected);
}
