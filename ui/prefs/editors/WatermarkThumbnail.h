#pragma once
// The thumbnail of the watermark picture that the "Image Watermark" page shows: at most 90 x 90
// pixels (ThumbnailSize), on a light grey ground that shows through the picture's transparent parts.
#include "platform/picture/Picture.h"

#include <QString>

namespace prefedit {

struct WatermarkThumbnail {
  PicturePtr picture;  // nullptr when the file gives none
  QString reason;      // why not, without the file's name; empty with a picture
};

// The picture drawn into its thumbnail straight from its rows as they are decoded (a JPEG at the
// smallest scale that still gives the thumbnail's size), never whole in memory. A picture beyond
// the limit of a picture read whole (Picture::kMaxBytes / 4 pixels) is too large. A file that
// changed while it was drawn is drawn again from what it holds now.
WatermarkThumbnail MakeWatermarkThumbnail(const QString& path);

// What the well shows while a thumbnail is being drawn: "Loading…" on a light grey ground, as large
// as the placeholder (100 x 100). Made at the first call and kept; window thread only.
PicturePtr ThumbnailBeingDrawn();

}  // namespace prefedit
