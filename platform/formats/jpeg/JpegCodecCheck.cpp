/*
 * Encodes a small picture of one colour to JPEG in memory, decodes the bytes with libjpeg and
 * compares a pixel from the middle row with the colour that went in. The two halves report apart:
 * an exception while encoding fills the write fault and ends the check, so decoding is tried only
 * on bytes that were produced. A libjpeg error while decoding jumps back into the decoder wrapper,
 * which keeps the message for the read fault.
 */
#include "platform/formats/jpeg/JpegCodecCheck.h"

#include "platform/formats/jpeg/JpegError.h"
#include "platform/formats/jpeg/JpegExport.h"

#include <QImage>
#include <cstdlib>
#include <exception>

namespace {

constexpr int kSide = 8;
const QRgb kColour = qRgb(200, 40, 40);

// Not copyable, because cinfo_.err points into the err_ of the same object.
class Decompressor {
public:
  Decompressor() {
    cinfo_.err = jpegerror::Install(err_);
    jpeg_create_decompress(&cinfo_);
  }
  ~Decompressor() { jpeg_destroy_decompress(&cinfo_); }
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;

  QString error() const { return err_.Message(); }

  // Decodes the kSide x kSide picture in `bytes` into RGB rows; false when libjpeg fails or the
  // picture is another. No C++ object lives in this frame, so a libjpeg error may jump back to it.
  bool decode(const QByteArray& bytes, JSAMPLE (&pixels)[kSide][kSide * 3]) {
    if (setjmp(err_.jump)) return false;
    jpeg_mem_src(&cinfo_, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo_, TRUE);
    cinfo_.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo_);
    // Checked before a row is read: `pixels` holds just kSide rows of kSide * 3 bytes, so a larger
    // picture would be written past its end. Fail jumps to the setjmp above, and decode returns
    // false with this message.
    if (cinfo_.output_width != kSide || cinfo_.output_height != kSide || cinfo_.output_components != 3)
      jpegerror::Fail(reinterpret_cast<j_common_ptr>(&cinfo_), "the picture read back is not the one written");
    while (cinfo_.output_scanline < cinfo_.output_height) {
      JSAMPROW row = pixels[cinfo_.output_scanline];
      jpeg_read_scanlines(&cinfo_, &row, 1);
    }
    jpeg_finish_decompress(&cinfo_);
    return true;
  }

private:
  jpeg_decompress_struct cinfo_{};
  jpegerror::Manager err_{};
};

// JPEG is lossy, so a channel may be off by up to 16: for the red of 200, 184 to 216 pass.
bool Near(int have, int want) { return std::abs(have - want) <= 16; }

}  // namespace

JpegCodecCheck CheckJpegCodec() {
  JpegCodecCheck check;
  QByteArray bytes;
  try {
    QImage image(kSide, kSide, QImage::Format_RGB32);
    image.fill(kColour);
    bytes = EncodeJpeg(Picture(image), 90);
  } catch (const std::exception& e) {
    check.writeFault = QString::fromStdString(e.what());
    return check;
  }
  JSAMPLE pixels[kSide][kSide * 3];
  Decompressor decompressor;
  if (!decompressor.decode(bytes, pixels)) {
    check.readFault = decompressor.error();
  } else if (!Near(pixels[kSide / 2][0], qRed(kColour)) || !Near(pixels[kSide / 2][1], qGreen(kColour)) ||
             !Near(pixels[kSide / 2][2], qBlue(kColour))) {
    check.readFault = QStringLiteral("the colours read back are not the ones written");
  }
  return check;
}
