#include "platform/formats/tiff/TiffSamples.h"

#include <algorithm>

namespace tiffread {
namespace {

// Sample i of a row of samples of `bits` bits (1 to 16) packed most significant first; no byte
// past the sample's own is read.
int packedSample(const uint8_t* row, int64_t i, int bits) {
  const int64_t bit = i * bits;
  const uint8_t* p = row + (bit >> 3);
  const int first = int(bit & 7), bytes = (first + bits + 7) >> 3;
  uint32_t v = 0;
  for (int b = 0; b < bytes; ++b) v = v << 8 | p[b];
  return int(v >> (8 * bytes - first - bits)) & ((1 << bits) - 1);
}

// The samples of a row pixel by pixel: at(s) is sample s of the pixel at hand, next() moves to the
// next pixel. Whole 8- or 16-bit samples one after another, each in a plane of its own, or packed.
template <typename T>
struct Contiguous {
  const T* p;
  int n;
  int at(int s) const { return p[s]; }
  void next() { p += n; }
};
template <typename T>
struct Separate {
  const uint8_t* const* planes;
  int64_t x = 0;
  int at(int s) const { return reinterpret_cast<const T*>(planes[s])[x]; }
  void next() { ++x; }
};
struct Packed {
  const uint8_t* const* planes;
  bool separate;
  int n, bits;
  int64_t x = 0;
  int at(int s) const { return separate ? packedSample(planes[s], x, bits) : packedSample(planes[0], x * n + s, bits); }
  void next() { ++x; }
};

// Signed samples through another cursor: the flip costs unsigned ones nothing.
template <typename Cursor>
struct Flipped {
  Cursor c;
  int sign;
  int at(int s) const { return c.at(s) ^ sign; }
  void next() { c.next(); }
};

template <typename Cursor, typename Use>
void useSigned(const SampleLayout& l, Cursor c, Use use) {
  if (l.signedSamples) return use(Flipped<Cursor>{c, 1 << (l.bits - 1)});
  use(c);
}

// Calls use(cursor) once a row with a cursor of its samples as the layout lays them out.
// The same for 16-bit samples alone.
template <typename Use>
void withWideSamples(const SampleLayout& l, const uint8_t* const* planes, Use use) {
  if (l.separate) return useSigned(l, Separate<uint16_t>{planes}, use);
  useSigned(l, Contiguous<uint16_t>{reinterpret_cast<const uint16_t*>(planes[0]), l.samples}, use);
}

template <typename Use>
void withSamples(const SampleLayout& l, const uint8_t* const* planes, Use use) {
  if (l.bits != 8 && l.bits != 16) return useSigned(l, Packed{planes, l.separate, l.samples, l.bits}, use);
  if (l.bits == 16) return withWideSamples(l, planes, use);
  if (l.separate) return useSigned(l, Separate<uint8_t>{planes}, use);
  useSigned(l, Contiguous<uint8_t>{planes[0], l.samples}, use);
}

// Each pixel of a row as straight red, green, blue and alpha of `full` at most, handed to
// store(x, r, g, b, a); value(v) turns a sample as stored into one of `full` at most. Ink has a
// loop of its own: a branch for it in the others' loop took 24 megapixels of 16-bit RGB from 12 ms
// to 25.
template <typename Cursor, typename Value, typename Store>
void eachInkPixel(const SampleLayout& l, Cursor c, Value value, int width, int full, Store store) {
  for (int x = 0; x < width; ++x, c.next()) {
    const int a = l.alphaSample >= 0 ? value(c.at(l.alphaSample)) : full;
    // As libtiff's RGBA interface turns 8-bit ink into colour, premultiplied ink straightened first.
    auto ink = [&](int s) { return l.associated ? Unpremultiplied(value(c.at(s)), a, full) : value(c.at(s)); };
    const int64_t k = full - ink(3);
    store(x, int(k * (full - ink(0)) / full), int(k * (full - ink(1)) / full), int(k * (full - ink(2)) / full), a);
  }
}

template <typename Cursor, typename Value, typename Store>
void eachPixel(const SampleLayout& l, Cursor c, Value value, int width, int full, Store store) {
  if (l.cmyk) return eachInkPixel(l, c, value, width, full, store);
  for (int x = 0; x < width; ++x, c.next()) {
    const int a = l.alphaSample >= 0 ? value(c.at(l.alphaSample)) : full;
    int r = value(c.at(0)), g = r, b = r;
    if (l.rgb) g = value(c.at(1)), b = value(c.at(2));
    else if (l.whiteIsZero) r = g = b = full - r;
    if (l.associated)
      r = Unpremultiplied(r, a, full), g = Unpremultiplied(g, a, full), b = Unpremultiplied(b, a, full);
    store(x, r, g, b, a);
  }
}

// TIFF's 16-bit a* and b* (signed, 256 a unit) as ICC's (257 a unit, 0 at 32896).
int iccChroma16(int stored) {
  const int s = int16_t(uint16_t(stored));
  return std::min(65535, (257 * s + 32896 * 256 + 128) / 256);
}

// A signed sample premultiplied by alpha (a* or b* times alpha, about 0) back to straight, rounded
// and within the sample's range (-128..127, or -32768..32767 for `full` 65535); 0 where alpha is 0.
int unpremultipliedSigned(int value, int alpha, int full) {
  if (alpha <= 0) return 0;
  const int64_t scaled = int64_t(value) * full, half = (int64_t(full) + 1) / 2;
  return int(std::clamp<int64_t>((scaled + (scaled < 0 ? -alpha : alpha) / 2) / alpha, -half, half - 1));
}

// A TIFF's a* or b* (signed, two's complement) as ICC profiles encode it (0 at 128, or at 32896),
// premultiplied ones straightened first.
int iccChroma(int stored, int alpha, int full, bool associated) {
  int chroma = full == 255 ? int(int8_t(uint8_t(stored))) : int(int16_t(uint16_t(stored)));
  if (associated) chroma = unpremultipliedSigned(chroma, alpha, full);
  return full == 255 ? chroma + 128 : iccChroma16(chroma);
}

template <typename T, typename Cursor, typename Value>
void eachColourSample(const SampleLayout& l, Cursor c, Value value, int width, int full, T* out) {
  const int colours = l.cmyk ? 4 : 3, n = colours + (l.alphaSample >= 0 ? 1 : 0);
  for (int x = 0; x < width; ++x, c.next(), out += n) {
    const int a = l.alphaSample >= 0 ? value(c.at(l.alphaSample)) : full;
    for (int s = 0; s < colours; ++s) {
      int v = value(c.at(s));
      if (l.lab && s > 0) v = iccChroma(v, a, full, l.associated);
      else if (l.associated) v = Unpremultiplied(v, a, full);  // ink, or L*
      out[s] = T(v);
    }
    if (n > colours) out[colours] = T(a);
  }
}

}  // namespace

void ToColourSamples(const SampleLayout& l, const uint8_t* const* planes, int width, uint8_t* narrow, uint16_t* wide) {
  if (IsWide(l)) {
    return withWideSamples(l, planes, [&](auto c) { eachColourSample(l, c, [](int v) { return v; }, width, 65535, wide); });
  }
  withSamples(l, planes, [&](auto c) {
    if (l.bits == 8) return eachColourSample(l, c, [](int v) { return v; }, width, 255, narrow);
    const int full = (1 << l.bits) - 1;
    eachColourSample(l, c, [full](int v) { return (v * 255 + full / 2) / full; }, width, 255, narrow);
  });
}

void ToArgb(const SampleLayout& l, const uint8_t* const* planes, int width, QRgb* out) {
  withSamples(l, planes, [&](auto c) {
    if (!l.palette.empty()) {
      if (l.alphaSample < 0) {
        for (int x = 0; x < width; ++x, c.next()) out[x] = l.palette[size_t(c.at(0))];
        return;
      }
      // An index's colour with straight alpha (premultiplying has no meaning for an index).
      const int full = (1 << l.bits) - 1;
      for (int x = 0; x < width; ++x, c.next())
        out[x] = (l.palette[size_t(c.at(0))] & 0xffffffu) | uint32_t((c.at(l.alphaSample) * 255 + full / 2) / full) << 24;
      return;
    }
    auto store = [out](int x, int r, int g, int b, int a) { out[x] = qRgba(r, g, b, a); };
    if (l.bits == 8) return eachPixel(l, c, [](int v) { return v; }, width, 255, store);
    const int full = (1 << l.bits) - 1;
    eachPixel(l, c, [full](int v) { return (v * 255 + full / 2) / full; }, width, 255, store);
  });
}

void ToWide(const SampleLayout& l, const uint8_t* const* planes, int width, uint16_t* out) {
  auto store = [out](int x, int r, int g, int b, int a) {
    uint16_t* p = out + 4 * x;
    p[0] = uint16_t(r), p[1] = uint16_t(g), p[2] = uint16_t(b), p[3] = uint16_t(a);
  };
  const auto same = [](int v) { return v; };
  withWideSamples(l, planes, [&](auto c) { eachPixel(l, c, same, width, 65535, store); });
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
