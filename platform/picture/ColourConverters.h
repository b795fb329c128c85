#pragma once
// The conversions RowColour hands rows to, each made once for a profile (or a gamma, or an
// L*a*b* white) and a row format, and shared by the readers that meet it again.
#include "platform/picture/ImageColour.h"

#include <QByteArray>
#include <cstdint>
#include <memory>

namespace colour {

class Converter {
public:
  virtual ~Converter() = default;
  // `width` pixels of the format's samples at `in` into `out` (Format_ARGB32 or Format_RGBA64); in
  // place where the samples are the output's own format (grey and RGB).
  virtual void Convert(const void* in, uchar* out, int width) const = 0;
  // What the conversion holds: its tables and Little CMS's.
  virtual int64_t HeldBytes() const = 0;
};

using ConverterPtr = std::shared_ptr<const Converter>;

// Null where nothing is to be converted: a profile that cannot be used for the format's data
// (ProfileCurves.h), one that shows colours as sRGB does (every colour within a level), a gamma
// that is sRGB's or none a file can mean.
ConverterPtr ProfileConverter(const QByteArray& profile, RowFormat format);
ConverterPtr GammaConverter(double gamma, int bits);
ConverterPtr LabConverter(double whiteX, double whiteY, RowFormat format);

}  // namespace colour
