/*
 * Judges paths and words the refusals. An empty reason from WhyNotOpenable means the item can be
 * taken in, and UnopenableDocuments keeps the others. Folders a search failed on already carry an
 * error number, which UnopenableFolders only puts into words. Both give the same list type, so the
 * line and message functions serve either.
 */
#include "intake/DocumentCheck.h"

#include "intake/ImageFilter.h"
#include "platform/files/FolderItem.h"
#include "platform/files/NativePath.h"
#include "platform/files/RegularFile.h"
#include "platform/text/Text.h"

#include <cerrno>
#include <sys/stat.h>

QString OpenFailureReason(int error) {
  return error == ENOENT ? QStringLiteral("it does not exist") : FileErrorReason(error);
}

QString WhyNotOpenable(const QString& path) {
  struct stat st {};
  // stat follows links, so a link is judged by its target and a dangling one gives ENOENT, "it
  // does not exist".
  if (::stat(nativepath::ToNative(path).constData(), &st) != 0) return OpenFailureReason(errno);
  const FolderItem item = GetFolderItem(path);
  if (item.IsNil()) return OpenFailureReason(ENOENT);  // no absolute path: intake cannot take it
  // Folders are settled before the name check, so one called "Photos" is not refused for lacking
  // an image ending.
  if (S_ISDIR(st.st_mode)) {
    const int error = item.FolderError();
    return error == 0 ? QString() : OpenFailureReason(error);
  }
  switch (JudgeImageName(item.Name())) {
    case ImageName::Image: return QString();
    case ImageName::OtherEnding: return QStringLiteral("not a JPEG, PNG, TIFF or PSD file name");
    case ImageName::Hidden: return QStringLiteral("a hidden file (its name begins with \".\")");
  }
  // Reached only by a value no case names, which counts as openable.
  return QString();
}

QList<UnopenableItem> UnopenableDocuments(const QStringList& paths) {
  QList<UnopenableItem> items;
  for (const QString& path : paths)
    if (const QString why = WhyNotOpenable(path); !why.isEmpty()) items.append({path, why});
  return items;
}

QList<UnopenableItem> UnopenableFolders(const QList<UnreadableFolder>& folders) {
  QList<UnopenableItem> items;
  for (const UnreadableFolder& folder : folders) items.append({folder.path, OpenFailureReason(folder.error)});
  return items;
}

QStringList UnopenableItemLines(const QList<UnopenableItem>& items) {
  QStringList lines;
  for (const UnopenableItem& item : items) lines << item.path + ": " + item.why;
  return lines;
}

QString UnopenableItemsMessage(const QList<UnopenableItem>& items) {
  if (items.isEmpty()) return QString();
  return QStringLiteral("These items cannot be opened:") + EndOfLine() + EndOfLine() +
         UnopenableItemLines(items).join(EndOfLine());
}
