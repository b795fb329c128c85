#pragma once
// Only a regular file is read for its content: a named pipe waits for a writer that may never
// come, a device such as /dev/zero never ends, and a folder holds no bytes of its own.
#include <QString>
#include <sys/types.h>

// Why the item of this mode (from stat) is no file to read: "it is a folder", "it is a named
// pipe, not a file", "it is not a file"; empty for a regular file.
QString NotARegularFileReason(mode_t mode);
// The same for the item at an absolute path, links followed; empty also when nothing is there.
QString NotARegularFileReasonAt(const QString& path);
// Why a file could not be looked at or opened, from errno: "the file does not exist", for links
// that lead round in a loop "symbolic links on its path lead round in a loop", else the system's
// text.
QString FileErrorReason(int error);
