#include "platform/picture/InkGrid.h"

namespace colour {
namespace {

constexpr int kN = InkGrid::kNodes;
constexpr int kYellow = 1, kMagenta = kN, kCyan = kN * kN, kBlack = kN * kN * kN;

// The tetrahedron a point of the cube between nodes lies in, by the order of its fractions along
// cyan (0), magenta (1) and yellow (2): the two corners walked through from the node below to the
// one above, and which fraction weighs each step.
struct Tetrahedron {
  int second, third;
  int first, middle, last;  // the fractions, largest first
};

constexpr Tetrahedron tetrahedronOf(bool cm, bool my, bool cy) {
  if (cm) {
    if (my) return {kCyan, kCyan + kMagenta, 0, 1, 2};
    if (cy) return {kCyan, kCyan + kYellow, 0, 2, 1};
    return {kYellow, kCyan + kYellow, 2, 0, 1};
  }
  if (cy) return {kMagenta, kCyan + kMagenta, 1, 0, 2};
  if (my) return {kMagenta, kMagenta + kYellow, 1, 2, 0};
  return {kYellow, kMagenta + kYellow, 2, 1, 0};
}

// By (cyan >= magenta) << 2 | (magenta >= yellow) << 1 | (cyan >= yellow): a table, not branches,
// as photos choose among them at random.
constexpr Tetrahedron kTetrahedra[8] = {
    tetrahedronOf(false, false, false), tetrahedronOf(false, false, true), tetrahedronOf(false, true, false),
    tetrahedronOf(false, true, true),   tetrahedronOf(true, false, false), tetrahedronOf(true, false, true),
    tetrahedronOf(true, true, false),   tetrahedronOf(true, true, true)};

}  // namespace

InkGrid::InkGrid(const std::vector<uint16_t>& nodesRgb16) : nodes_(size_t(kN) * kN * kN * kN) {
  for (size_t i = 0; i < nodes_.size(); ++i) {
    // In levels of 0..255, half a level up: truncating the interpolated value rounds it.
    auto level = [&](int c) { return float(nodesRgb16[i * 3 + size_t(c)]) * (255.0f / 65535.0f) + 0.5f; };
    nodes_[i] = Colour{level(0), level(1), level(2), 0.0f};
  }
  for (int v = 0; v < 256; ++v) {
    // Where the sample lies among the nodes, as Little CMS places an 8-bit sample (v x 257 of 65535).
    const int scaled = v * (kN - 1);
    int node = scaled / 255;
    float fraction = float(scaled % 255) / 255.0f;
    if (node == kN - 1) node = kN - 2, fraction = 1.0f;
    lower_[v] = node;
    fraction_[v] = fraction;
  }
}

void InkGrid::Convert(const uint8_t* ink, int stride, QRgb* out, int width) const {
  typedef int Levels __attribute__((vector_size(16)));
  const Colour* nodes = nodes_.data();
  for (int x = 0; x < width; ++x, ink += stride) {
    const float f[3] = {fraction_[ink[0]], fraction_[ink[1]], fraction_[ink[2]]};
    const Tetrahedron& t = kTetrahedra[(f[0] >= f[1]) << 2 | (f[1] >= f[2]) << 1 | (f[0] >= f[2])];
    const float f1 = f[t.first], f2 = f[t.middle], f3 = f[t.last];
    const Colour w0 = Colour{} + (1 - f1), w1 = Colour{} + (f1 - f2), w2 = Colour{} + (f2 - f3), w3 = Colour{} + f3;
    const Colour* low = nodes + lower_[ink[3]] * kBlack + lower_[ink[0]] * kCyan + lower_[ink[1]] * kMagenta +
                        lower_[ink[2]] * kYellow;
    const Colour* high = low + kBlack;
    constexpr int kFar = kCyan + kMagenta + kYellow;
    const Colour below = low[0] * w0 + low[t.second] * w1 + low[t.third] * w2 + low[kFar] * w3;
    const Colour above = high[0] * w0 + high[t.second] * w1 + high[t.third] * w2 + high[kFar] * w3;
    const Levels c = __builtin_convertvector(below + (above - below) * fraction_[ink[3]], Levels);
    const uint32_t alpha = stride > 4 ? ink[4] : 255;
    out[x] = alpha << 24 | uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | uint32_t(c[2]);
  }
}

}  // namespace colour
