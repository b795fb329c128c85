#pragma once
// Whole text files, UTF-8. Writes are atomic: a temporary file in the same folder is written and
// synced, then renamed over the target, so a failed write leaves the old file as it was.
#include "platform/AtomicFile.h"
#include "platform/FolderItem.h"
#include <QByteArray>
#include <QString>

// Throws IOException (path and reason) when the file cannot be read; NilObjectException for nil.
QString ReadTextFile(const FolderItem& file);
// The file's bytes as they are, for readers that tell the encoding themselves (XML). Throws as
// ReadTextFile.
QByteArray ReadFileBytes(const FolderItem& file);
// Throws IOException (path and reason, e.g. "No space left on device") when the file cannot be
// written; the old file is then unchanged. NilObjectException for nil.
void WriteTextFile(const FolderItem& file, const QString& text);
// The same for any bytes (see AtomicFile, also for what happens to a link at path). The new file
// gets permissions 0644, or those of the file it replaces.
void WriteFileAtomic(const QString& path, const QByteArray& bytes, AtomicFileOptions options = {});
