#pragma once
// A raster picture: opaque RGB pixels, an optional grey mask, a resolution and one drawing surface.
//
// Pictures are shared by reference (PicturePtr); a nil picture is nullptr. The colour pixels are
// always opaque (QImage::Format_RGB32); transparency lives in the mask, a grey picture of the same
// size where black is opaque, white fully transparent and grey level g means opacity 1 - g/255.
// A picture is used by one thread at a time.
#include "platform/picture/Color.h"

#include <QImage>
#include <cstdint>
#include <memory>

class Graphics;
class RGBSurface;
class Picture;
using PicturePtr = std::shared_ptr<Picture>;

class Picture {
public:
  // The most pixel memory one picture may take (4 bytes a pixel): 1 GiB.
  static constexpr int64_t kMaxBytes = int64_t(1) << 30;
  // The most pixels one picture may have: 268,435,456 (16384 x 16384).
  static constexpr int64_t kMaxPixels = kMaxBytes / 4;

  // A new picture filled white. depth is recorded (1, 8, 16, 24 or 32 are the usual values) but
  // every picture is stored with 32 bits a pixel. Throws OutOfBoundsException for a side below 1
  // or a picture beyond kMaxBytes, RuntimeException when the memory cannot be had.
  Picture(int width, int height, int depth = 32);
  // Adopts an image. Its alpha channel, unless opaque everywhere, becomes the mask (and the
  // colours are kept un-premultiplied); a null image throws OutOfBoundsException.
  explicit Picture(const QImage& image);
  // Adopts opaque colour pixels (Format_RGB32) and, when not null, a mask of the same size
  // (Format_RGB32 grey levels, as Mask() holds them), without copying either.
  Picture(QImage colour, QImage mask);
  ~Picture();
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  int Width() const { return image_.width(); }
  int Height() const { return image_.height(); }
  int Depth() const { return depth_; }

  // Dots per inch; 72 for a new picture.
  int HorizontalResolution = 72;
  int VerticalResolution = 72;

  // The drawing surface; the same object on every call, so its settings (fore colour, font)
  // persist between calls.
  ::Graphics& Graphics();
  // Direct pixel access; the same object on every call.
  ::RGBSurface& RGBSurface();

  // The mask. With create (the default) a picture without a mask first gets a fully opaque
  // (black) one; without it, a picture without a mask gives nullptr. The same object on every
  // call. A mask has no mask of its own: asking a mask for one gives nullptr.
  PicturePtr Mask(bool create = true);
  bool HasMask() const { return mask_ != nullptr; }
  bool IsMask() const { return isMask_; }
  // Drops the mask: the picture is opaque again.

  // The colour pixels (Format_RGB32), for drawing code and display. Code that writes through the
  // non-const access keeps the size and the format.
  const QImage& Image() const { return image_; }
  QImage& Image() { return image_; }
  // The picture as one image: Format_RGB32 without a mask, else Format_ARGB32_Premultiplied with
  // the mask as alpha. For display (image wells, previews) and for drawing it elsewhere.
  QImage ToImage() const;
  // Opacity 0..255 of one mask pixel value (any colour: its grey level counts).
  static int AlphaOfMaskPixel(QRgb maskPixel);
  // One pixel of ToImage: the colour (its own alpha ignored) premultiplied by the opacity.
  static QRgb Premultiplied(QRgb colour, int alpha) {
    auto mul = [alpha](int c) { return (c * alpha + 127) / 255; };
    return qRgba(mul(qRed(colour)), mul(qGreen(colour)), mul(qBlue(colour)), alpha);
  }

private:
  QImage image_;
  int depth_ = 32;
  bool isMask_ = false;
  PicturePtr mask_;
  std::unique_ptr<::Graphics> graphics_;
  std::unique_ptr<::RGBSurface> surface_;
};

// A new white picture, or nullptr when it cannot be made (a side below 1, too large, no memory).
PicturePtr NewPicture(int width, int height, int depth = 32);
