/*
 * Writes pictures as PNG and TIFF through libpng and libtiff in the layout the options ask for,
 * and helps tests judge what a reader makes of them. Both writers first convert the picture to
 * straight ARGB32. WritePngFile then packs each row with pngRow and hands libpng pointers to them,
 * while WriteTiffFile sets the tags and sends tiles, one strip or single rows, which tiffRows
 * builds from tiffPixel. paletteIndex and paletteColour have to stay in step, since one chooses
 * the stored index and the other fills the colour table. AsStored repeats the TIFF rounding to
 * predict the colours read back, and LargestChannelDifference compares two pictures. Failed writes
 * are thrown by Require.
 */
#include "support/PngTiffFixtures.h"

#include "support/ColourFixtures.h"
#include "support/ImageFixtures.h"

#include <QFile>
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include <png.h>
#include <tiffio.h>

namespace testsupport {
namespace {

// A 16-bit sample whose high byte is the 8-bit value and whose low byte varies from pixel to pixel.
int wide(int value, int x, int y) { return value * 256 + ((x * 31 + y * 17) & 0xff); }

// The palette entry of a colour: a cube of 32 levels a channel at 16 bits, of 4 at 8 bits, of 2 at 4
// bits, a grey ramp below.
int paletteIndex(QRgb c, int depth) {
  // The top bits of each channel are kept and put side by side, red highest. At 8 bits the colour
  // (220, 30, 30) gives 3, 0, 0 and so index 3 << 4 = 48, which paletteColour turns into (255, 0,
  // 0).
  if (depth == 16) return (qRed(c) >> 3) << 10 | (qGreen(c) >> 3) << 5 | (qBlue(c) >> 3);
  if (depth == 8) return (qRed(c) >> 6) << 4 | (qGreen(c) >> 6) << 2 | (qBlue(c) >> 6);
  if (depth == 4) return (qRed(c) >> 7) << 2 | (qGreen(c) >> 7) << 1 | (qBlue(c) >> 7);
  return qGray(c) >> (8 - depth);
}

// The inverse of paletteIndex, spreading each channel's few levels over 0 to 255. Bits above the
// cube are masked off, so a full table repeats it: at 8 bits index 64 has the colour of index 0.
QRgb paletteColour(int index, int depth) {
  if (depth == 16) return qRgb((index >> 10 & 31) * 255 / 31, (index >> 5 & 31) * 255 / 31, (index & 31) * 255 / 31);
  if (depth == 8) return qRgb((index >> 4 & 3) * 85, (index >> 2 & 3) * 85, (index & 3) * 85);
  if (depth == 4) return qRgb((index >> 2 & 1) * 255, (index >> 1 & 1) * 255, (index & 1) * 255);
  // The ramp's last index has to reach 255: at 2 bits the four entries are 0, 85, 170 and 255.
  const int v = index * 255 / ((1 << depth) - 1);
  return qRgb(v, v, v);
}

// Packs samples of `depth` bits (up to 16) most significant first.
void packSample(std::vector<uint8_t>& row, int x, int depth, int value) {
  // Bits are only ever set, so the row must start as zeros. x counts samples, not pixels: at 4
  // bits, sample 1 with value 5 (0101) sets bits 5 and 7 of byte 0, adding 0x05.
  for (int b = 0; b < depth; ++b) {
    const int bit = x * depth + b;
    if (value >> (depth - 1 - b) & 1) row[size_t(bit >> 3)] |= uint8_t(0x80 >> (bit & 7));
  }
}

// An 8-bit value at a depth of 1 to 16 bits, rounded.
int atDepth(int value, int depth) { return (value * ((1 << depth) - 1) + 127) / 255; }

// ---- PNG ----

int pngColourType(PngColour c) {
  // pngRow works out its channel count from the same option, and the two must agree or libpng
  // would read the rows with the wrong stride.
  switch (c) {
    case PngColour::Grey: return PNG_COLOR_TYPE_GRAY;
    case PngColour::GreyAlpha: return PNG_COLOR_TYPE_GRAY_ALPHA;
    case PngColour::Palette: return PNG_COLOR_TYPE_PALETTE;
    case PngColour::Rgb: return PNG_COLOR_TYPE_RGB;
    default: return PNG_COLOR_TYPE_RGB_ALPHA;
  }
}

// One row as libpng takes it, without a filter byte. The image must be 32 bits a pixel, as its
// scan line is read as QRgb. Palette and low-depth grey samples are packed by bits and leave the
// loop early; the rest are whole bytes.
std::vector<uint8_t> pngRow(const QImage& image, int y, const PngOptions& o) {
  const int channels = o.colour == PngColour::Rgba ? 4 : o.colour == PngColour::Rgb ? 3
                       : o.colour == PngColour::GreyAlpha ? 2 : 1;
  const int bytes = o.depth == 16 ? 2 : 1;
  std::vector<uint8_t> row(size_t((image.width() * channels * o.depth + 7) / 8) + 8, 0);
  const QRgb* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
  for (int x = 0; x < image.width(); ++x) {
    const QRgb c = in[x];
    if (o.colour == PngColour::Palette) {
      packSample(row, x, o.depth, paletteIndex(c, o.depth));
      continue;
    }
    if (o.colour == PngColour::Grey && o.depth < 8) {
      packSample(row, x, o.depth, qGray(c) >> (8 - o.depth));
      continue;
    }
    // Grey and alpha come first, so that GreyAlpha's two channels are already in place; the colour
    // types overwrite all four.
    int values[4] = {qGray(c), qAlpha(c), 0, 0};
    if (o.colour == PngColour::Rgb || o.colour == PngColour::Rgba)
      values[0] = qRed(c), values[1] = qGreen(c), values[2] = qBlue(c), values[3] = qAlpha(c);
    for (int k = 0; k < channels; ++k) {
      uint8_t* at = &row[size_t((x * channels + k) * bytes)];
      // PNG keeps 16-bit samples high byte first, so the bytes are placed one by one whatever the
      // host's order.
      if (bytes == 1) *at = uint8_t(values[k]);
      else at[0] = uint8_t(wide(values[k], x, y) >> 8), at[1] = uint8_t(wide(values[k], x, y));
    }
  }
  return row;
}

// Plain pointers without a destructor, so that a jump out of libpng skips no clean-up.
// WritePngFile releases them itself.
struct PngWrite {
  png_structp png = nullptr;
  png_infop info = nullptr;
  FILE* file = nullptr;
};

// libpng's error handler must not return, so this jumps back to the setjmp in writePng, which then
// returns false. The message is dropped.
void pngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Holds no object with a destructor: libpng's errors jump back here.
bool writePng(PngWrite& w, png_bytepp rows) {
  if (setjmp(png_jmpbuf(w.png))) return false;
  png_write_info(w.png, w.info);
  png_set_interlace_handling(w.png);
  png_write_image(w.png, rows);
  png_write_end(w.png, nullptr);
  return true;
}

// ---- TIFF ----

int tiffSamples(const TiffOptions& o) {
  // Grey and palette have one sample. The sum goes into SamplesPerPixel and also sets the length
  // of rows and the number of planes, so it must match what tiffPixel returns.
  const int colours = o.colour == TiffColour::Rgb ? 3 : o.colour == TiffColour::Cmyk ? 4 : 1;
  return colours + (o.alpha ? 1 : 0);
}

// The samples of one pixel, before packing: straight or premultiplied alpha, of the file's depth
// (16 bits varying in their low byte). CMYK puts the black in K and the rest in the inks.
std::vector<int> tiffPixel(QRgb c, int x, int y, const TiffOptions& o) {
  std::vector<int> v;
  switch (o.colour) {
    case TiffColour::Grey: v = {o.whiteIsZero ? 255 - qGray(c) : qGray(c)}; break;
    case TiffColour::Palette: v = {paletteIndex(c, o.bits)}; break;
    case TiffColour::Rgb: v = {qRed(c), qGreen(c), qBlue(c)}; break;
    case TiffColour::Cmyk: {
      const std::array<int, 4> ink = NaiveInk(c);
      v = {ink[0], ink[1], ink[2], ink[3]};
      break;
    }
  }
  const int a = qAlpha(c);
  if (o.colour == TiffColour::Palette) {
    // An index and, as GraphicsMagick writes grey with alpha of few levels, straight alpha.
    if (o.alpha) v.push_back(o.bits == 16 ? a * 257 : atDepth(a, o.bits));
    // Returning here keeps the index clear of the scaling, premultiplying and sign change below,
    // any of which would make it point at another entry.
    return v;
  }
  if (o.bits == 16)
    for (int& s : v) s = wide(s, x, y);
  else if (o.bits != 8)
    for (int& s : v) s = atDepth(s, o.bits);
  if (o.alpha) {
    // At 16 bits alpha is a * 257, so 255 becomes exactly 65535 and premultiplying leaves opaque
    // colours as they are. The product needs 64 bits, since 65535 * 65535 does not fit an int. At
    // 8 bits a sample of 200 under alpha 128 becomes (25600 + 127) / 255 = 100.
    const int full = (1 << o.bits) - 1, alpha = o.bits == 16 ? a * 257 : atDepth(a, o.bits);
    if (o.associated)
      for (int& s : v) s = int((int64_t(s) * alpha + full / 2) / full);
    v.push_back(alpha);
  }
  // Flipping the top bit takes 128 off at 8 bits: 200 becomes 72, and 100 becomes 228, which reads
  // as -28 in a signed byte. Alpha is flipped too, because it is already in the list.
  if (o.signedSamples)
    for (int& s : v) s ^= 1 << (o.bits - 1);  // less half the range, in two's complement
  return v;
}

// The samples of `rows` rows from y on, of one plane (sample) or of all (-1), packed; `image` is
// the part of the picture at `origin` (a tile), which 16-bit samples vary with.
std::vector<uint8_t> tiffRows(const QImage& image, int y0, int rows, int plane, int width, const TiffOptions& o,
                              QPoint origin = QPoint()) {
  const int samples = plane < 0 ? tiffSamples(o) : 1;
  // Each row starts on a new byte: 5 pixels of 3 samples at 4 bits are 60 bits and take 8 bytes.
  const int64_t rowBytes = (int64_t(width) * samples * o.bits + 7) / 8;
  std::vector<uint8_t> out(size_t(rowBytes * rows), 0);
  for (int r = 0; r < rows; ++r) {
    // Rows and columns past the edge repeat the last one, so a block may be larger than the image.
    const int y = std::min(y0 + r, image.height() - 1);
    std::vector<uint8_t> row(size_t(rowBytes) + 1, 0);
    for (int x = 0; x < width; ++x) {
      const std::vector<int> v =
          tiffPixel(image.pixel(std::min(x, image.width() - 1), y), origin.x() + x, origin.y() + y, o);
      for (int k = 0; k < samples; ++k) {
        const int value = v[size_t(plane < 0 ? k : plane)];
        const int index = x * samples + k;
        // 16-bit samples are stored in the host's byte order, because libtiff swaps them when the
        // file's order differs. The other depths are packed most significant bit first.
        if (o.bits != 8 && o.bits != 16) packSample(row, index, o.bits, value);
        else if (o.bits == 8) row[size_t(index)] = uint8_t(value);
        else reinterpret_cast<uint16_t*>(row.data())[index] = uint16_t(value);
      }
    }
    std::copy(row.begin(), row.begin() + rowBytes, out.begin() + r * rowBytes);
  }
  return out;
}

void setTiffTags(TIFF* t, const QImage& image, const TiffOptions& o) {
  TIFFSetField(t, TIFFTAG_IMAGEWIDTH, uint32_t(image.width()));
  TIFFSetField(t, TIFFTAG_IMAGELENGTH, uint32_t(image.height()));
  TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, uint16_t(o.bits));
  TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, uint16_t(tiffSamples(o)));
  TIFFSetField(t, TIFFTAG_PLANARCONFIG, o.separatePlanes ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
  // Compression has to be set before the JPEG, Group 3 and predictor tags below, as libtiff knows
  // those tags only once their codec is chosen.
  TIFFSetField(t, TIFFTAG_COMPRESSION, uint16_t(o.compression));
  uint16_t photometric = o.whiteIsZero ? PHOTOMETRIC_MINISWHITE : PHOTOMETRIC_MINISBLACK;
  // JPEG stores RGB pictures as YCbCr. JPEGCOLORMODE_RGB below makes libtiff do the conversion, so
  // tiffPixel can go on supplying RGB.
  if (o.colour == TiffColour::Rgb) photometric = o.compression == TiffCompression::Jpeg ? PHOTOMETRIC_YCBCR : PHOTOMETRIC_RGB;
  if (o.colour == TiffColour::Cmyk) photometric = PHOTOMETRIC_SEPARATED;
  if (o.colour == TiffColour::Palette) photometric = PHOTOMETRIC_PALETTE;
  TIFFSetField(t, TIFFTAG_PHOTOMETRIC, photometric);
  if (o.compression == TiffCompression::Jpeg) TIFFSetField(t, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
  if (o.compression == TiffCompression::Fax3)
    TIFFSetField(t, TIFFTAG_GROUP3OPTIONS, uint32_t(o.twoDimensional ? GROUP3OPT_2DENCODING : 0));
  if (o.compression == TiffCompression::Lzw || o.compression == TiffCompression::Deflate)
    TIFFSetField(t, TIFFTAG_PREDICTOR, o.predictor == 1 ? PREDICTOR_NONE : PREDICTOR_HORIZONTAL);
  // With alphaUntagged the alpha sample is still counted in SamplesPerPixel and written, but no
  // tag says what it is.
  if (o.alpha && !o.alphaUntagged) {
    const uint16_t kind = o.alphaUnspecified ? EXTRASAMPLE_UNSPECIFIED
                          : o.associated       ? EXTRASAMPLE_ASSOCALPHA
                                               : EXTRASAMPLE_UNASSALPHA;
    TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, &kind);
  }
  if (o.signedSamples) TIFFSetField(t, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_INT);
  if (o.colour == TiffColour::Palette) {
    // libtiff reads 1 << BitsPerSample entries from each of the three arrays, so they must have
    // that full length even where the colour cube uses fewer. Multiplying by 257 spreads 0 to 255
    // over 0 to 65535.
    std::vector<uint16_t> red(size_t(1) << o.bits), green(red.size()), blue(red.size());
    for (size_t i = 0; i < red.size(); ++i) {
      const QRgb c = paletteColour(int(i), o.bits);
      red[i] = uint16_t(qRed(c) * 257), green[i] = uint16_t(qGreen(c) * 257), blue[i] = uint16_t(qBlue(c) * 257);
    }
    TIFFSetField(t, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
  }
  if (o.orientation) TIFFSetField(t, TIFFTAG_ORIENTATION, uint16_t(o.orientation));
  if (o.dpi) {
    TIFFSetField(t, TIFFTAG_XRESOLUTION, float(o.dpi));
    TIFFSetField(t, TIFFTAG_YRESOLUTION, float(o.dpi));
    TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  }
  if (!o.iccProfile.isEmpty())
    TIFFSetField(t, TIFFTAG_ICCPROFILE, uint32_t(o.iccProfile.size()), o.iccProfile.constData());
}

}  // namespace

// Red grows from left to right, green from top to bottom, and blue mixes both, so a swap of axes
// or channels shows.
QImage RampImage(int width, int height, bool alpha) {
  QImage image(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      // Alpha falls along the diagonal and reaches 0 shortly before the bottom right corner,
      // leaving a few wholly clear pixels. At 10 x 10 that is where x + y = 16; beyond it the
      // value would be negative and is held at 0. The inner max avoids dividing by zero in tiny
      // pictures.
      const int a = alpha ? std::max(0, 255 - 255 * (x + y) / std::max(1, width + height - 4)) : 255;
      row[x] = qRgba(x * 255 / std::max(1, width - 1), y * 255 / std::max(1, height - 1),
                     (x * x + 3 * y * y + 7 * x * y) / 5 % 256, a);
    }
  }
  return image;
}

