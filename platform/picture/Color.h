#pragma once
// An opaque RGB colour with channels 0..255, as the drawing calls and the settings use it.
#include <QColor>
#include <QRgb>
#include <cstdint>

struct Color {
  uint8_t Red = 0;
  uint8_t Green = 0;
  uint8_t Blue = 0;

  constexpr Color() = default;
  constexpr Color(int red, int green, int blue)
      : Red(clamp(red)), Green(clamp(green)), Blue(clamp(blue)) {}

  QRgb ToRgb() const { return qRgb(Red, Green, Blue); }
  QColor ToQColor() const { return QColor(Red, Green, Blue); }
  static Color FromRgb(QRgb rgb) { return Color(qRed(rgb), qGreen(rgb), qBlue(rgb)); }

  friend constexpr bool operator==(const Color&, const Color&) = default;

private:
  static constexpr uint8_t clamp(int v) { return uint8_t(v < 0 ? 0 : (v > 255 ? 255 : v)); }
};

// The framework's colour constructor; values outside 0..255 are clamped.
constexpr Color RGB(int red, int green, int blue) { return Color(red, green, blue); }
