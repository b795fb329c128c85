// The JPEG reader's streamed decode, as a job draws its output: the header, then the rows decoded
// at the scale the least sides ask for, converted from CMYK or through the file's profile as they
// come and resampled straight into a small output, within a budget small enough for many runs a
// second. The input's last bytes (after a picture's end, where the decoder never reads) choose
// the scale, the part of the picture drawn, the output's size and the header the job expects.
#include "FuzzSupport.h"
#include "platform/formats/ImageReaderTags.h"
#include "platform/formats/jpeg/ImageReaderJpeg.h"

namespace {

constexpr qint64 kBudget = 8 << 20;
constexpr size_t kChoiceBytes = 6;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size <= kChoiceBytes) return 0;
  const uint8_t* choice = data + size - kChoiceBytes;
  const QString path = fuzzsupport::AsFile(data, size);
  const jpegread::Header header = jpegread::ReadHeader(path);
  if (!header.error.isEmpty()) return 0;

  const bool swap = imagetags::OrientationSwapsSides(header.orientation);
  const qint64 width = swap ? header.height : header.width, height = swap ? header.width : header.height;
  const int eighths = choice[0] % 9;  // of the upright sides, at least; 0: the full size
  const int minWidth = int(width * eighths / 8), minHeight = int(height * eighths / 8);
  const jpegread::Steps steps = choice[1] & 1 ? jpegread::Steps::Eighths : jpegread::Steps::PowersOfTwo;
  // The header the job passes, the one it read; or none.
  const jpegread::Header* expected = choice[1] & 2 ? &header : nullptr;
  const QSize output(1 + choice[2] % 61, 1 + choice[3] % 47);
  // A part of the upright picture, or a rectangle past its edges, as a crop larger than it is.
  const QRectF from(width * (choice[4] % 8 - 2) / 8.0, height * (choice[4] / 8 % 8 - 2) / 8.0,
                    width * (1 + choice[5] % 10) / 8.0, height * (1 + choice[5] / 16 % 10) / 8.0);

  // A file whose header is not the one the job judged (it was replaced since) is not drawn.
  if (choice[1] & 4) {
    jpegread::Header other = header;
    other.orientation = header.orientation % 8 + 1;
    const jpegread::Resampled refused =
        jpegread::DecodeResampled(path, minWidth, minHeight, kBudget, steps, from, output, &other);
    if (!refused.streamed || !refused.changed || !refused.image.isNull())
      fuzzsupport::Broken("a file of another header than the one expected is said changed, undrawn");
  }

  const jpegread::Resampled drawn =
      jpegread::DecodeResampled(path, minWidth, minHeight, kBudget, steps, from, output, expected);
  if (drawn.changed) fuzzsupport::Broken("a file is said changed only when its header is not the one expected");
  // The output is within the bound, so only a file the whole decode refuses too is not streamed.
  if (!drawn.streamed) {
    if (jpegread::Decode(path, minWidth, minHeight, kBudget, steps).error.isEmpty())
      fuzzsupport::Broken("a file not streamed is refused by the whole decode too");
    return 0;
  }
  if (!drawn.error.isEmpty()) {
    if (!drawn.image.isNull()) fuzzsupport::Broken("a failed decode gives no picture");
    return 0;
  }
  // So small an output is always turned upright: it is never left to the whole decode.
  if (drawn.image.size() != output || drawn.image.format() != QImage::Format_RGB32)
    fuzzsupport::Broken("a streamed decode gives an RGB32 picture of the output's size");
  const qint64 rows = (qint64(header.height) * drawn.eighths + 7) / 8;
  const qint64 columns = (qint64(header.width) * drawn.eighths + 7) / 8;
  if (rows * columns * 4 > kBudget) fuzzsupport::Broken("the rows decoded stay within the budget");
  return 0;
}
