#pragma once
// The dialogs while no one is there to answer them (the program ends because a signal asked it
// to): each message or question is answered at once, by its cancel button or else its default
// one, its text written to standard error instead; each chooser chooses nothing.
#include "platform/gui/Dialogs.h"

class UnattendedDialogs : public Dialogs {
public:
  int ShowMessage(const MessageRequest& request) override;
  QString SelectFolder(const FolderRequest&) override { return QString(); }
  QString GetOpenFile(const QString&, const QStringList&) override { return QString(); }
  std::optional<QColor> SelectColor(const QColor&, const QString&) override { return std::nullopt; }
  void Beep() override {}

  // Closes the modal dialogs open now as if cancelled; each returns once the program is back in
  // its loop.
  static void CloseOpenDialogs();
};
