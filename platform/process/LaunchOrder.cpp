#include "platform/process/LaunchOrder.h"

#include <QFile>
#include <QList>
#include <atomic>
#include <ctime>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <tuple>
#include <unistd.h>

namespace {

// The start time is the 22nd field; the fields after the command's name begin with the 3rd.
constexpr qsizetype kStartTimeAfterName = 22 - 3;
// The process file system's magic number: a process's descriptor there has an inode of its own.
constexpr decltype(statfs::f_type) kPidFsMagic = 0x50494446;

// Set before any constructor runs (constant initialisation), from the first code on.
std::atomic<uint64_t> firstCodeNs{0};

uint64_t boottimeNs() {
  timespec now{};
  ::clock_gettime(CLOCK_BOOTTIME, &now);
  return uint64_t(now.tv_sec) * 1000000000u + uint64_t(now.tv_nsec);
}

// This process's number among those the system made: the inode of its descriptor in the process
// file system. 0 where descriptors of processes share one inode (before Linux 6.9).
uint64_t processNumber() {
  const int fd = int(::syscall(SYS_pidfd_open, ::getpid(), 0));
  if (fd < 0) return 0;
  struct statfs system {};
  struct stat st {};
  const bool numbered = ::fstatfs(fd, &system) == 0 && system.f_type == kPidFsMagic && ::fstat(fd, &st) == 0;
  ::close(fd);
  return numbered ? uint64_t(st.st_ino) : 0;
}

Launch readLaunch(uint64_t firstCode) {
  QFile stat(QStringLiteral("/proc/self/stat"));
  const std::optional<uint64_t> ticks = stat.open(QIODevice::ReadOnly) ? StartTicks(stat.read(4096)) : std::nullopt;
  return {ticks.value_or(0), processNumber(), firstCode};
}

}  // namespace

std::strong_ordering Launch::operator<=>(const Launch& other) const {
  if (made != 0 && other.made != 0) return made <=> other.made;
  return std::tie(ticks, firstCodeNs) <=> std::tie(other.ticks, other.firstCodeNs);
}

std::optional<uint64_t> StartTicks(const QByteArray& statLine) {
  // The command's name, in parentheses, may itself hold spaces and ")": the fields follow the last.
  const qsizetype nameEnd = statLine.lastIndexOf(')');
  if (nameEnd < 0) return std::nullopt;
  const QList<QByteArray> fields = statLine.mid(nameEnd + 1).simplified().split(' ');
  if (fields.size() <= kStartTimeAfterName) return std::nullopt;
  bool ok = false;
  const qulonglong ticks = fields[kStartTimeAfterName].toULongLong(&ok);
  if (!ok) return std::nullopt;
  return ticks;
}

void NoteFirstCode() {
  uint64_t unnoted = 0;
  firstCodeNs.compare_exchange_strong(unnoted, boottimeNs());
}

Launch ThisLaunch() {
  NoteFirstCode();
  static const Launch launch = readLaunch(firstCodeNs.load());
  return launch;
}

Launch ReadLaunch() { return readLaunch(boottimeNs()); }
