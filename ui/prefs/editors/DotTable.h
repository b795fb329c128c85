#pragma once
// The seventeen quick-value dots of the size, crop and watermark sliders as one table: the slider a
// dot sets and to what, where it rests (6 x 6, its place in the form) and where it stands grown
// (17 x 16) while the pointer is on it, and which check boxes must be on for it to grow.
#include <QRect>
#include <QString>
#include <array>
#include <functional>

struct QuickDot {
  const char* dot;
  const char* slider;
  int value;
  QRect rest;
  QRect grown;
  // The check boxes that must be on for the dot to grow; nullptr: none. The opacity box counts only
  // together with its watermark switch.
  const char* watermarkBox;
  const char* opacityBox;
};

inline constexpr int kQuickDotCount = 17;

const std::array<QuickDot, kQuickDotCount>& QuickDots();
// The dot of that name; nullptr when there is none.
const QuickDot* FindQuickDot(const QString& name);
// Whether the dot grows, given whether a check box (by name) is on. The opacity box is asked only
// when the watermark switch is on.
bool DotMayGrow(const QuickDot& dot, const std::function<bool(const QString& box)>& isOn);