// The picture a reader should get back from a low-depth TIFF, widened to 8 bits again. With 8 or
// 16 bits, and with CMYK, the colours are returned as they came.
QImage AsStored(const QImage& image, const TiffOptions& o) {
  QImage stored = image.convertToFormat(QImage::Format_ARGB32);
  if (o.bits == 8 || o.bits == 16 || o.colour == TiffColour::Cmyk) return stored;
  const int full = (1 << o.bits) - 1;
  // Rounds down to the file's levels as tiffPixel does, then back up: at 4 bits 100 becomes level
  // 6, which reads as 102.
  auto level = [&](int v) { return (atDepth(v, o.bits) * 255 + full / 2) / full; };
  for (int y = 0; y < stored.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(stored.scanLine(y));
    for (int x = 0; x < stored.width(); ++x) {
      const QRgb c = row[x];
      const int g = o.whiteIsZero ? 255 - level(255 - qGray(c)) : level(qGray(c)), a = o.alpha ? level(qAlpha(c)) : 255;
      row[x] = o.colour == TiffColour::Palette ? (paletteColour(paletteIndex(c, o.bits), o.bits) & 0xffffff) | uint32_t(a) << 24
               : o.colour == TiffColour::Grey  ? qRgba(g, g, g, a)
                                               : qRgba(level(qRed(c)), level(qGreen(c)), level(qBlue(c)), a);
    }
  }
  return stored;
}

