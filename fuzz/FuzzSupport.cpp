/*
 * Keeps one scratch folder for the process, made on first use and removed at exit, and writes each
 * input over a file in it.
 */
#include "FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <cstdlib>
#include <unistd.h>

namespace fuzzsupport {

QString ScratchFolder() {
  // Never destroyed: the clean-up at exit still needs it.
  static const QString* folder = [] {
    const QString base = QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    auto* path = new QString(base + QStringLiteral("/pelbrix-fuzz-%1").arg(::getpid()));
    QDir().mkpath(*path);
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(*path));
    std::atexit([] { QDir(*folder).removeRecursively(); });
    return path;
  }();
  return *folder;
}

QString AsFile(const uint8_t* data, size_t size, const char* name) {
  const QString path = ScratchFolder() + "/" + QString::fromLatin1(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
    Broken("the input file can be written");
  // QFile buffers what it writes: its destructor flushes and closes the file on return, before the
  // caller can open the path.
  return path;
}

}  // namespace fuzzsupport
