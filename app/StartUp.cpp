#include "app/StartUp.h"

#include "app/App.h"
#include "app/FileTypes.h"
#include "app/PelbrixMenu.h"
#include "platform/gui/Boundary.h"
#include "platform/process/EndSignals.h"
#include "platform/process/InstanceChannel.h"

#include <QCoreApplication>
#include <cstdio>

int RunPelbrix(const QStringList& documents, InstanceChannel* channel) {
  FileTypes::_Initialize();
  int status = 0;
  {
    AppClass app;
    app.LongVersion = QCoreApplication::applicationVersion();
    app.SetMenuBar(&Menu());
    EndSignals endSignals([&app](int signal) { DeliverEvent([&] { app.EndBySignal(signal); }); });
    status = app.Run(documents, channel);
  }
  FileTypes::_Release();
  return status;
}

int StartPelbrix(const QStringList& documents, InstanceChannel& channel) {
  const InstanceChannel::HandOver handOver = channel.HandToRunningInstance(documents);
  switch (handOver.result) {
    case InstanceChannel::HandOver::Result::Taken:
      return 0;
    case InstanceChannel::HandOver::Result::NotTaken:
      // The other window still listens: this one takes no later starts.
      std::fprintf(stderr, "Pelbrix: the window already open did not take the files (%s); this start opens a window of its own.\n",
                   handOver.reason.toLocal8Bit().constData());
      return RunPelbrix(documents);
    case InstanceChannel::HandOver::Result::NoListener:
      break;
  }
  return RunPelbrix(documents, &channel);
}
