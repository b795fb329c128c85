#pragma once
// The real dialogs: Qt's message box, file dialogs and colour picker, each shown modally.
#include "platform/gui/Dialogs.h"

class QtDialogs : public Dialogs {
public:
  int ShowMessage(const MessageRequest& request) override;
  QString SelectFolder(const FolderRequest& request) override;
  QString GetOpenFile(const QString& prompt, const QStringList& nameFilters) override;
  std::optional<QColor> SelectColor(const QColor& initial, const QString& prompt) override;
  void Beep() override;
};
