#pragma once
// The arithmetic of the resampler (GraphicsResample.h): for each axis, which source pixels make
// each destination pixel and with which weights, and the two passes over rows of 4-byte pixels.
#include <cstdint>
#include <vector>

namespace resample {

// Weights are 16-bit fixed point with this many fraction bits, so that two taps multiply and add
// in one SSE2 instruction (pmaddwd). A weight of up to 1.99 fits; sums stay far inside an int32.
inline constexpr int kWeightBits = 14;

// One axis of the mapping: which destination pixels are made, and for each the run of source
// pixels and their weights.
struct Axis {
  int lo = 0, hi = 0;       // visible destination pixels, relative to the destination start
  bool identity = false;    // one source pixel per destination pixel, no filtering
  int shift = 0;            // with identity: source index = destination index + shift
  int taps = 0;             // weights per destination pixel (stride of `weights`)
  std::vector<int> first;   // per visible destination pixel: first source index
  std::vector<int> count;   // per visible destination pixel: number of source pixels
  std::vector<int16_t> weights;  // zero after each run, so pairs of taps can be read

  int size() const { return hi - lo; }
  // The source pixels the visible destination pixels depend on: sourceFirst() .. sourceEnd() - 1.
  int sourceFirst() const;
  int sourceEnd() const;
  // Counts source indices from `origin` on instead of from 0.
  void rebase(int origin);
};

// The axis of a destination run of toLen pixels from toStart showing the source span fromStart ..
// fromStart + fromLen of a source of srcSize pixels; only destination pixels within clipStart ..
// clipEnd - 1 whose centres map inside the source are made. Lanczos-3 for reductions, Catmull-Rom
// for enlargements.
Axis PlanAxis(int srcSize, double fromStart, double fromLen, int toStart, int toLen, int clipStart,
              int clipEnd);

// The weights per destination pixel of a pass that takes `scale` source pixels to one.
int FilterTaps(double scale);

// The horizontal pass: ax.size() pixels from the row `in` (source index 0 at `in`).
void HorizontalRow(const uint8_t* in, uint8_t* out, const Axis& ax, bool premultiplied);

// The vertical pass: one destination row of `bytes` bytes from the n rows `rows`, weighted by w.
void VerticalRow(const uint8_t* const* rows, const int16_t* w, int n, uint8_t* out, int bytes,
                 bool premultiplied);

}  // namespace resample
