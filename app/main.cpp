// Pelbrix: batch image resizer.
#include "app/StartUp.h"
#include "platform/gui/InstanceChannel.h"

#include <QApplication>
#include <csignal>

int main(int argc, char** argv) {
  // Past a limit on file size (ulimit -f) a write then fails with a reason we report, and the
  // file being written is cleaned up, instead of the program being killed half way through.
  std::signal(SIGXFSZ, SIG_IGN);
  QApplication qt(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Pelbrix"));
  QApplication::setApplicationVersion(QStringLiteral(PELBRIX_VERSION));
  // QApplication has taken its own options out of argv.
  const QStringList documents = DocumentArguments(argc, argv);
  // One program per user: a second start hands its documents to the first and ends.
  InstanceChannel channel;
  return StartPelbrix(documents, channel);
}
