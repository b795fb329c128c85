#include "platform/ImageReaderJpeg.h"

#include "platform/ImageReaderTags.h"
#include "platform/JpegError.h"

#include <QFile>
#include <cstdlib>
#include <vector>

#include <jerror.h>

namespace jpegread {
namespace {

// A data source reading the file in blocks, so a header read touches only the file's start.
struct FileSource {
  jpeg_source_mgr pub;
  QFile* file;
  JOCTET buffer[64 * 1024];
};

void initSource(j_decompress_ptr) {}

boolean fillInput(j_decompress_ptr cinfo) {
  auto* src = reinterpret_cast<FileSource*>(cinfo->src);
  const qint64 n = src->file->read(reinterpret_cast<char*>(src->buffer), sizeof src->buffer);
  if (n <= 0) {
    // Truncated file: end the image here; what was decoded stays, the rest is grey.
    WARNMS(cinfo, JWRN_JPEG_EOF);
    src->buffer[0] = 0xFF;
    src->buffer[1] = JPEG_EOI;
    src->pub.bytes_in_buffer = 2;
  } else {
    src->pub.bytes_in_buffer = size_t(n);
  }
  src->pub.next_input_byte = src->buffer;
  return TRUE;
}

void skipInput(j_decompress_ptr cinfo, long count) {
  auto* src = reinterpret_cast<FileSource*>(cinfo->src);
  if (count <= 0) return;
  while (count > long(src->pub.bytes_in_buffer)) {
    count -= long(src->pub.bytes_in_buffer);
    fillInput(cinfo);
  }
  src->pub.next_input_byte += count;
  src->pub.bytes_in_buffer -= size_t(count);
}

void termSource(j_decompress_ptr) {}

// A progressive file may repeat scans without end, and each scan walks every block of the
// picture: a small file could keep the decoder busy for minutes. Real encoders write a dozen.
struct ScanLimit {
  jpeg_progress_mgr pub;
};

void limitScans(j_common_ptr cinfo) {
  static_assert(kMaxScans == 300, "the message names the limit");
  if (reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans)
    jpegerror::Fail(cinfo, "the file holds more than 300 scans");
}

qint64 roundUp(qint64 value, int multiple) { return (value + multiple - 1) / multiple * multiple; }

// What the decoder keeps of a file that it cannot decode in one pass (progressive, or one
// component per scan): every DCT coefficient of the whole picture, 2 bytes each, per component
// at its own sampling. Known once the header has been read.
qint64 wholeImageCoefficientBytes(const jpeg_decompress_struct& cinfo) {
  if (!cinfo.progressive_mode && cinfo.comps_in_scan >= cinfo.num_components) return 0;
  qint64 bytes = 0;
  for (int i = 0; i < cinfo.num_components; ++i) {
    const jpeg_component_info& c = cinfo.comp_info[i];
    bytes += roundUp(c.width_in_blocks, c.h_samp_factor) *
             roundUp(c.height_in_blocks, c.v_samp_factor) * DCTSIZE2 * qint64(sizeof(JCOEF));
  }
  return bytes;
}

class JpegFile {
public:
  explicit JpegFile(const QString& path) : file_(path) {
    cinfo_.err = jpegerror::Install(err_);
    jpeg_create_decompress(&cinfo_);
    source_.pub.init_source = initSource;
    source_.pub.fill_input_buffer = fillInput;
    source_.pub.skip_input_data = skipInput;
    source_.pub.resync_to_restart = jpeg_resync_to_restart;
    source_.pub.term_source = termSource;
    source_.pub.bytes_in_buffer = 0;
    source_.pub.next_input_byte = nullptr;
    source_.file = &file_;
    cinfo_.src = &source_.pub;
    scanLimit_.pub.progress_monitor = limitScans;
    cinfo_.progress = &scanLimit_.pub;
  }
  ~JpegFile() { jpeg_destroy_decompress(&cinfo_); }
  JpegFile(const JpegFile&) = delete;
  JpegFile& operator=(const JpegFile&) = delete;

