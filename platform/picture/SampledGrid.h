#pragma once
// A conversion of three or four samples a pixel (CMYK ink, L*a*b*) into colour through a grid:
// the conversion taken at the grid's nodes, and interpolated between them as Little CMS
// interpolates its own tables: of three samples tetrahedrally; of four, tetrahedrally in the last
// three at the two nodes of the first around the sample, and linearly between those two. Taken at
// the nodes of the table Little CMS itself builds for 8-bit CMYK, it gives what Little CMS's own
// 8-bit transform gives, within a level, over the whole ink cube of coarse printer tables (5
// nodes an ink) and fine ones alike. Little CMS's own 8-bit CMYK transform takes 43 ns a pixel,
// this 6 (a 24-megapixel photo: 1030 ms against 140); and the grid can be laid so that a colour
// that must come out exactly (an L*a*b* white) lies on a node.
#include <QRgb>
#include <cstdint>
#include <vector>

namespace colour {

class SampledGrid {
public:
  // Along an axis, a sample v lies at v x scale nodes from the first: node i stands for the sample
  // i / scale (which may lie beyond the samples' range, for a node to fall on a given value).
  struct Axis {
    int nodes;  // 2 or more
    float scale;
  };
  // `axes`: three, or four (the first interpolated linearly), one for each of a pixel's samples in
  // order. `nodes`: each node's red, green and blue, 0 to 1 (beyond where the conversion gives
  // that), the first axis slowest, the last fastest, as Little CMS lays out its tables; a value
  // that is not finite counts as 0. `curve`, where not empty: what each channel interpolated
  // (clipped to 0..1) comes out as, at curve.size() - 1 even steps of 0..1, interpolated between
  // them: nodes in light (linear) interpolate truer than nodes in sRGB's levels where light changes
  // fast, as it does across the steps of an L*a*b* grid.
  // `full`: the output's highest level, 255 or 65535.
  SampledGrid(std::vector<Axis> axes, const std::vector<float>& nodes, int full, std::vector<float> curve = {});

  // `width` pixels of `stride` samples each: the axes' samples, then, where `alpha`, alpha; into
  // Format_ARGB32 (8 bits) or Format_RGBA64 (16 bits), opaque without alpha.
  void Convert(const uint8_t* in, int stride, bool alpha, QRgb* out, int width) const;
  void Convert(const uint16_t* in, int stride, bool alpha, uint16_t* out, int width) const;

  int64_t HeldBytes() const { return int64_t(nodes_.size() * sizeof(Colour)); }

private:
  typedef float Colour __attribute__((vector_size(16)));  // red, green, blue, unused

  // The colour between the nodes: `offset` of the node below, `fraction` of the way to the next
  // along each of the three tetrahedral axes, and, with four axes, `linear` along the first.
  template <bool Four>
  Colour between(int offset, const float* fraction, float linear) const;
  template <bool Four, typename Sample>
  Colour at(const Sample* pixel) const;
  // The pixel's channels in levels of 0 .. full_, rounded.
  template <bool Four, typename Sample>
  void levels(const Sample* pixel, uint32_t* out) const;
  template <bool Four>
  void convert(const uint8_t* in, int stride, bool alpha, QRgb* out, int width) const;
  template <bool Four>
  void convert(const uint16_t* in, int stride, bool alpha, uint16_t* out, int width) const;

  std::vector<Axis> axes_;
  bool fourAxes_ = false;
  int strides_[4] = {0, 0, 0, 0};  // of each axis in nodes_
  // Of each tetrahedron (by the order of the fractions): the offsets of its two middle corners
  // from the node below.
  int second_[8], third_[8];
  // 8-bit samples: the offset of the node below each value along each axis, and its fraction.
  int offset8_[4][256];
  float fraction8_[4][256];
  std::vector<Colour> nodes_;  // in levels of 0 .. full_, or, with a curve, in light of 0 .. 1
  std::vector<float> curve_;   // in levels
  int full_;
  bool bounded_ = false;  // no curve, every node within 0 .. full_: nothing interpolated needs clipping
};

}  // namespace colour
