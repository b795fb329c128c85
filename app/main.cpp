// Pelbrix: batch image resizer.
#include "app/StartUp.h"
#include "platform/gui/InstanceChannel.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication qt(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Pelbrix"));
  QApplication::setApplicationVersion(QStringLiteral(PELBRIX_VERSION));
  const QStringList documents = DocumentArguments(QApplication::arguments());
  // One program per user: a second start hands its documents to the first and ends.
  InstanceChannel channel;
  if (channel.HandToRunningInstance(documents)) return 0;
  return RunPelbrix(documents, &channel);
}
