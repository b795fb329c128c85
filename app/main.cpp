// Pelbrix: batch image resizer.
#include "app/JobHoldForTest.h"
#include "app/StartUp.h"
#include "platform/gui/DisplayCheck.h"
#include "platform/process/EndSignals.h"
#include "platform/process/InstanceChannel.h"
#include "platform/process/LaunchOrder.h"

#include <QApplication>
#include <csignal>
#include <cstdio>

namespace {

// Ended by SIGTERM, SIGINT or SIGHUP before the window's event loop can hear it, or after, the
// program still exits with 128 + the signal's number, never killed by it: from the first code of
// ours that runs, once the loader has linked the libraries and before their own start-up code
// (4 to 9 ms of them under load), and with the signals the parent left ignored still ignored,
// since nothing has changed them yet. Its moment is kept too: where the system does not number
// the processes it makes, it orders this start's launch within a tick (LaunchOrder.h).
void AtTheFirstCode() {
  EndSignals::EndAtOnce();
  NoteFirstCode();
}
[[gnu::used, gnu::section(".preinit_array")]] void (*atTheFirstCode)() = AtTheFirstCode;

}  // namespace

int main(int argc, char** argv) {
  // Past a limit on file size (ulimit -f) a write then fails with a reason we report, and the
  // file being written is cleaned up, instead of the program being killed half way through.
  std::signal(SIGXFSZ, SIG_IGN);
  InstanceChannel::IgnoreRelativeRuntimeFolder();
  // Qt aborts when it has no display: the user reads what is missing instead.
  DisplayCheck display;
  if (!display.MissingReason().empty()) {
    std::fprintf(stderr, "Pelbrix: %s.\n", display.MissingReason().c_str());
    return 1;
  }
  // Every argument is a document, so Qt is given none of them: a file named like one of its
  // options ("-platform", "-style") stays a file. Qt takes its settings from the environment
  // (QT_QPA_PLATFORM).
  char fallbackName[] = "pelbrix";
  char* qtArgv[] = {argc > 0 && argv[0] ? argv[0] : fallbackName, nullptr};
  int qtArgc = 1;
  QApplication qt(qtArgc, qtArgv);
  display.Release();  // Qt holds the display now
  QApplication::setApplicationName(QStringLiteral("Pelbrix"));
  QApplication::setApplicationVersion(QStringLiteral(PELBRIX_VERSION));
  const QStringList documents = DocumentArguments(argc, argv);
  jobholdfortest::HoldWhereAsked();
  // One program per user: a second start hands its documents to the first and ends.
  InstanceChannel channel;
  return StartPelbrix(documents, channel);
}
