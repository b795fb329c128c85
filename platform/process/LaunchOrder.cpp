#include "platform/process/LaunchOrder.h"

#include <QFile>
#include <QList>

namespace {
// The start time is the 22nd field; the fields after the command's name begin with the 3rd.
constexpr qsizetype kStartTimeAfterName = 22 - 3;
}  // namespace

std::optional<Launch> ParseLaunch(pid_t pid, const QByteArray& statLine) {
  // The command's name, in parentheses, may itself hold spaces and ")": the fields follow the last.
  const qsizetype nameEnd = statLine.lastIndexOf(')');
  if (nameEnd < 0) return std::nullopt;
  const QList<QByteArray> fields = statLine.mid(nameEnd + 1).simplified().split(' ');
  if (fields.size() <= kStartTimeAfterName) return std::nullopt;
  bool ok = false;
  const qulonglong ticks = fields[kStartTimeAfterName].toULongLong(&ok);
  if (!ok) return std::nullopt;
  return Launch{ticks, pid};
}

std::optional<Launch> LaunchOf(pid_t pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (pid <= 0 || !stat.open(QIODevice::ReadOnly)) return std::nullopt;
  return ParseLaunch(pid, stat.read(4096));
}