  bool open() { return file_.open(QIODevice::ReadOnly); }
  QString fileError() const { return file_.errorString(); }
  QString libraryError() const { return err_.Message(); }
  jpeg_decompress_struct& info() { return cinfo_; }

  bool readHeader() {
    if (setjmp(err_.jump)) return false;
    jpeg_save_markers(&cinfo_, JPEG_APP0 + 1, 0xFFFF);
    jpeg_save_markers(&cinfo_, JPEG_APP0 + 2, 0xFFFF);  // the colour profile
    jpeg_save_markers(&cinfo_, JPEG_APP0 + 13, 0xFFFF);
    jpeg_read_header(&cinfo_, TRUE);
    return true;
  }

  // Picks the output colour space and the scale (eighths / 8); fills the output size.
  bool prepare(bool cmyk, int eighths) {
    if (setjmp(err_.jump)) return false;
    cinfo_.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    cinfo_.scale_num = unsigned(eighths);
    cinfo_.scale_denom = 8;
    jpeg_calc_output_dimensions(&cinfo_);
    return true;
  }

  // Decodes into rows of 4 bytes a pixel (BGRA with opaque alpha, or CMYK, as prepared).
  bool decode(uchar* bits, qsizetype bytesPerLine) {
    if (setjmp(err_.jump)) return false;
    jpeg_start_decompress(&cinfo_);
    while (cinfo_.output_scanline < cinfo_.output_height) {
      JSAMPROW row = bits + qsizetype(cinfo_.output_scanline) * bytesPerLine;
      jpeg_read_scanlines(&cinfo_, &row, 1);
    }
    jpeg_finish_decompress(&cinfo_);
    return true;
  }

  // The ICC profile from the APP2 segments read with the header; empty when there is none.
  QByteArray iccProfile() {
    if (setjmp(err_.jump)) return QByteArray();
    JOCTET* data = nullptr;
    unsigned int length = 0;
    if (!jpeg_read_icc_profile(&cinfo_, &data, &length)) return QByteArray();
    const QByteArray profile(reinterpret_cast<const char*>(data), qsizetype(length));
    free(data);
    return profile;
  }

private:
  QFile file_;
  jpeg_decompress_struct cinfo_{};
  jpegerror::Manager err_{};
  FileSource source_{};
  ScanLimit scanLimit_{};
};

bool isCmyk(const jpeg_decompress_struct& cinfo) {
  return cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
}

Header headerOf(JpegFile& jpeg) {
  Header header;
  if (!jpeg.open()) {
    header.error = jpeg.fileError();
    return header;
  }
  if (!jpeg.readHeader()) {
    header.error = jpeg.libraryError();
    return header;
  }
  const jpeg_decompress_struct& cinfo = jpeg.info();
  header.width = int(cinfo.image_width);
  header.height = int(cinfo.image_height);
  header.progressive = cinfo.progressive_mode;

  imagetags::TiffTags exif;
  imagetags::Resolution photoshop;
  for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next) {
    const QByteArray data(reinterpret_cast<const char*>(m->data), int(m->data_length));
    if (m->marker == JPEG_APP0 + 1 && !exif.valid) exif = imagetags::ReadExifTags(data);
    if (m->marker == JPEG_APP0 + 13 && !photoshop.dpiX)
      photoshop = imagetags::ReadPhotoshopApp13Resolution(data);
  }
  if (exif.orientation >= 1 && exif.orientation <= 8) header.orientation = exif.orientation;

