#include "platform/formats/jpeg/JpegFile.h"

#include "platform/formats/DecodeInterrupt.h"
#include "platform/formats/ImageBounds.h"
#include "platform/formats/ImageReaderTags.h"

#include <jerror.h>

namespace jpegread {
namespace {

void initSource(j_decompress_ptr) {}

boolean fillInput(j_decompress_ptr cinfo) {
  auto* src = reinterpret_cast<FileSource*>(cinfo->src);
  const int64_t n = src->file->Read(src->buffer, sizeof src->buffer);
  if (n <= 0) {
    // Truncated file: a warning that ends the decode as damage (see JpegError.h).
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

// Segments passed over are not read: the file is sought past them (a file cut short shows at the
// next read).
void skipInput(j_decompress_ptr cinfo, long count) {
  auto* src = reinterpret_cast<FileSource*>(cinfo->src);
  if (count <= 0) return;
  if (count <= long(src->pub.bytes_in_buffer)) {
    src->pub.next_input_byte += count;
    src->pub.bytes_in_buffer -= size_t(count);
    return;
  }
  const int64_t beyond = count - long(src->pub.bytes_in_buffer);
  src->pub.bytes_in_buffer = 0;
  if (!src->file->Seek(src->file->Position() + beyond)) {
    WARNMS(cinfo, JWRN_JPEG_EOF);
    src->file->Seek(src->file->Size());
  }
}

void termSource(j_decompress_ptr) {}

void monitor(j_common_ptr common) {
  static_assert(kMaxScans == 300, "the message names the limit");
  auto* cinfo = reinterpret_cast<j_decompress_ptr>(common);
  auto* counted = reinterpret_cast<Monitor*>(cinfo->progress);
  // Nothing with a destructor is alive here: Fail jumps back past this frame.
  if (decodeinterrupt::Interrupted()) jpegerror::Fail(common, decodeinterrupt::kReason);
  if (cinfo->input_scan_number > kMaxScans) jpegerror::Fail(common, "the file holds more than 300 scans");
  if (cinfo->input_scan_number == counted->countedScan) return;
  counted->countedScan = cinfo->input_scan_number;
  counted->work += ScanWork(*cinfo);
  int64_t blocks = 0;
  for (int i = 0; i < cinfo->num_components; ++i)
    blocks += int64_t(cinfo->comp_info[i].width_in_blocks) * cinfo->comp_info[i].height_in_blocks;
  if (counted->work > kMaxWorkPerBlock * blocks)
    jpegerror::Fail(common, "its scans would take too long to decode");
}

// The kind of JPEG a frame marker (or the DHP and EXP segments that open a hierarchical file's
// frames) says a file is, where libjpeg-turbo decodes none of that kind; null for the others.
const char* kindOfMarker(int marker) {
  switch (marker) {
    case 0xC3:  // Huffman-coded
    case 0xCB:  // arithmetic-coded
      return "lossless";
    case 0xC7:
    case 0xCF:
      return "hierarchical, lossless";
    case 0xC5:
    case 0xC6:
    case 0xCD:
    case 0xCE:
    case 0xDE:
    case 0xDF:
      return "hierarchical";
    default:
      return nullptr;
  }
}

// libjpeg-turbo refuses a file of a kind it does not decode as it reads the header, in words that
// name a marker's code; the reason names the kind instead, as the other readers name what they do
// not read.
void nameKindNotDecoded(jpegerror::Manager& err) {
  const int code = err.pub.msg_code, parameter = err.pub.msg_parm.i[0];
  const char* kind =
      code == JERR_SOF_UNSUPPORTED || code == JERR_UNKNOWN_MARKER ? kindOfMarker(parameter) : nullptr;
  if (kind)
    std::snprintf(err.message, sizeof err.message, "unsupported JPEG image (%s)", kind);
  else if (code == JERR_BAD_PRECISION)
    std::snprintf(err.message, sizeof err.message, "unsupported JPEG image (%d-bit samples)", parameter);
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

  const imagetags::TiffTags exif = imagetags::ReadExifTags(jpeg.markers().Exif());
  const imagetags::Resolution photoshop = jpeg.markers().PhotoshopResolution();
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

}  // namespace

JpegFile::JpegFile(const QString& path) : file_(path) {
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
  monitor_.pub.progress_monitor = monitor;
  cinfo_.progress = &monitor_.pub;
  markers_.Install(cinfo_);
}

JpegFile::~JpegFile() { jpeg_destroy_decompress(&cinfo_); }

bool JpegFile::readHeader() {
  if (setjmp(err_.jump)) {
    nameKindNotDecoded(err_);
    return false;
  }
  jpeg_read_header(&cinfo_, TRUE);
  return true;
}

bool JpegFile::prepare(bool cmyk, int eighths) {
  if (setjmp(err_.jump)) return false;
  cinfo_.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
  cinfo_.scale_num = unsigned(eighths);
  cinfo_.scale_denom = 8;
  jpeg_calc_output_dimensions(&cinfo_);
  return true;
}

bool JpegFile::decode(uchar* bits, qsizetype bytesPerLine) {
  if (setjmp(err_.jump)) return false;
  jpeg_start_decompress(&cinfo_);
  while (cinfo_.output_scanline < cinfo_.output_height) {
    JSAMPROW row = bits + qsizetype(cinfo_.output_scanline) * bytesPerLine;
    jpeg_read_scanlines(&cinfo_, &row, 1);
  }
  jpeg_finish_decompress(&cinfo_);
  return true;
}

bool JpegFile::start() {
  if (setjmp(err_.jump)) return false;
  jpeg_start_decompress(&cinfo_);
  return true;
}

bool JpegFile::skipRows(int count) {
  if (setjmp(err_.jump)) return false;
  if (count > 0) jpeg_skip_scanlines(&cinfo_, JDIMENSION(count));
  return true;
}

bool JpegFile::readRow(uchar* row) {
  if (setjmp(err_.jump)) return false;
  JSAMPROW rows[] = {row};
  return jpeg_read_scanlines(&cinfo_, rows, 1) == 1;
}

bool JpegFile::finish() {
  if (setjmp(err_.jump)) return false;
  if (cinfo_.output_scanline < cinfo_.output_height)
    jpeg_skip_scanlines(&cinfo_, cinfo_.output_height - cinfo_.output_scanline);
  jpeg_finish_decompress(&cinfo_);
  return true;
}

bool IsCmyk(const jpeg_decompress_struct& cinfo) {
  return cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
}

int64_t ScanWork(const jpeg_decompress_struct& cinfo) {
  constexpr int64_t kBlock = 8;
  const int64_t blocks = int64_t(cinfo.MCUs_per_row) * cinfo.MCU_rows_in_scan * cinfo.blocks_in_MCU;
  const bool refinesAc = cinfo.Ss > 0 && cinfo.Ah > 0;
  return blocks * (kBlock + (refinesAc ? cinfo.Se - cinfo.Ss + 1 : 0));
}

bool ReadHeaderOf(JpegFile& jpeg, Decoded& result) {
  result.header = headerOf(jpeg);
  result.error = result.header.error;
  return result.error.isEmpty();
}

bool PrepareDecode(JpegFile& jpeg, Decoded& result, int minWidth, int minHeight, qint64 maxBytes,
                   Steps steps, const Header* expected) {
  if (!ReadHeaderOf(jpeg, result)) return false;
  const Header& h = result.header;
  if (expected && (h.width != expected->width || h.height != expected->height ||
                   h.orientation != expected->orientation ||
                   h.progressive != expected->progressive)) {
    result.changed = true;
    result.error = QStringLiteral("the file changed while it was read");
    return false;
  }
  // The bounds apply to the upright picture; the decoder works on the stored one.
  const bool swap = imagetags::OrientationSwapsSides(h.orientation);
  const int needW = swap ? minHeight : minWidth, needH = swap ? minWidth : minHeight;
  result.eighths = ScaleInEighths(h.width, h.height, needW, needH, steps);

  const bool cmyk = IsCmyk(jpeg.info());
  result.iccProfile = jpeg.markers().IccProfile();
  if (!jpeg.prepare(cmyk, result.eighths)) {
    result.error = jpeg.libraryError();
    return false;
  }
  const qint64 w = jpeg.info().output_width, hgt = jpeg.info().output_height;
  if (w * hgt * 4 > maxBytes) {
    result.error = imagebounds::TooLarge(uint64_t(w), uint64_t(hgt));
    return false;
  }
  // The coefficients are held beside the pixels, whatever the scale.
  if (w * hgt * 4 + wholeImageCoefficientBytes(jpeg.info()) > maxBytes) {
    result.error = QStringLiteral("the image is too large to decode (%1 x %2 pixels, progressive)")
                       .arg(h.width)
                       .arg(h.height);
    return false;
  }
  return true;
}

}  // namespace jpegread
