/*
 * Pins down how a picture keeps its pixels: colours in one image and opacity in a separate mask
 * picture, where black is opaque and lighter levels let more through. An image with real
 * transparency is split into these two on construction, and ToImage joins them again. Drawing goes
 * through a Graphics or an RGBSurface that belongs to the picture and is the same object on each
 * call, so settings such as the fore colour last from one call to the next. The tests draw through
 * these and then read single pixels back.
 */
#include "platform/Exceptions.h"
#include "platform/picture/Graphics.h"
#include "platform/picture/Picture.h"
#include "platform/picture/PictureSurface.h"

#include <gtest/gtest.h>

namespace {

// Compares the whole 32-bit value, alpha byte included, and stops at the first difference.
bool allPixels(const QImage& image, QRgb value) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != value) return false;
  return true;
}

}  // namespace

TEST(Picture, NewPictureIsWhiteWithDefaults) {
  PicturePtr p = NewPicture(31, 17, 32);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->Width(), 31);
  EXPECT_EQ(p->Height(), 17);
  EXPECT_EQ(p->Depth(), 32);
  EXPECT_EQ(p->HorizontalResolution, 72);
  EXPECT_EQ(p->VerticalResolution, 72);
  EXPECT_FALSE(p->HasMask());
  EXPECT_TRUE(allPixels(p->Image(), 0xffffffffu));
}

TEST(Picture, ImpossibleSizesGiveNilOrThrow) {
  // The factory reports an impossible size with a null pointer, the constructor by throwing, so
  // callers of NewPicture have to test the result.
  EXPECT_EQ(NewPicture(0, 10), nullptr);
  EXPECT_EQ(NewPicture(10, -1), nullptr);
  EXPECT_EQ(NewPicture(100000, 100000), nullptr);  // 40 GB
  EXPECT_THROW(Picture(0, 5), OutOfBoundsException);
  EXPECT_THROW(Picture(70000, 70000), OutOfBoundsException);
}

TEST(Picture, GraphicsAndMaskAreTheSameObjectEachTime) {
  PicturePtr p = NewPicture(4, 4);
  Graphics& g = p->Graphics();
  g.ForeColor = RGB(10, 20, 30);
  EXPECT_EQ(&p->Graphics(), &g);
  // A fore colour set earlier holds for a later fill through a fresh call.
  p->Graphics().FillRect(0, 0, 4, 4);
  EXPECT_EQ(p->Image().pixel(2, 2), qRgb(10, 20, 30));

  // Mask(false) only asks for a mask and creates none. It must come before the plain Mask() call,
  // which makes one that later calls then return.
  EXPECT_EQ(p->Mask(false), nullptr);
  PicturePtr mask = p->Mask();
  ASSERT_TRUE(mask);
  EXPECT_EQ(p->Mask(), mask);
  EXPECT_EQ(p->Mask(false), mask);
  EXPECT_TRUE(mask->IsMask());
  EXPECT_EQ(mask->Mask(), nullptr);  // a mask has no mask
  // Made by Mask(true): fully opaque, so the picture looks as before.
  EXPECT_TRUE(allPixels(mask->Image(), 0xff000000u));
  EXPECT_EQ(p->ToImage().pixel(1, 1), qRgb(10, 20, 30));
}

TEST(Picture, ImageWithAlphaBecomesColourPlusMask) {
  QImage argb(2, 1, QImage::Format_ARGB32);
  argb.setPixel(0, 0, qRgba(200, 100, 50, 255));
  argb.setPixel(1, 0, qRgba(200, 100, 50, 51));
  // The mask holds 255 less the alpha: alpha 51 becomes level 204, and ToImage turns it back into
  // 51.
  Picture p(argb);
  ASSERT_TRUE(p.HasMask());
  EXPECT_EQ(p.Image().pixel(1, 0), qRgb(200, 100, 50));    // colour kept un-premultiplied
  EXPECT_EQ(p.Mask()->Image().pixel(0, 0), qRgb(0, 0, 0));  // opaque: black
  EXPECT_EQ(p.Mask()->Image().pixel(1, 0), qRgb(204, 204, 204));
  EXPECT_EQ(qAlpha(p.ToImage().pixel(1, 0)), 51);

  argb.setPixel(1, 0, qRgba(200, 100, 50, 255));  // an alpha channel that hides nothing
  EXPECT_FALSE(Picture(argb).HasMask());
}

TEST(Picture, FillRectClipsToTheSurface) {
  PicturePtr p = NewPicture(10, 10);
  p->Graphics().ForeColor = RGB(0, 0, 255);
  // The rectangle reaches from column -5 to 94 and from row 8 to 107; what remains is rows 8 and 9
  // over the full width.
  p->Graphics().FillRect(-5, 8, 100, 100);
  EXPECT_EQ(p->Image().pixel(0, 9), qRgb(0, 0, 255));
  EXPECT_EQ(p->Image().pixel(9, 8), qRgb(0, 0, 255));
  EXPECT_EQ(p->Image().pixel(9, 7), qRgb(255, 255, 255));
}

TEST(Picture, FloodFillFillsOnlyTheConnectedRegion) {
  PicturePtr p = NewPicture(9, 9);
  RGBSurface& s = p->RGBSurface();
  EXPECT_EQ(&p->RGBSurface(), &s);
  // A closed black ring from (2,2) to (6,6): its inside is a separate region.
  for (int i = 2; i <= 6; ++i) {
    s.SetPixel(i, 2, RGB(0, 0, 0));
    s.SetPixel(i, 6, RGB(0, 0, 0));
    s.SetPixel(2, i, RGB(0, 0, 0));
    s.SetPixel(6, i, RGB(0, 0, 0));
  }
  // The ring leaves a border two pixels wide, so the fill can run round it from (0, 0) to the far
  // corner (8, 8).
  s.FloodFill(0, 0, RGB(232, 232, 232));
  EXPECT_EQ(s.Pixel(8, 8), RGB(232, 232, 232));
  EXPECT_EQ(s.Pixel(0, 4), RGB(232, 232, 232));
  EXPECT_EQ(s.Pixel(4, 4), RGB(255, 255, 255));  // inside the ring: untouched
  EXPECT_EQ(s.Pixel(2, 4), RGB(0, 0, 0));
  s.FloodFill(-1, 0, RGB(1, 2, 3));  // outside: nothing
  EXPECT_EQ(s.Pixel(0, 0), RGB(232, 232, 232));
}
