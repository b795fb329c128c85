#pragma once
// Pixel access to a picture's colour pixels: read and set single pixels, flood fill.
#include "platform/picture/Color.h"

#include <QImage>

class RGBSurface {
public:
  explicit RGBSurface(QImage& image) : image_(image) {}

  // Outside the picture: Pixel gives black, SetPixel does nothing.
  Color Pixel(int x, int y) const;
  void SetPixel(int x, int y, Color color);

  // Fills the 4-connected region of pixels that have the exact colour of (x, y) with color.
  // A start outside the picture does nothing.
  void FloodFill(int x, int y, Color color);

private:
  QImage& image_;
};
