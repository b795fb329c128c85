#pragma once
// Target sizes for tests that draw output pictures without going through a size mode.
#include "engine/TargetSize.h"

namespace enginetest {

inline engine::TargetSize Plain(int w, int h) {
  engine::TargetSize size;
  size.modeKnown = true;
  size.width = w;
  size.height = h;
  return size;
}

inline engine::TargetSize Cropped(int w, int h, int cw, int ch) {
  engine::TargetSize size = Plain(w, h);
  size.crop = engine::CropWindow{cw, ch};
  return size;
}

}  // namespace enginetest
