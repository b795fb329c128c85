#include "engine/OutputNaming.h"

#include "platform/Int32Math.h"
#include "platform/Text.h"

namespace engine {
namespace {

enum class RenameMode { Numbered, PrefixSuffix, Prefix, Suffix, FindReplace, Unknown };

RenameMode ModeOf(const QString& renameMode) {
  const double mode = Val(renameMode);
  if (mode == 0) return RenameMode::Numbered;
  if (mode == 1) return RenameMode::PrefixSuffix;
  if (mode == 2) return RenameMode::Prefix;
  if (mode == 3) return RenameMode::Suffix;
  if (mode == 4) return RenameMode::FindReplace;
  return RenameMode::Unknown;
}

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
  QString name;
  switch (ModeOf(settings.renameMode)) {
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
    case RenameMode::Unknown:
      name = WithoutExtension(sourceName) + ".jpg";
      break;
  }
  return {AsOneComponent(name), AddSaturating(settings.number, settings.increment)};
}

}  // namespace engine
