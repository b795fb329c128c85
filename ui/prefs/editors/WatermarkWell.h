#pragma once
// The well of the "Image Watermark" page and the thumbnail it waits for. The thumbnail is drawn on
// a thread below the window's (a 16384 x 16384 PNG takes 4.5 s, a large PSD 3.3 s), while the well
// shows ThumbnailBeingDrawn; each picture asked for supersedes the one before, whose drawing gives
// up at its next row and whose thumbnail never shows. While the image watermark is off and its page
// is not shown, nothing is drawn: the picture waits until either changes.
#include "platform/gui/LatestOffThread.h"

#include <QString>
#include <functional>
#include <optional>

class ImageWell;

namespace prefedit {

class WatermarkWell {
public:
  // Told, on the window thread, why the picture at a path gives no thumbnail.
  using Unreadable = std::function<void(const QString& path, const QString& reason)>;

  explicit WatermarkWell(ImageWell& well) : well_(well) {}

  // No picture: the placeholder, and nothing is drawn or waits any more.
  void ShowPlaceholder();
  // The picture at `path`: the well shows that its thumbnail is being drawn, which begins at once
  // when `seen`, else at the next Seen(). Once drawn it shows the thumbnail, or for a file that
  // gives none the placeholder, and `unreadable` is told why.
  void Show(const QString& path, bool seen, Unreadable unreadable);
  // The well is seen (its page shown) or matters (the watermark switched on): a picture waiting is
  // drawn now.
  void Seen();

private:
  struct Request {
    QString path;
    Unreadable unreadable;
  };
  ImageWell& well_;
  std::optional<Request> waiting_;  // asked for, not yet begun
  LatestOffThread drawing_;
};

}  // namespace prefedit
