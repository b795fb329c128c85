#include "engine/OutputNaming.h"

#include "platform/files/NativePath.h"
#include "platform/text/Int32Math.h"
#include "platform/text/Text.h"

#include <cerrno>
#include <climits>
#include <cstring>

namespace engine {
namespace {

// The name without a three- or four-letter extension (".jpg", ".jpeg", ...), looked for in that
// order. A name with neither keeps all its characters.
QString WithoutExtension(const QString& name) {
  if (Left(Right(name, 4), 1) == ".") return Left(name, Len(name) - 4);
  if (Left(Right(name, 5), 1) == ".") return Left(name, Len(name) - 5);
  return name;
}

// Output names are one path component: no folder separator, and nothing the file system refuses.
QString AsOneComponent(QString name) {
  name = ReplaceAllB(name, "/", "-");
  name = ReplaceAllB(name, ":", "-");
  name.replace(QChar(u'\0'), QChar(u'-'));
  return name;
}

}  // namespace

NamingResult MakeOutputName(const NamingSettings& settings, const QString& sourceName) {
  const QString numberText = Format(settings.number, settings.numberFormat);
  // A text that names no mode: the source's own name.
  QString name = WithoutExtension(sourceName) + ".jpg";
  const std::optional<RenameMode> mode = settings.renameMode.Numbered();
  if (mode) switch (*mode) {
    case RenameMode::Numbered:
      name = settings.prefix + numberText + settings.suffix + ".jpg";
      break;
    case RenameMode::PrefixSuffix:
      name = WithoutExtension(settings.prefix + sourceName) + settings.suffix + ".jpg";
      break;
    case RenameMode::Prefix:
      name = WithoutExtension(settings.prefix + sourceName) + ".jpg";
      break;
    case RenameMode::Suffix:
      name = WithoutExtension(sourceName) + settings.suffix + ".jpg";
      break;
    case RenameMode::FindReplace:
      name = ReplaceAllB(WithoutExtension(sourceName), settings.find, settings.replace) + ".jpg";
      break;
  }
  return {AsOneComponent(name), AddSaturating(settings.number, settings.increment)};
}

bool FitsAFileName(const QString& name) {
  // Each UTF-16 unit takes at least one byte: a longer text is too long without encoding it.
  return name.size() <= NAME_MAX && nativepath::ToNative(name).size() <= NAME_MAX;
}

QString NameTooLongReason() { return QString::fromLocal8Bit(std::strerror(ENAMETOOLONG)); }

}  // namespace engine
