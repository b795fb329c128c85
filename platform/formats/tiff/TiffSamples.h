#pragma once
// The samples of a TIFF scanline turned into pixels for ImageRows: what a pixel holds, and the
// conversion of one row of them.
#include <QRgb>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace tiffread {

struct SampleLayout {
  int bits = 8;             // per sample: 1 to 16; 8 and 16 whole, others packed most significant first
  int samples = 1;          // per pixel
  bool separate = false;    // each sample in a plane of its own
  bool rgb = false;         // samples 0..2 are red, green, blue; else sample 0 is grey or an index
  bool cmyk = false;        // samples 0..3 are cyan, magenta, yellow and black ink (0: none)
  bool lab = false;         // samples 0..2 are CIE L*a*b* (8 or 16 bits), a* and b* signed
  bool whiteIsZero = false; // grey: 0 is white
  int alphaSample = -1;     // the sample holding alpha, -1: none
  bool associated = false;  // the colour samples are premultiplied by alpha
  bool signedSamples = false;  // two's complement: read with the top bit flipped, so that the
                               // lowest value is the darkest (or the least ink, or transparent)
  // A palette's colours (straight, opaque); empty when the pixels are not indices.
  std::vector<QRgb> palette;
};

// Whether rows of this layout come out of ToWide (16 bits a channel) rather than ToArgb.
inline bool IsWide(const SampleLayout& layout) { return layout.bits == 16 && layout.palette.empty(); }

// One row of width pixels into Format_ARGB32 (straight alpha; opaque without one), samples of
// other depths than 8 scaled to 8 bits. `planes` holds the row as libtiff reads it: every sample
// of a pixel after another in planes[0], or with separate planes sample s of every pixel in
// planes[s] (16-bit samples in this machine's byte order).
void ToArgb(const SampleLayout& layout, const uint8_t* const* planes, int width, QRgb* out);
// One row of 16-bit samples into Format_RGBA64, straight alpha.
void ToWide(const SampleLayout& layout, const uint8_t* const* planes, int width, uint16_t* out);

// Whether rows of this layout are turned into colour by a colour conversion from the file's own
// samples (ToColourSamples) rather than by ToArgb or ToWide: L*a*b* always, CMYK with a profile.
inline bool NeedsConversion(const SampleLayout& layout, bool cmykProfile) {
  return layout.lab || (layout.cmyk && cmykProfile);
}

// One row of CMYK or L*a*b* samples as a colour conversion (RowColour) takes them: each pixel's
// colours then, where the layout has alpha, its alpha, straight. 16-bit samples as they are into
// `wide`, others scaled to 8 bits into `narrow`; CMYK ink and L*a*b* premultiplied by alpha
// straightened first (L* as ink is, a* and b* about their 0), L*a*b* encoded as ICC profiles
// encode it (a* and b* 0 at 128, or at 32896 in 16 bits).
void ToColourSamples(const SampleLayout& layout, const uint8_t* const* planes, int width, uint8_t* narrow,
                     uint16_t* wide);

// libtiff's colour map (16 bits an entry, or 8 bits in 16 as some writers put them) as colours.
std::vector<QRgb> PaletteOf(const uint16_t* red, const uint16_t* green, const uint16_t* blue, int entries);

// A premultiplied value back to straight, rounded; 0 where alpha is 0. Formed in 64 bits: a
// 16-bit value times 65535 does not fit an int.
inline int Unpremultiplied(int value, int alpha, int full) {
  if (alpha <= 0) return 0;
  return int(std::min<int64_t>(full, (int64_t(std::min(value, alpha)) * full + alpha / 2) / alpha));
}

}  // namespace tiffread
