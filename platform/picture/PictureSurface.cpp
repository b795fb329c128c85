/*
 * Reads, sets and floods pixels directly in the picture's own image, with coordinates checked
 * before any row is touched.
 */
#include "platform/picture/PictureSurface.h"

#include <vector>

namespace {
// scanLine first detaches an image that shares its pixels, so copies handed out earlier keep
// theirs.
QRgb* row(QImage& image, int y) { return reinterpret_cast<QRgb*>(image.scanLine(y)); }
}  // namespace

Color RGBSurface::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return Color();
  return Color::FromRgb(image_.pixel(x, y));
}

void RGBSurface::SetPixel(int x, int y, Color color) {
  if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height()) return;
  row(image_, y)[x] = color.ToRgb();
}

void RGBSurface::FloodFill(int x, int y, Color color) {
  const int w = image_.width(), h = image_.height();
  if (x < 0 || y < 0 || x >= w || y >= h) return;
  const QRgb target = row(image_, y)[x] | 0xff000000u;
  const QRgb fill = color.ToRgb();
  // Filled pixels must stop matching the target, or neighbouring runs would seed each other
  // without end.
  if (target == fill) return;

  // Scanline fill: each stack entry is a seed pixel; its whole run on that row is filled and the
  // rows above and below are scanned for new runs.
  auto matches = [&](QRgb* r, int i) { return (r[i] | 0xff000000u) == target; };
  std::vector<std::pair<int, int>> seeds{{x, y}};
  while (!seeds.empty()) {
    auto [sx, sy] = seeds.back();
    seeds.pop_back();
    QRgb* r = row(image_, sy);
    // Another seed's run may have filled this pixel since it was pushed.
    if (!matches(r, sx)) continue;
    int left = sx, right = sx;
    while (left > 0 && matches(r, left - 1)) --left;
    while (right < w - 1 && matches(r, right + 1)) ++right;
    for (int i = left; i <= right; ++i) r[i] = fill;
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= h) continue;
      QRgb* n = row(image_, ny);
      bool inRun = false;
      // One seed a run is enough, as popping it widens the run both ways: matches at 2, 3 and 5
      // push 2 and 5.
      for (int i = left; i <= right; ++i) {
        const bool m = matches(n, i);
        if (m && !inRun) seeds.emplace_back(i, ny);
        inRun = m;
      }
    }
  }
}
