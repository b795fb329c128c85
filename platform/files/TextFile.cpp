/*
 * Reads and writes whole files in memory. Reading refuses what RegularFile won't open or what
 * exceeds the limit, and turns each failure into an IOException whose path is made showable;
 * writing passes the bytes to an AtomicFile and commits it last.
 */
#include "platform/files/TextFile.h"

#include "platform/Exceptions.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/NativePath.h"
#include "platform/files/RegularFile.h"

namespace {

[[noreturn]] void Fail(const QString& path, const QString& reason) {
  throw IOException(nativepath::Shown(path).toStdString(), reason.toStdString());
}

[[noreturn]] void FailTooLarge(const QString& path, qint64 maxBytes) {
  // 4194304 gives "4 MB"; 1000, no whole number of MB, gives "1000 bytes".
  const QString limit = maxBytes % (1 << 20) == 0 ? QStringLiteral("%1 MB").arg(maxBytes >> 20)
                                                  : QStringLiteral("%1 bytes").arg(maxBytes);
  Fail(path, "the file is larger than " + limit);
}

}  // namespace

QString ReadTextFile(const FolderItem& file, qint64 maxBytes) {
  // Bytes that are not valid UTF-8 become U+FFFD, so writing the text back would not restore them.
  return QString::fromUtf8(ReadFileBytes(file, maxBytes));
}

QByteArray ReadFileBytes(const FolderItem& file, qint64 maxBytes) {
  const QString path = file.AbsolutePath();  // nil check
  RegularFile opened(path);
  if (!opened.IsOpen()) Fail(path, opened.Reason());
  // Checked before the allocation, so an oversized file costs no memory.
  if (opened.Size() > maxBytes) FailTooLarge(path, maxBytes);
  QByteArray bytes(qsizetype(opened.Size()), Qt::Uninitialized);
  bytes.truncate(qsizetype(opened.Read(bytes.data(), bytes.size())));  // cut short since it was opened
  if (opened.ReadError()) Fail(path, FileErrorReason(opened.ReadError()));
  return bytes;
}

void WriteTextFile(const FolderItem& file, const QString& text) {
  WriteFileAtomic(file.AbsolutePath(), text.toUtf8());
}

void WriteFileAtomic(const QString& path, const QByteArray& bytes, AtomicFileOptions options) {
  AtomicFile file(path, options);
  file.Write(bytes.constData(), bytes.size());
  file.Commit();
}