// Compares premultiplied pixels, so the hidden colour under zero alpha does not count and faint
// pixels count less. Pictures of different sizes give -1, which is below any tolerance, so a
// caller testing only an upper limit must check for it.
int LargestChannelDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return -1;
  const QImage p = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QImage q = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  int largest = 0;
  for (int y = 0; y < p.height(); ++y) {
    const uchar* s = p.constScanLine(y);
    const uchar* t = q.constScanLine(y);
    for (int i = 0; i < 4 * p.width(); ++i) largest = std::max(largest, std::abs(s[i] - t[i]));
  }
  return largest;
}

void WritePngFile(const QString& path, const QImage& picture, const PngOptions& o) {
  const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
  std::vector<std::vector<uint8_t>> rows;
  // All rows are packed before libpng starts, because writePng may hold nothing with a destructor.
  // They must outlive the call, as libpng is given only pointers into them.
  for (int y = 0; y < image.height(); ++y) rows.push_back(pngRow(image, y, o));
  std::vector<png_bytep> pointers;
  for (auto& row : rows) pointers.push_back(row.data());
  // Skips the segment's marker (2 bytes), length (2) and "Exif\0\0" (6), since PNG's eXIf chunk
  // starts at the TIFF block.
  const QByteArray exif = o.orientation ? ExifOrientationSegment(o.orientation).mid(10) : QByteArray();

  PngWrite w;
  w.file = std::fopen(QFile::encodeName(path).constData(), "wb");
  Require(w.file, "cannot write " + path);
  w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, nullptr);
  w.info = png_create_info_struct(w.png);
  png_init_io(w.png, w.file);
  png_set_IHDR(w.png, w.info, png_uint_32(image.width()), png_uint_32(image.height()), o.depth,
               pngColourType(o.colour), o.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette;
  std::vector<png_byte> alphas;
  if (o.colour == PngColour::Palette) {
    for (int i = 0; i < (1 << o.depth); ++i) {
      const QRgb c = paletteColour(i, o.depth);
      palette.push_back({png_byte(qRed(c)), png_byte(qGreen(c)), png_byte(qBlue(c))});
      // Every second entry is half transparent. These alphas reach the file only when
      // transparentColour is set.
      alphas.push_back(png_byte(i % 2 ? 128 : 255));
    }
    png_set_PLTE(w.png, w.info, palette.data(), int(palette.size()));
  }
  png_color_16 transparent{};
  if (o.transparentColour) {
    const QRgb first = image.pixel(0, 0);
    const int scale = o.depth == 16 ? 257 : 1;
    transparent.red = png_uint_16(qRed(first) * scale), transparent.green = png_uint_16(qGreen(first) * scale);
    transparent.blue = png_uint_16(qBlue(first) * scale), transparent.gray = png_uint_16(qGray(first) * scale);
    png_set_tRNS(w.png, w.info, alphas.empty() ? nullptr : alphas.data(), int(alphas.size()),
                 alphas.empty() ? &transparent : nullptr);
  }
  if (!exif.isEmpty())
    png_set_eXIf_1(w.png, w.info, png_uint_32(exif.size()), reinterpret_cast<png_bytep>(const_cast<char*>(exif.constData())));
  // PNG counts pixels per metre: 72 dpi is 2834.6 and is stored as 2835.
  if (o.dpi)
    png_set_pHYs(w.png, w.info, png_uint_32(o.dpi / 0.0254 + 0.5), png_uint_32(o.dpi / 0.0254 + 0.5), PNG_RESOLUTION_METER);
  if (!o.iccProfile.isEmpty())
    png_set_iCCP(w.png, w.info, "profile", PNG_COMPRESSION_TYPE_BASE,
                 reinterpret_cast<png_const_bytep>(o.iccProfile.constData()), png_uint_32(o.iccProfile.size()));
  // The gAMA chunk holds the reciprocal of the gamma times 100000, so 2.2 is stored as 45455.
  if (o.gamma > 0) png_set_gAMA_fixed(w.png, w.info, png_fixed_point(100000 / o.gamma + 0.5));
  const bool written = writePng(w, pointers.data());
  // The structs and the file are released before Require can throw, so a failed write leaks
  // neither.
  png_destroy_write_struct(&w.png, &w.info);
  std::fclose(w.file);
  Require(written, "libpng could not write " + path);
}