  if (cinfo.saw_JFIF_marker && (cinfo.density_unit == 1 || cinfo.density_unit == 2) &&
      cinfo.X_density > 0 && cinfo.Y_density > 0) {
    const double perInch = cinfo.density_unit == 1 ? 1.0 : 2.54;
    header.dpiX = int(cinfo.X_density * perInch + 0.5);
    header.dpiY = int(cinfo.Y_density * perInch + 0.5);
  } else if (photoshop.dpiX && photoshop.dpiY) {
    header.dpiX = photoshop.dpiX;
    header.dpiY = photoshop.dpiY;
  } else {
    header.dpiX = imagetags::DpiFromTiff(exif.xResolution, exif.resolutionUnit);
    header.dpiY = imagetags::DpiFromTiff(exif.yResolution, exif.resolutionUnit);
    if (!header.dpiX || !header.dpiY) header.dpiX = header.dpiY = 0;
  }
  return header;
}

// Adobe's CMYK JPEGs hold inverted ink values (255 = no ink); others hold plain ink values.
void cmykToRgb(QImage& image, bool inverted) {
  for (int y = 0; y < image.height(); ++y) {
    uchar* p = image.scanLine(y);
    for (int x = 0; x < image.width(); ++x, p += 4) {
      int c = p[0], m = p[1], ye = p[2], k = p[3];
      if (!inverted) c = 255 - c, m = 255 - m, ye = 255 - ye, k = 255 - k;
      reinterpret_cast<QRgb*>(p)[0] = qRgb(c * k / 255, m * k / 255, ye * k / 255);
    }
  }
}

}  // namespace

Header ReadHeader(const QString& path) {
  JpegFile jpeg(path);
  return headerOf(jpeg);
}

int ScaleInEighths(int width, int height, int minWidth, int minHeight, Steps steps) {
  auto scaled = [](int side, int eighths) { return (qint64(side) * eighths + 7) / 8; };
  auto enough = [&](int eighths) {
    return (minWidth <= 0 || scaled(width, eighths) >= minWidth) &&
           (minHeight <= 0 || scaled(height, eighths) >= minHeight);
  };
  if (minWidth <= 0 && minHeight <= 0) return 8;
  for (int eighths = 1; eighths < 8; eighths = steps == Steps::Eighths ? eighths + 1 : eighths * 2)
    if (enough(eighths)) return eighths;
  return 8;
}

Decoded Decode(const QString& path, int minWidth, int minHeight, qint64 maxBytes, Steps steps) {
  Decoded result;
  JpegFile jpeg(path);
  result.header = headerOf(jpeg);
  if (!result.header.error.isEmpty()) {
    result.error = result.header.error;
    return result;
  }
  const Header& h = result.header;
  // The bounds apply to the upright picture; the decoder works on the stored one.
  const bool swap = imagetags::OrientationSwapsSides(h.orientation);
  const int needW = swap ? minHeight : minWidth, needH = swap ? minWidth : minHeight;
  result.eighths = ScaleInEighths(h.width, h.height, needW, needH, steps);

  const bool cmyk = isCmyk(jpeg.info());
  if (!cmyk) result.iccProfile = jpeg.iccProfile();  // before decoding, which frees the segments
  if (!jpeg.prepare(cmyk, result.eighths)) {
    result.error = jpeg.libraryError();
    return result;
  }
  const qint64 w = jpeg.info().output_width, hgt = jpeg.info().output_height;
  if (w * hgt * 4 > maxBytes) {
    result.error = QStringLiteral("the image is too large (%1 x %2 pixels)").arg(w).arg(hgt);
    return result;
  }
  // The coefficients are held beside the pixels, whatever the scale.
  if (w * hgt * 4 + wholeImageCoefficientBytes(jpeg.info()) > maxBytes) {
    result.error = QStringLiteral("the image is too large to decode (%1 x %2 pixels, progressive)")
                       .arg(h.width)
                       .arg(h.height);
    return result;
  }
  QImage image(int(w), int(hgt), QImage::Format_RGB32);
  if (image.isNull()) {
    result.error = QStringLiteral("not enough memory for %1 x %2 pixels").arg(w).arg(hgt);
    return result;
  }
  if (!jpeg.decode(image.bits(), image.bytesPerLine())) {
    result.error = jpeg.libraryError();
    return result;
  }
  if (cmyk) cmykToRgb(image, jpeg.info().saw_Adobe_marker);
  result.image = imagetags::ApplyOrientation(image, h.orientation);
  return result;
}

}  // namespace jpegread
