/*
 * Reads a file's version with one stat call, joining seconds and nanoseconds into one count: 2 s
 * and 5 ns give 2000000005.
 */
#include "platform/files/FileVersion.h"

#include "platform/files/NativePath.h"

#include <sys/stat.h>

std::optional<FileVersion> FileVersionAt(const QString& path) {
  struct stat st;
  if (::stat(nativepath::ToNative(path).constData(), &st) != 0) return std::nullopt;
  const auto ns = [](const struct timespec& t) { return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; };
  return FileVersion{uint64_t(st.st_dev), uint64_t(st.st_ino), int64_t(st.st_size), ns(st.st_mtim), ns(st.st_ctim)};
}
