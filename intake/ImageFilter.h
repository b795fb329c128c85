#pragma once
// The one rule by which intake judges whether an item is an image to take.
#include "platform/files/FolderItem.h"
#include <QString>

// The name ends in ".jpg", ".jpeg", ".tif", ".tiff", ".png" or ".psd", in any letter case.
bool HasImageEnding(const QString& name);

// What the filter says of a name alone: an image's, or left out for its ending or for its "."
// (a hidden file).
enum class ImageName { Image, OtherEnding, Hidden };
ImageName JudgeImageName(const QString& name);

// The item is taken as an image: its name has an image ending and does not begin with ".", and
// the item exists, is visible and is not a folder. A folder named like an image ("2020.jpg") is
// never an image; a name beginning with "." is never one either, whatever its ending, so hidden
// companion files ("._x.psd") stay out of the batch.
bool PassesImageFilter(const QString& name, const FolderItem& item);

// The name ends in ".app" in any letter case: a bundle the recursive scan does not enter.
bool IsBundleName(const QString& name);
