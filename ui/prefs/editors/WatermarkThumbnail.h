#pragma once
// The thumbnail of the watermark picture that the "Image Watermark" page shows: at most 90 x 90
// pixels (ThumbnailSize), on a light grey ground that shows through the picture's transparent parts.
#include "platform/Picture.h"

#include <QString>

namespace prefedit {

struct WatermarkThumbnail {
  PicturePtr picture;  // nullptr when the file gives none
  QString reason;      // why not, without the file's name; empty with a picture
};

// Reads the picture (a JPEG decoded scaled down, no larger than the thumbnail needs) and draws it
// scaled into its thumbnail.
WatermarkThumbnail MakeWatermarkThumbnail(const QString& path);

}  // namespace prefedit
