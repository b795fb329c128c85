/*
 * Builds a lookup grid once, then turns rows of three- or four-sample pixels into colour by
 * interpolating in it. The constructor scales the nodes, or the curve if there is one, to output
 * levels, and works out strides, tetrahedron offsets and tables for 8-bit samples; conversion just
 * reads these. Convert picks the three- or four-axis code once a row. For each pixel, levels calls
 * at, which finds the cell and the fractions within it, and through it between, which mixes the
 * corner nodes; levels then clips where needed and rounds.
 */
#include "platform/picture/SampledGrid.h"

#include <algorithm>
#include <cmath>

namespace colour {
namespace {

// The tetrahedron a point of the cube between nodes lies in, by the order of its fractions along
// the first (0), second (1) and third (2) axis: the two corners walked through from the node below
// to the one above, as steps along the axes (the largest fraction's axis first).
struct Tetrahedron {
  bool second[3], third[3];  // the axes stepped along to reach each corner
};

constexpr Tetrahedron tetrahedronOf(bool f01, bool f12, bool f02) {
  // Fractions 0.7, 0.2 and 0.5 set f01 and f02 but not f12: the walk steps along axis 0, then 2,
  // then 1. Where two fractions tie, either order gives the same colour, as the corner between
  // them gets weight 0.
  if (f01) {
    if (f12) return {{1, 0, 0}, {1, 1, 0}};
    if (f02) return {{1, 0, 0}, {1, 0, 1}};
    return {{0, 0, 1}, {1, 0, 1}};
  }
  if (f02) return {{0, 1, 0}, {1, 1, 0}};
  if (f12) return {{0, 1, 0}, {0, 1, 1}};
  return {{0, 0, 1}, {0, 1, 1}};
}

// By (f0 >= f1) << 2 | (f1 >= f2) << 1 | (f0 >= f2): a table, not branches, as photos choose
// among them at random.
constexpr Tetrahedron kTetrahedra[8] = {
    tetrahedronOf(false, false, false), tetrahedronOf(false, false, true), tetrahedronOf(false, true, false),
    tetrahedronOf(false, true, true),   tetrahedronOf(true, false, false), tetrahedronOf(true, false, true),
    tetrahedronOf(true, true, false),   tetrahedronOf(true, true, true)};

// Far beyond any colour a conversion gives, near enough for sums of nodes to stay finite.
constexpr float kFar = 1e6f;

float finite(float v) { return std::isfinite(v) ? std::clamp(v, -kFar, kFar) : 0.0f; }

// A value interpolated, within 0 .. top; 0 for one that is not a number.
float within(float v, float top) { return v > 0 ? std::min(v, top) : 0.0f; }

}  // namespace

// There must be three or four axes, and three values in nodes for each node of the whole grid, or
// the offsets worked out here would reach past nodes_.
SampledGrid::SampledGrid(std::vector<Axis> axes, const std::vector<float>& nodes, int full, std::vector<float> curve)
    : axes_(std::move(axes)), curve_(std::move(curve)), full_(full) {
  fourAxes_ = axes_.size() == 4;
  int stride = 1;
  // Four axes of 5 nodes get the strides 125, 25, 5 and 1.
  for (size_t a = axes_.size(); a-- > 0;) {
    strides_[a] = stride;
    stride *= axes_[a].nodes;
  }
  // With a curve the nodes stay in light, as positions along it, and the curve's entries carry the
  // levels instead.
  const float scale = curve_.empty() ? float(full) : 1.0f;
  for (float& v : curve_) v = finite(v) * float(full);
  bounded_ = curve_.empty();
  nodes_.resize(nodes.size() / 3);
  for (size_t i = 0; i < nodes_.size(); ++i) {
    nodes_[i] = Colour{finite(nodes[3 * i]), finite(nodes[3 * i + 1]), finite(nodes[3 * i + 2]), 0.0f} * scale;
    for (int c = 0; c < 3; ++c) bounded_ = bounded_ && nodes_[i][c] >= 0 && nodes_[i][c] <= float(full);
  }
  const int* tetrahedral = strides_ + (fourAxes_ ? 1 : 0);
  for (int i = 0; i < 8; ++i) {
    const Tetrahedron& t = kTetrahedra[i];
    second_[i] = t.second[0] * tetrahedral[0] + t.second[1] * tetrahedral[1] + t.second[2] * tetrahedral[2];
    third_[i] = t.third[0] * tetrahedral[0] + t.third[1] * tetrahedral[1] + t.third[2] * tetrahedral[2];
  }
  for (size_t a = 0; a < axes_.size(); ++a)
    for (int v = 0; v < 256; ++v) {
      const Axis& axis = axes_[a];
      const float where = float(v) * axis.scale;
      // A sample on the last node takes the cell before it with fraction 1, so that the corners
      // read stay inside the grid. With 5 nodes and scale 4/255, sample 255 gives node 3 and
      // sample 100 gives node 1, fraction 0.57.
      const int node = std::min(int(where), axis.nodes - 2);
      offset8_[a][v] = node * strides_[a];
      fraction8_[a][v] = where - float(node);
    }
}

template <bool Four>
inline __attribute__((always_inline)) SampledGrid::Colour SampledGrid::between(int offset, const float* fraction,
                                                                               float linear) const {
  const int t = (fraction[0] >= fraction[1]) << 2 | (fraction[1] >= fraction[2]) << 1 | (fraction[0] >= fraction[2]);
  const int* tetrahedral = strides_ + (Four ? 1 : 0);
  const int second = second_[t], third = third_[t], far = tetrahedral[0] + tetrahedral[1] + tetrahedral[2];
  // The fractions largest first, without a look-up through memory.
  const float f1 = std::max(std::max(fraction[0], fraction[1]), fraction[2]);
  const float f3 = std::min(std::min(fraction[0], fraction[1]), fraction[2]);
  const float f2 = fraction[0] + fraction[1] + fraction[2] - f1 - f3;
  // The weights sum to one: fractions 0.7, 0.2 and 0.5 give 0.3, 0.2, 0.3 and 0.2, for the node
  // below, the two middle corners and the far one.
  const Colour w0 = Colour{} + (1 - f1), w1 = Colour{} + (f1 - f2), w2 = Colour{} + (f2 - f3), w3 = Colour{} + f3;
  const Colour* low = nodes_.data() + offset;
  const Colour below = low[0] * w0 + low[second] * w1 + low[third] * w2 + low[far] * w3;
  if constexpr (!Four) return below;
  const Colour* high = low + strides_[0];
  const Colour above = high[0] * w0 + high[second] * w1 + high[third] * w2 + high[far] * w3;
  return below + (above - below) * linear;
}

template <>
inline __attribute__((always_inline)) SampledGrid::Colour SampledGrid::at<false>(const uint8_t* pixel) const {
  const float fraction[3] = {fraction8_[0][pixel[0]], fraction8_[1][pixel[1]], fraction8_[2][pixel[2]]};
  return between<false>(offset8_[0][pixel[0]] + offset8_[1][pixel[1]] + offset8_[2][pixel[2]], fraction, 0.0f);
}

template <>
inline __attribute__((always_inline)) SampledGrid::Colour SampledGrid::at<true>(const uint8_t* pixel) const {
  // The first sample's fraction is passed apart, as it mixes the two tetrahedral results.
  const float fraction[3] = {fraction8_[1][pixel[1]], fraction8_[2][pixel[2]], fraction8_[3][pixel[3]]};
  const int offset = offset8_[0][pixel[0]] + offset8_[1][pixel[1]] + offset8_[2][pixel[2]] + offset8_[3][pixel[3]];
  return between<true>(offset, fraction, fraction8_[0][pixel[0]]);
}

template <bool Four, typename Sample>
SampledGrid::Colour SampledGrid::at(const Sample* pixel) const {
  float fraction[4] = {0, 0, 0, 0};
  int offset = 0;
  constexpr int axes = Four ? 4 : 3;
  for (int a = 0; a < axes; ++a) {
    const Axis& axis = axes_[size_t(a)];
    // The same cell rule as in the constructor's tables, worked out per sample: for 16-bit samples
    // a table would take 65536 entries an axis.
    const float where = float(pixel[a]) * axis.scale;
    const int node = std::min(int(where), axis.nodes - 2);
    fraction[a] = where - float(node);
    offset += node * strides_[a];
  }
  return Four ? between<Four>(offset, fraction + 1, fraction[0]) : between<Four>(offset, fraction, 0.0f);
}

template <bool Four, typename Sample>
inline __attribute__((always_inline)) void SampledGrid::levels(const Sample* pixel, uint32_t* out) const {
  typedef int Levels __attribute__((vector_size(16)));
  Colour c = at<Four>(pixel);
  if (bounded_) {
    // Skipping the clip relies on fractions within 0..1, so the highest sample times an axis's
    // scale must not pass its last node; beyond it the mix would extrapolate.
    const Levels v = __builtin_convertvector(c + 0.5f, Levels);  // truncated: rounded
    out[0] = uint32_t(v[0]), out[1] = uint32_t(v[1]), out[2] = uint32_t(v[2]);
    return;
  }
  for (int i = 0; i < 3; ++i) {
    if (curve_.empty()) {
      out[i] = uint32_t(within(c[i], float(full_)) + 0.5f);
      continue;
    }
    // The curve needs at least two entries. With five, 0.6 lies at step 2.4, so the level is 0.4
    // of the way from entry 2 to entry 3.
    const float steps = float(curve_.size() - 1), x = within(c[i], 1.0f) * steps;
    const int below = std::min(int(x), int(curve_.size()) - 2);
    const float level = curve_[size_t(below)] + (curve_[size_t(below) + 1] - curve_[size_t(below)]) * (x - float(below));
    out[i] = uint32_t(within(level, float(full_)) + 0.5f);
  }
}

template <bool Four>
void SampledGrid::convert(const uint8_t* in, int stride, bool alpha, QRgb* out, int width) const {
  for (int x = 0; x < width; ++x, in += stride) {
    uint32_t c[3];
    levels<Four>(in, c);
    const uint32_t a = alpha ? in[stride - 1] : 255;
    // A level above 255 would spill into the neighbouring channel, so this overload needs a grid
    // made with full 255.
    out[x] = a << 24 | c[0] << 16 | c[1] << 8 | c[2];
  }
}

template <bool Four>
void SampledGrid::convert(const uint16_t* in, int stride, bool alpha, uint16_t* out, int width) const {
  for (int x = 0; x < width; ++x, in += stride, out += 4) {
    uint32_t c[3];
    levels<Four>(in, c);
    out[0] = uint16_t(c[0]), out[1] = uint16_t(c[1]), out[2] = uint16_t(c[2]);
    // Alpha is the pixel's last sample, copied unconverted; the colours match its range when the
    // grid was made with full 65535.
    out[3] = alpha ? in[stride - 1] : 65535;
  }
}

void SampledGrid::Convert(const uint8_t* in, int stride, bool alpha, QRgb* out, int width) const {
  if (fourAxes_) return convert<true>(in, stride, alpha, out, width);
  convert<false>(in, stride, alpha, out, width);
}

void SampledGrid::Convert(const uint16_t* in, int stride, bool alpha, uint16_t* out, int width) const {
  if (fourAxes_) return convert<true>(in, stride, alpha, out, width);
  convert<false>(in, stride, alpha, out, width);
}

}  // namespace colour