void WriteTiffFile(const QString& path, const QImage& picture, const TiffOptions& o) {
  const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
  // In libtiff's modes "b" and "l" choose big or little-endian output; "b" does not mean binary as
  // it does for fopen.
  TIFF* t = TIFFOpen(QFile::encodeName(path).constData(), o.bigEndian ? "wb" : "wl");
  Require(t, "cannot write " + path);
  setTiffTags(t, image, o);
  const int planes = o.separatePlanes ? tiffSamples(o) : 1;
  // After the first failed write the loops make no more write calls, and the file is still closed
  // before Require throws.
  bool ok = true;
  if (o.tiled) {
    // TIFF wants tile sides in multiples of 16. Every tile is written at full size, even at the
    // right and bottom edges.
    const int side = o.tileSide;
    TIFFSetField(t, TIFFTAG_TILEWIDTH, uint32_t(side));
    TIFFSetField(t, TIFFTAG_TILELENGTH, uint32_t(side));
    for (int plane = 0; plane < planes; ++plane)
      for (int y = 0; y < image.height(); y += side)
        for (int x = 0; x < image.width(); x += side) {
          const QImage part = image.copy(x, y, side, side);  // beyond the picture: zeros
          // The tile's origin is passed on so that the low bytes of 16-bit samples follow the
          // pixel's place in the whole picture, just as in a file of strips.
          std::vector<uint8_t> tile = tiffRows(part, 0, side, o.separatePlanes ? plane : -1, side, o, QPoint(x, y));
          ok = ok && TIFFWriteTile(t, tile.data(), uint32_t(x), uint32_t(y), 0, uint16_t(plane)) >= 0;
        }
  } else if (o.compression == TiffCompression::Jbig) {
    // The whole picture goes to the JBIG coder in one call as a single strip, rather than row by
    // row.
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(image.height()));
    std::vector<uint8_t> strip = tiffRows(image, 0, image.height(), -1, image.width(), o);
    ok = TIFFWriteEncodedStrip(t, 0, strip.data(), tmsize_t(strip.size())) >= 0;
  } else {
    // The tags must be set by now, as libtiff's default strip size depends on the row length. JPEG
    // gets 16 rows, the height of a block group when YCbCr colour is halved both ways, which
    // libtiff requires strips to be a multiple of.
    const int rowsPerStrip = o.rowsPerStrip ? o.rowsPerStrip
                             : o.compression == TiffCompression::Jpeg ? 16 : int(TIFFDefaultStripSize(t, 0));
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, uint32_t(rowsPerStrip));
    // Each plane is written whole, top to bottom, because a compressed strip can only be added to
    // in order.
    for (int plane = 0; plane < planes; ++plane)
      for (int y = 0; y < image.height(); ++y) {
        std::vector<uint8_t> row = tiffRows(image, y, 1, o.separatePlanes ? plane : -1, image.width(), o);
        ok = ok && TIFFWriteScanline(t, row.data(), uint32_t(y), uint16_t(plane)) >= 0;
      }
  }
  TIFFClose(t);
  Require(ok, "libtiff could not write " + path);
}

// The strips or tiles as they lie in the file, still compressed, in libtiff's index order: with
// separate planes, all blocks of the first plane come before those of the second.
std::vector<QByteArray> TiffRawBlocks(const QString& path) {
  TIFF* t = TIFFOpen(QFile::encodeName(path).constData(), "r");
  Require(t, "cannot read " + path);
  const bool tiled = TIFFIsTiled(t);
  std::vector<QByteArray> blocks;
  for (uint32_t i = 0; i < (tiled ? TIFFNumberOfTiles(t) : TIFFNumberOfStrips(t)); ++i) {
    QByteArray block(qsizetype(TIFFGetStrileByteCount(t, i)), '\0');
    const tmsize_t read = tiled ? TIFFReadRawTile(t, i, block.data(), block.size())
                                : TIFFReadRawStrip(t, i, block.data(), block.size());
    // A short read would leave zeros at the end of the block that look like file data, so it
    // counts as a failure.
    Require(read == block.size(), "cannot read the blocks of " + path);
    blocks.push_back(block);
  }
  TIFFClose(t);
  return blocks;
}

}  // namespace testsupport
