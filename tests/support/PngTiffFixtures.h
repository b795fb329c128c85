#pragma once
// PNG and TIFF files of every kind the readers take, written with libpng and libtiff from a
// picture: grey, palette, RGB and RGBA at 8 and 16 bits, interlaced PNGs, TIFFs in strips or
// tiles, each compression, separate planes, with an orientation, a resolution and a profile.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <vector>

namespace testsupport {

// width x height, Format_ARGB32: red rising to the right, green downwards, blue in fine detail;
// with alpha, opacity falling from the top left to fully transparent at the bottom right, so that
// any turn, mirror, shift or mix-up of straight and premultiplied colours shows.
QImage RampImage(int width, int height, bool alpha);

// The largest difference of any channel of any pixel of the two pictures taken premultiplied;
// -1 when their sizes differ.
int LargestChannelDifference(const QImage& a, const QImage& b);

enum class PngColour { Grey, GreyAlpha, Palette, Rgb, Rgba };
struct PngOptions {
  PngColour colour = PngColour::Rgb;
  int depth = 8;                   // bits a sample: 8 or 16; grey and palette also 1, 2, 4
  bool interlaced = false;         // Adam7
  bool transparentColour = false;  // a tRNS chunk: the palette's alphas, or the first pixel's colour
  int orientation = 0;             // an eXIf chunk with this orientation; 0: none
  int dpi = 0;                     // a pHYs chunk; 0: none
  QByteArray iccProfile{};         // an iCCP chunk when not empty
  double gamma = 0;                // a gAMA chunk of this decoding gamma; 0: none
};
// Samples from the picture's pixels (alpha from its alpha channel); 16-bit samples vary in their
// low byte, so that rounding shows.
void WritePngFile(const QString& path, const QImage& image, const PngOptions& options = {});

enum class TiffCompression { None = 1, Fax3 = 3, Fax4 = 4, Lzw = 5, Jpeg = 7, Deflate = 8, PackBits = 32773, Jbig = 34661 };
enum class TiffColour { Grey, Palette, Rgb, Cmyk };
struct TiffOptions {
  TiffCompression compression = TiffCompression::None;
  TiffColour colour = TiffColour::Rgb;
  int bits = 8;                 // bits a sample: 1 to 16; palette 2, 4, 8, 16
  bool alpha = false;           // an extra sample of alpha
  bool associated = false;      // the alpha premultiplied (else straight)
  bool alphaUntagged = false;   // RGB: the alpha written with no ExtraSamples tag, as old writers did
  bool alphaUnspecified = false;  // the alpha declared "unspecified", as GraphicsMagick writes it
  bool whiteIsZero = false;     // grey: 0 is white
  bool tiled = false;           // tiles of tileSide x tileSide pixels
  int tileSide = 32;            // a multiple of 16
  bool separatePlanes = false;
  int rowsPerStrip = 0;         // 0: libtiff's choice
  int orientation = 0;          // an orientation tag; 0: none
  int dpi = 0;                  // resolution tags in inches; 0: none
  QByteArray iccProfile{};
  bool bigEndian = false;       // the file's byte order; else this machine's
  int predictor = 0;            // LZW and deflate: 0 horizontal differencing, 1 none
  bool signedSamples = false;   // two's complement, each value less half the range: the same
                                // levels in order as the unsigned file of the picture
  bool twoDimensional = false;  // Group 3 fax (1-bit grey alone): rows coded against the row above
};
// JBIG (1-bit grey alone) is written a strip at a time, as its encoder asks.
void WriteTiffFile(const QString& path, const QImage& image, const TiffOptions& options = {});
// The strips or tiles of a TIFF file as stored, in libtiff's order.
std::vector<QByteArray> TiffRawBlocks(const QString& path);
// The picture as such a file holds it: a palette's colours, and the levels of a depth other than 8
// and 16 bits (grey in grey).
QImage AsStored(const QImage& image, const TiffOptions& options);

}  // namespace testsupport
