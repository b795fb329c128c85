/*
 * Judges names by text alone first, so that the item itself is asked about its state only once its
 * name has passed.
 */
#include "intake/ImageFilter.h"

#include "platform/text/Text.h"

#include <array>

bool HasImageEnding(const QString& name) {
  static const std::array<QString, 6> endings = {
      QStringLiteral(".jpg"), QStringLiteral(".jpeg"), QStringLiteral(".tif"),
      QStringLiteral(".tiff"), QStringLiteral(".png"), QStringLiteral(".psd")};
  for (const QString& ending : endings)
    if (TextEquals(Right(name, Len(ending)), ending)) return true;
  return false;
}

ImageName JudgeImageName(const QString& name) {
  // The ending is judged before the dot: ".notes.txt" answers OtherEnding, while ".jpg", which is
  // its own ending, gets past this line and answers Hidden.
  if (!HasImageEnding(name)) return ImageName::OtherEnding;
  if (Left(name, 1) == u".") return ImageName::Hidden;
  return ImageName::Image;
}

bool PassesImageFilter(const QString& name, const FolderItem& item) {
  if (JudgeImageName(name) != ImageName::Image) return false;
  if (item.IsNil() || !item.Exists()) return false;
  return item.Visible() && !item.Directory();
}

bool IsBundleName(const QString& name) { return TextEquals(Right(name, 4), QStringLiteral(".app")); }
