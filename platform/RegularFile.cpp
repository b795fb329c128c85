/*
 * Puts into words why a path cannot be read as a file, judged by its stat mode or an errno value.
 */
#include "platform/RegularFile.h"

#include "platform/NativePath.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

QString NotARegularFileReason(mode_t mode) {
  if (S_ISREG(mode)) return QString();
  if (S_ISDIR(mode)) return QStringLiteral("it is a folder");
  if (S_ISFIFO(mode)) return QStringLiteral("it is a named pipe, not a file");
  return QStringLiteral("it is not a file");
}

QString NotARegularFileReasonAt(const QString& path) {
  struct stat st {};
  // A stat that fails for whatever cause gives the empty reason too, so an empty result does not
  // prove a regular file is there.
  if (::stat(nativepath::ToNative(path).constData(), &st) != 0) return QString();
  return NotARegularFileReason(st.st_mode);
}

QString FileErrorReason(int error) {
  if (error == ENOENT) return QStringLiteral("the file does not exist");
  if (error == ELOOP) return QStringLiteral("symbolic links on its path lead round in a loop");
  return QString::fromLocal8Bit(std::strerror(error));
}
