/*
 * Builds a three-line failure text; a nil item is named by a placeholder, since asking it for its
 * path would throw NilObjectException instead.
 */
#include "platform/files/FileFailure.h"

#include "platform/Exceptions.h"
#include "platform/files/FolderItem.h"
#include "platform/text/Text.h"

QString DescribeFileFailure(const QString& headline, const FolderItem& file, const std::exception& e) {
  const auto* io = dynamic_cast<const IOException*>(&e);
  const QString detail = QString::fromStdString(io ? io->reason() : std::string(e.what()));
  const QString path = file.IsNil() ? QStringLiteral("(no file)") : file.AbsolutePath();
  return headline + EndOfLine() + path + EndOfLine() + detail;
}
