#pragma once
// Whole text files, UTF-8. Writes are atomic: a temporary file in the same folder is written and
// synced, then renamed over the target, so a failed write leaves the old file as it was.
#include "platform/files/AtomicFile.h"
#include "platform/files/FolderItem.h"
#include <QByteArray>
#include <QString>

// The most bytes a whole file is read into memory by default.
inline constexpr qint64 kWholeFileMaxBytes = qint64(64) << 20;

// The file's bytes as they are, for readers that tell the encoding themselves (XML), as many as
// it held when it was opened. Only a regular file (a link is followed) of at most maxBytes is read
// (RegularFile): a named pipe, a device or a folder is refused without waiting ("it is a named
// pipe, not a file"), and so is a longer file ("the file is larger than 4 MB"). Throws IOException
// (path and reason) when the file cannot be read or is refused; NilObjectException for nil.
QByteArray ReadFileBytes(const FolderItem& file, qint64 maxBytes = kWholeFileMaxBytes);
// The same as text, from UTF-8.
QString ReadTextFile(const FolderItem& file, qint64 maxBytes = kWholeFileMaxBytes);
// Throws IOException (path and reason, e.g. "No space left on device") when the file cannot be
// written; the old file is then unchanged. NilObjectException for nil.
void WriteTextFile(const FolderItem& file, const QString& text);
// The same for any bytes (see AtomicFile, also for what happens to a link at path). The new file
// gets permissions 0644, or those of the file it replaces.
void WriteFileAtomic(const QString& path, const QByteArray& bytes, AtomicFileOptions options = {});
