#include "platform/picture/SampledGrid.h"

#include <algorithm>

namespace colour {
namespace {

// The tetrahedron a point of the cube between nodes lies in, by the order of its fractions along
// the first (0), second (1) and third (2) axis: the two corners walked through from the node below
// to the one above, as steps along the axes (the largest fraction's axis first).
struct Tetrahedron {
  bool second[3], third[3];  // the axes stepped along to reach each corner
};

constexpr Tetrahedron tetrahedronOf(bool f01, bool f12, bool f02) {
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

}  // namespace

SampledGrid::SampledGrid(std::vector<Axis> axes, const std::vector<float>& nodes, int full, std::vector<float> curve)
    : axes_(std::move(axes)), curve_(std::move(curve)), full_(full) {
  if (axes_.size() < 4) axes_.push_back({1, 0.0f});
  fourAxes_ = axes_[3].nodes >= 2;
  strides_[2] = 1;
  strides_[1] = axes_[2].nodes;
  strides_[0] = axes_[1].nodes * strides_[1];
  strides_[3] = axes_[0].nodes * strides_[0];
  const float scale = curve_.empty() ? float(full) : 1.0f;
  for (float& v : curve_) v *= float(full);
  bounded_ = curve_.empty();
  nodes_.resize(nodes.size() / 3);
  for (size_t i = 0; i < nodes_.size(); ++i) {
    nodes_[i] = Colour{nodes[3 * i], nodes[3 * i + 1], nodes[3 * i + 2], 0.0f} * scale;
    for (int c = 0; c < 3; ++c) bounded_ = bounded_ && nodes_[i][c] >= 0 && nodes_[i][c] <= float(full);
  }
  for (int i = 0; i < 8; ++i) {
    const Tetrahedron& t = kTetrahedra[i];
    second_[i] = t.second[0] * strides_[0] + t.second[1] * strides_[1] + t.second[2] * strides_[2];
    third_[i] = t.third[0] * strides_[0] + t.third[1] * strides_[1] + t.third[2] * strides_[2];
  }
  for (int a = 0; a < 4; ++a)
    for (int v = 0; v < 256; ++v) {
      const Axis& axis = axes_[size_t(a)];
      const float where = float(v) * axis.scale;
      const int node = axis.nodes < 2 ? 0 : std::min(int(where), axis.nodes - 2);
      offset8_[a][v] = node * strides_[a];
      fraction8_[a][v] = axis.nodes < 2 ? 0.0f : where - float(node);
    }
}

inline __attribute__((always_inline)) SampledGrid::Colour SampledGrid::between(int offset, const float* fraction) const {
  const int t = (fraction[0] >= fraction[1]) << 2 | (fraction[1] >= fraction[2]) << 1 | (fraction[0] >= fraction[2]);
  const int second = second_[t], third = third_[t], far = strides_[0] + strides_[1] + strides_[2];
  // The fractions largest first, without a look-up through memory.
  const float f1 = std::max(std::max(fraction[0], fraction[1]), fraction[2]);
  const float f3 = std::min(std::min(fraction[0], fraction[1]), fraction[2]);
  const float f2 = fraction[0] + fraction[1] + fraction[2] - f1 - f3;
  const Colour w0 = Colour{} + (1 - f1), w1 = Colour{} + (f1 - f2), w2 = Colour{} + (f2 - f3), w3 = Colour{} + f3;
  const Colour* low = nodes_.data() + offset;
  const Colour below = low[0] * w0 + low[second] * w1 + low[third] * w2 + low[far] * w3;
  if (!fourAxes_) return below;
  const Colour* high = low + strides_[3];
  const Colour above = high[0] * w0 + high[second] * w1 + high[third] * w2 + high[far] * w3;
  return below + (above - below) * fraction[3];
}

template <>
inline __attribute__((always_inline)) SampledGrid::Colour SampledGrid::at(const uint8_t* pixel) const {
  const float fraction[4] = {fraction8_[0][pixel[0]], fraction8_[1][pixel[1]], fraction8_[2][pixel[2]],
                             fourAxes_ ? fraction8_[3][pixel[3]] : 0.0f};
  const int offset = offset8_[0][pixel[0]] + offset8_[1][pixel[1]] + offset8_[2][pixel[2]] +
                     (fourAxes_ ? offset8_[3][pixel[3]] : 0);
  return between(offset, fraction);
}

template <>
SampledGrid::Colour SampledGrid::at(const uint16_t* pixel) const {
  float fraction[4] = {0, 0, 0, 0};
  int offset = 0;
  for (int a = 0; a < 4; ++a) {
    const Axis& axis = axes_[size_t(a)];
    if (axis.nodes < 2) continue;
    const float where = float(pixel[a]) * axis.scale;
    const int node = std::min(int(where), axis.nodes - 2);
    fraction[a] = where - float(node);
    offset += node * strides_[a];
  }
  return between(offset, fraction);
}

template <typename Sample>
inline __attribute__((always_inline)) void SampledGrid::levels(const Sample* pixel, uint32_t* out) const {
  typedef int Levels __attribute__((vector_size(16)));
  Colour c = at(pixel);
  if (bounded_) {
    const Levels v = __builtin_convertvector(c + 0.5f, Levels);  // truncated: rounded
    out[0] = uint32_t(v[0]), out[1] = uint32_t(v[1]), out[2] = uint32_t(v[2]);
    return;
  }
  if (!curve_.empty()) {
    const float steps = float(curve_.size() - 1);
    for (int i = 0; i < 3; ++i) {
      const float x = std::clamp(c[i], 0.0f, 1.0f) * steps;
      const int below = std::min(int(x), int(curve_.size()) - 2);
      c[i] = curve_[size_t(below)] + (curve_[size_t(below) + 1] - curve_[size_t(below)]) * (x - float(below));
    }
  }
  const Levels v = __builtin_convertvector(c + 0.5f, Levels);
  for (int i = 0; i < 3; ++i) out[i] = uint32_t(std::clamp(v[i], 0, full_));
}

void SampledGrid::Convert(const uint8_t* in, int stride, bool alpha, QRgb* out, int width) const {
  for (int x = 0; x < width; ++x, in += stride) {
    uint32_t c[3];
    levels(in, c);
    const uint32_t a = alpha ? in[stride - 1] : 255;
    out[x] = a << 24 | c[0] << 16 | c[1] << 8 | c[2];
  }
}

void SampledGrid::Convert(const uint16_t* in, int stride, bool alpha, uint16_t* out, int width) const {
  for (int x = 0; x < width; ++x, in += stride, out += 4) {
    uint32_t c[3];
    levels(in, c);
    out[0] = uint16_t(c[0]), out[1] = uint16_t(c[1]), out[2] = uint16_t(c[2]);
    out[3] = alpha ? in[stride - 1] : 65535;
  }
}

}  // namespace colour
