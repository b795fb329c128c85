// The colour-profile path: a profile read, judged and made into a conversion for every kind of
// data a reader hands over, and rows converted with it as the readers convert them.
#include "FuzzSupport.h"
#include "platform/picture/ImageColour.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray profile = fuzzsupport::Bytes(data, size);
  constexpr int kWidth = 13;
  for (ColourModel model : {ColourModel::Grey, ColourModel::Rgb, ColourModel::Cmyk})
    for (int bits : {8, 16})
      for (bool alpha : {false, true}) {
        const RowFormat format{model, bits, model == ColourModel::Cmyk && alpha, alpha};
        const RowColour colour = RowColour::OfProfile(profile, format);
        if (!colour.Converts()) continue;
        const int channels = model == ColourModel::Cmyk ? 4 + alpha : 4;
        std::vector<quint16> samples(size_t(kWidth) * size_t(channels) * 2), out(size_t(kWidth) * 4, 0);
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = quint16(i * 1259);
        if (model == ColourModel::Cmyk) {
          colour.Convert(samples.data(), reinterpret_cast<uchar*>(out.data()), kWidth);
        } else {
          colour.Apply(reinterpret_cast<uchar*>(samples.data()), kWidth);
          colour.Convert(samples.data(), reinterpret_cast<uchar*>(out.data()), kWidth);
        }
        // The straight alpha the samples carry comes out as it went in.
        if (bits == 8 && model != ColourModel::Cmyk) {
          const auto* in = reinterpret_cast<const uchar*>(samples.data());
          const auto* made = reinterpret_cast<const uchar*>(out.data());
          for (int x = 0; x < kWidth; ++x)
            if (made[4 * x + 3] != in[4 * x + 3]) fuzzsupport::Broken("a conversion keeps alpha");
        }
      }
  return 0;
}
