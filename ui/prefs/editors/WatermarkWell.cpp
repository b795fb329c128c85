/*
 * Keeps at most one picture waiting, hands it to the drawing thread once it matters, and puts the
 * result or the placeholder into the well.
 */
#include "ui/prefs/editors/WatermarkWell.h"

#include "platform/gui/Boxes.h"
#include "ui/main/BundlePictures.h"
#include "ui/prefs/editors/WatermarkThumbnail.h"

namespace prefedit {

void WatermarkWell::ShowPlaceholder() {
  waiting_.reset();
  drawing_.Cancel();
  well_.SetImage(WMNoImageLoaded());
}

void WatermarkWell::Show(const QString& path, bool seen, Unreadable unreadable) {
  drawing_.Cancel();
  waiting_ = Request{path, std::move(unreadable)};
  well_.SetImage(ThumbnailBeingDrawn());
  if (seen) Seen();
}

void WatermarkWell::Seen() {
  if (!waiting_) return;
  // Taken out of waiting_ before the drawing starts, so a second Seen() finds nothing and does not
  // start the same picture again.
  Request request = std::move(*waiting_);
  waiting_.reset();
  // The drawing captures just a copy of the path and touches no member; the handler keeps its own
  // copy of the request, since the local one ends with this call.
  drawing_.Start<WatermarkThumbnail>([path = request.path] { return MakeWatermarkThumbnail(path); },
                                     [this, request](const WatermarkThumbnail& drawn) {
                                       well_.SetImage(drawn.picture ? drawn.picture : WMNoImageLoaded());
                                       if (!drawn.picture && request.unreadable)
                                         request.unreadable(request.path, drawn.reason);
                                     });
}

}  // namespace prefedit
