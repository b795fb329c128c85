#include "app/StartUp.h"

#include "app/App.h"
#include "app/FileTypes.h"
#include "app/PelbrixMenu.h"
#include "platform/gui/EndSignals.h"

#include <QCoreApplication>

int RunPelbrix(const QStringList& documents, InstanceChannel* channel) {
  FileTypes::_Initialize();
  int status = 0;
  {
    AppClass app;
    app.LongVersion = QCoreApplication::applicationVersion();
    app.SetMenuBar(&Menu());
    EndSignals endSignals([&app](int signal) { app.EndBySignal(signal); });
    status = app.Run(documents, channel);
  }
  FileTypes::_Release();
  return status;
}
