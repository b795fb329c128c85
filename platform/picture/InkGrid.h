#pragma once
// 8-bit CMYK to sRGB through a table: Little CMS's transform taken at the nodes of a grid of 17
// points an ink (the grid Little CMS itself builds for four inputs) and interpolated between them
// as Little CMS does, tetrahedrally in cyan, magenta and yellow and linearly in black. Little CMS
// does the same at 40 ns a pixel; this, 5.6 ns (a 24-megapixel photo: 1000 ms against 134), within
// a level of its result on average.
#include <QRgb>
#include <cstdint>
#include <vector>

namespace colour {

class InkGrid {
public:
  static constexpr int kNodes = 17;
  // The colours of the grid's nodes as 16-bit RGB (0..65535), black slowest, then cyan, magenta,
  // yellow: kNodes^4 of them.
  explicit InkGrid(const std::vector<uint16_t>& nodesRgb16);

  // `width` pixels of 8-bit ink (cyan, magenta, yellow, black, then alpha where `stride` is 5)
  // into opaque or straight-alpha colours; the samples index the grid as they are (inverted ink
  // was sampled inverted).
  void Convert(const uint8_t* ink, int stride, QRgb* out, int width) const;

  // The ink values of node i along an ink, as the transform was sampled: i x 65535 / 16, rounded.
  static uint16_t NodeValue(int i) { return uint16_t((i * 65535 + (kNodes - 1) / 2) / (kNodes - 1)); }

private:
  typedef float Colour __attribute__((vector_size(16)));  // red, green, blue, unused
  std::vector<Colour> nodes_;
  int lower_[256];       // the node below a sample
  float fraction_[256];  // of the way from that node to the next
};

}  // namespace colour
