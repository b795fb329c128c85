/*
 * Makes pictures from a size, an image or ready pixels, and joins colour and mask again into one
 * image. Transparency travels as inverted grey: the constructor that takes an image splits alpha
 * off into a mask picture, and ToImage turns the mask's grey back into alpha. A mask is itself a
 * Picture with isMask_ set, which keeps Mask() from nesting. Drawing and pixel surfaces are made
 * on first use and then stay with the picture.
 */
#include "platform/picture/Picture.h"

#include "platform/Exceptions.h"
#include "platform/picture/Graphics.h"
#include "platform/picture/PictureSurface.h"

#include <new>
#include <string>

namespace {

QImage allocateWhite(int width, int height) {
  if (width < 1 || height < 1)
    throw OutOfBoundsException("Picture size " + std::to_string(width) + " x " +
                               std::to_string(height));
  // Widened to 64 bits before multiplying, as 65536 x 65536 would overflow an int. The limit
  // itself passes: 16384 x 16384 is exactly 1 GiB.
  if (int64_t(width) * height * 4 > Picture::kMaxBytes)
    throw OutOfBoundsException("Picture size " + std::to_string(width) + " x " +
                               std::to_string(height) + " is too large");
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull()) throw RuntimeException("OutOfMemoryException");
  image.fill(0xffffffffu);
  return image;
}

// An image with an alpha channel that is fully opaque everywhere needs no mask.
bool isOpaque(const QImage& argb) {
  for (int y = 0; y < argb.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < argb.width(); ++x)
      if (qAlpha(row[x]) != 255) return false;
  }
  return true;
}

}  // namespace

Picture::Picture(int width, int height, int depth) : image_(allocateWhite(width, height)), depth_(depth) {}

Picture::Picture(const QImage& image) {
  if (image.isNull()) throw OutOfBoundsException("Picture from an empty image");
  // Converting to straight ARGB32 undoes any premultiplication, so the colours stored below are
  // the full ones.
  const QImage argb =
      image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_ARGB32) : QImage();
  if (argb.isNull() || isOpaque(argb)) {
    image_ = image.convertToFormat(QImage::Format_RGB32);
    if (image_.isNull()) throw RuntimeException("OutOfMemoryException");
    return;
  }
  image_ = QImage(argb.width(), argb.height(), QImage::Format_RGB32);
  if (image_.isNull()) throw RuntimeException("OutOfMemoryException");
  mask_ = PicturePtr(new Picture(argb.width(), argb.height(), 8));
  mask_->isMask_ = true;
  for (int y = 0; y < argb.height(); ++y) {
    const QRgb* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    QRgb* color = reinterpret_cast<QRgb*>(image_.scanLine(y));
    QRgb* mask = reinterpret_cast<QRgb*>(mask_->image_.scanLine(y));
    for (int x = 0; x < argb.width(); ++x) {
      // Alpha 64 becomes grey 191, from which AlphaOfMaskPixel gets 64 back.
      const int grey = 255 - qAlpha(in[x]);
      color[x] = in[x] | 0xff000000u;
      mask[x] = qRgb(grey, grey, grey);
    }
  }
}

Picture::Picture(QImage colour, QImage mask) : image_(std::move(colour)) {
  if (image_.isNull()) throw OutOfBoundsException("Picture from an empty image");
  if (mask.isNull()) return;
  // The null second argument ends the recursion: the inner constructor returns before it makes a
  // mask of its own.
  mask_ = std::make_shared<Picture>(std::move(mask), QImage());
  mask_->isMask_ = true;
  mask_->depth_ = 8;
}

Picture::~Picture() = default;

Graphics& Picture::Graphics() {
  if (!graphics_) graphics_ = std::make_unique<::Graphics>(*this);
  return *graphics_;
}

RGBSurface& Picture::RGBSurface() {
  // The surface holds a reference to image_, not a copy, so it sees whatever image_ holds at the
  // time.
  if (!surface_) surface_ = std::make_unique<::RGBSurface>(image_);
  return *surface_;
}

PicturePtr Picture::Mask(bool create) {
  if (isMask_) return nullptr;
  if (!mask_ && create) {
    // A new picture is white, which as a mask means fully transparent, hence the black fill before
    // it is returned.
    mask_ = PicturePtr(new Picture(Width(), Height(), 8));
    mask_->isMask_ = true;
    mask_->image_.fill(0xff000000u);  // black: fully opaque
  }
  return mask_;
}


int Picture::AlphaOfMaskPixel(QRgb maskPixel) { return 255 - qGray(maskPixel); }

QImage Picture::ToImage() const {
  // This copy shares its pixels with image_ until one of the two is written to.
  if (!mask_) return image_;
  QImage out(Width(), Height(), QImage::Format_ARGB32_Premultiplied);
  if (out.isNull()) throw RuntimeException("OutOfMemoryException");
  for (int y = 0; y < Height(); ++y) {
    const QRgb* color = reinterpret_cast<const QRgb*>(image_.constScanLine(y));
    const QRgb* mask = reinterpret_cast<const QRgb*>(mask_->image_.constScanLine(y));
    QRgb* o = reinterpret_cast<QRgb*>(out.scanLine(y));
    // Mask grey 191 gives alpha 64, and a channel of 200 becomes (200 x 64 + 127) / 255 = 50.
    for (int x = 0; x < Width(); ++x) o[x] = Premultiplied(color[x], AlphaOfMaskPixel(mask[x]));
  }
  return out;
}

PicturePtr NewPicture(int width, int height, int depth) {
  try {
    return std::make_shared<Picture>(width, height, depth);
  } catch (const RuntimeException&) {
    return nullptr;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
