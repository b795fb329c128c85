#pragma once
// A file's modification time as the system counts it, in nanoseconds since 1970 (UTC): compared
// whole, so that a time cut to milliseconds on the way shows.
#include <QFile>
#include <QString>
#include <cstdint>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

namespace testsupport {

inline constexpr int64_t kNanosecondsPerSecond = 1'000'000'000;

inline int64_t ToNanoseconds(const timespec& time) { return int64_t(time.tv_sec) * kNanosecondsPerSecond + time.tv_nsec; }

inline timespec FromNanoseconds(int64_t nanoseconds) {
  return timespec{time_t(nanoseconds / kNanosecondsPerSecond), long(nanoseconds % kNanosecondsPerSecond)};
}

// -1 when the file cannot be looked at.
inline int64_t ModifiedNanoseconds(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return -1;
  return ToNanoseconds(st.st_mtim);
}

// Sets the modification and access time, as `touch -d @SECONDS.NANOSECONDS` does; false on failure.
inline bool SetModifiedNanoseconds(const QString& path, int64_t nanoseconds) {
  const timespec times[2] = {FromNanoseconds(nanoseconds), FromNanoseconds(nanoseconds)};
  return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

}  // namespace testsupport
