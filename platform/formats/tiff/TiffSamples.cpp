#include "platform/formats/tiff/TiffSamples.h"

#include <algorithm>

namespace tiffread {
namespace {

// Sample x of a row of one sample a pixel below 8 bits, packed most significant first.
int packedSample(const uint8_t* row, int x, int bits) {
  const int bit = x * bits;
  return (row[bit >> 3] >> (8 - bits - (bit & 7))) & ((1 << bits) - 1);
}

// Each pixel of a row of 8- or 16-bit samples as straight red, green, blue and alpha of `full`
// at most, handed to store(x, r, g, b, a).
template <typename Sample, typename Store>
void eachPixel(const SampleLayout& l, const uint8_t* scanline, int width, int full, Store store) {
  const auto* row = reinterpret_cast<const Sample*>(scanline);
  for (int x = 0; x < width; ++x, row += l.samples) {
    const int a = l.alphaSample >= 0 ? row[l.alphaSample] : full;
    int r = row[0], g = r, b = r;
    if (l.rgb) g = row[1], b = row[2];
    else if (l.whiteIsZero) r = g = b = full - r;
    if (l.associated)
      r = Unpremultiplied(r, a, full), g = Unpremultiplied(g, a, full), b = Unpremultiplied(b, a, full);
    store(x, r, g, b, a);
  }
}

}  // namespace

void ToArgb(const SampleLayout& l, const uint8_t* row, int width, QRgb* out) {
  if (!l.palette.empty()) {
    for (int x = 0; x < width; ++x) out[x] = l.palette[size_t(l.bits == 8 ? row[x] : packedSample(row, x, l.bits))];
    return;
  }
  if (l.bits < 8) {
    const int full = (1 << l.bits) - 1;
    for (int x = 0; x < width; ++x) {
      int v = packedSample(row, x, l.bits) * 255 / full;
      if (l.whiteIsZero) v = 255 - v;
      out[x] = qRgb(v, v, v);
    }
    return;
  }
  eachPixel<uint8_t>(l, row, width, 255, [out](int x, int r, int g, int b, int a) { out[x] = qRgba(r, g, b, a); });
}

void ToWide(const SampleLayout& l, const uint8_t* scanline, int width, uint16_t* out) {
  eachPixel<uint16_t>(l, scanline, width, 65535, [out](int x, int r, int g, int b, int a) {
    uint16_t* p = out + 4 * x;
    p[0] = uint16_t(r), p[1] = uint16_t(g), p[2] = uint16_t(b), p[3] = uint16_t(a);
  });
}

std::vector<QRgb> PaletteOf(const uint16_t* red, const uint16_t* green, const uint16_t* blue, int entries) {
  // As libtiff's own reader: a map with no entry above 255 was written in 8 bits.
  bool sixteen = false;
  for (int i = 0; i < entries && !sixteen; ++i) sixteen = red[i] > 255 || green[i] > 255 || blue[i] > 255;
  auto eight = [sixteen](int v) { return sixteen ? (v * 255 + 32767) / 65535 : v; };
  std::vector<QRgb> palette(static_cast<size_t>(entries));
  for (int i = 0; i < entries; ++i) palette[size_t(i)] = qRgb(eight(red[i]), eight(green[i]), eight(blue[i]));
  return palette;
}

}  // namespace tiffread
