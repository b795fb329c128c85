#include "app/StartUp.h"

#include "app/App.h"
#include "app/FileTypes.h"
#include "app/HandOverTexts.h"
#include "platform/gui/Boundary.h"
#include "platform/process/EndSignals.h"
#include "platform/process/InstanceChannel.h"
#include "ui/main/ExitStatus.h"

#include <QCoreApplication>
#include <algorithm>

std::function<void(EndStep)> AtEndStep;

namespace {

void Reached(EndStep step) {
  if (AtEndStep) AtEndStep(step);
}

}  // namespace

int RunPelbrix(const QStringList& documents, InstanceChannel* channel) {
  FileTypes::_Initialize();
  int status = 0;
  {
    AppClass app;
    app.LongVersion = QCoreApplication::applicationVersion();
    EndSignals endSignals([&app](int signal) { DeliverEvent([&] { app.EndBySignal(signal); }); });
    status = app.Run(documents, channel);
    Reached(EndStep::LoopEnded);
    // A signal that came as the loop ended, too late for it to hear, still gives the status; from
    // here on one ends the program at once.
    if (const int signal = endSignals.Stop()) status = std::max(status, EndSignals::ExitStatus(signal));
    Reached(EndStep::WatchStopped);
  }
  Reached(EndStep::ApplicationGone);
  FileTypes::_Release();
  return status;
}

int StartPelbrix(const QStringList& documents, InstanceChannel& channel) {
  using Result = InstanceChannel::HandOver::Result;
  InstanceChannel::HandOver handOver = channel.HandToRunningInstance(documents);
  // Starts raced: another may have taken the socket between this one's look and its taking it.
  // That one's window takes this one's documents. A file this one may not replace stays another's.
  if (handOver.result == Result::NoListener && !channel.Claim()) {
    if (channel.AnotherListens()) handOver = channel.HandToRunningInstance(documents);
    else if (channel.LeftAlone()) handOver = {Result::LeftAlone, channel.Problem(), {}};
  }
  switch (handOver.result) {
    case Result::Taken: {
      if (handOver.refused.isEmpty()) return 0;
      QList<UnopenableItem> items;
      for (const InstanceChannel::RefusedPath& item : handOver.refused) items.append({item.path, item.why});
      handovertexts::WriteToStandardError(handovertexts::RefusedItems(items, items.size() < documents.size()));
      return kNotAllTaken;
    }
    case Result::NotTaken:
      // The other window still listens: this one takes no later starts.
      handovertexts::WriteToStandardError(handovertexts::NotTaken(handOver.reason));
      return RunPelbrix(documents);
    case Result::LeftAlone:
      // A window may listen there, or soon will: this one takes no later starts.
      handovertexts::WriteToStandardError(handovertexts::LeftAlone(handOver.reason));
      return RunPelbrix(documents);
    case Result::NoAnswer:
      // As with no window there: should the other have gone meanwhile, this one listens instead.
      handovertexts::WriteToStandardError(handovertexts::NoAnswer(handOver.reason));
      break;
    case Result::NoListener:
      break;
  }
  return RunPelbrix(documents, &channel);
}
