/*
 * Asks the file system why a path cannot be opened, and gathers the reasons for several paths into
 * one message.
 */
#include "app/DocumentCheck.h"

#include "platform/NativePath.h"
#include "platform/Text.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

QString WhyNotOpenable(const QString& path) {
  const QByteArray name = nativepath::ToNative(path);
  struct stat st {};
  // stat follows symbolic links, so a link whose target is gone gives ENOENT and counts as
  // missing.
  if (::stat(name.constData(), &st) != 0)
    return errno == ENOENT ? QStringLiteral("it does not exist") : QString::fromLocal8Bit(std::strerror(errno));
  if (!S_ISDIR(st.st_mode)) return QString();
  // stat succeeds even on a folder that may not be read; only opening it shows that.
  DIR* folder = ::opendir(name.constData());
  if (!folder) return QString::fromLocal8Bit(std::strerror(errno));
  ::closedir(folder);
  return QString();
}

QString UnopenableDocumentsMessage(const QStringList& paths) {
  QStringList lines;
  for (const QString& path : paths)
    if (const QString why = WhyNotOpenable(path); !why.isEmpty()) lines << path + ": " + why;
  if (lines.isEmpty()) return QString();
  return QStringLiteral("These items cannot be opened:") + EndOfLine() + EndOfLine() + lines.join(EndOfLine());
}
