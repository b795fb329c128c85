/*
 * Compresses a picture with libjpeg and hands the bytes block by block to a sink, which is either
 * a byte array or an atomically replaced file. Both entry points first bring the pixels to
 * Format_RGB32 and then run the same compressor with the same settings; they differ in the sink
 * and in the exception thrown. A failure inside libjpeg or the sink jumps back into compress,
 * which returns false, and the caller then picks the reason by whether a write had failed.
 */
#include "platform/formats/jpeg/JpegExport.h"

#include "platform/Exceptions.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/NativePath.h"
#include "platform/formats/jpeg/JpegError.h"

#include <algorithm>

#include <jerror.h>

static_assert(kMaxJpegSide == JPEG_MAX_DIMENSION);

namespace {

// Where compressed bytes go: a file being written, or memory. Called from libjpeg's C code, so it
// must not throw; false stops the compressor.
struct Sink {
  bool (*write)(void* context, const char* data, qint64 size) noexcept;
  void* context;
};

// Compressed bytes go to the sink in blocks; a failed write stops the compressor.
struct DeviceDestination {
  // First member, so that the cinfo->dest pointer libjpeg hands back can be cast to the whole
  // struct.
  jpeg_destination_mgr pub;
  Sink sink;
  bool writeFailed;
  JOCTET buffer[64 * 1024];
};

void initDestination(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<DeviceDestination*>(cinfo->dest);
  dest->pub.next_output_byte = dest->buffer;
  dest->pub.free_in_buffer = sizeof dest->buffer;
}

// Writes the first `count` bytes of the buffer. ERREXIT does not return, so writeFailed is set
// before it; the callers of compress need it to tell a failed write from an error of libjpeg
// itself.
void flush(j_compress_ptr cinfo, size_t count) {
  auto* dest = reinterpret_cast<DeviceDestination*>(cinfo->dest);
  if (count && !dest->sink.write(dest->sink.context, reinterpret_cast<const char*>(dest->buffer), qint64(count))) {
    dest->writeFailed = true;
    ERREXIT(cinfo, JERR_FILE_WRITE);
  }
}

// libjpeg calls this when the buffer is full, and its contract is to write the whole buffer
// whatever free_in_buffer says. TRUE tells it to go on; FALSE would suspend the compressor.
boolean emptyOutput(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<DeviceDestination*>(cinfo->dest);
  flush(cinfo, sizeof dest->buffer);
  initDestination(cinfo);
  return TRUE;
}

// Writes what the last block holds: with 65,000 of the 65,536 bytes still free, 536 are written.
void termDestination(j_compress_ptr cinfo) {
  auto* dest = reinterpret_cast<DeviceDestination*>(cinfo->dest);
  flush(cinfo, sizeof dest->buffer - dest->pub.free_in_buffer);
}

struct Settings {
  int quality;
  int dpiX;
  int dpiY;
};

// One libjpeg compressor bound to a sink. cinfo_ points into err_ and dest_ of the same object,
// hence no copies. The sink's context must outlive it.
class Compressor {
public:
  explicit Compressor(Sink sink) {
    cinfo_.err = jpegerror::Install(err_);
    jpeg_create_compress(&cinfo_);
    dest_.pub.init_destination = initDestination;
    dest_.pub.empty_output_buffer = emptyOutput;
    dest_.pub.term_destination = termDestination;
    dest_.sink = sink;
    dest_.writeFailed = false;
    cinfo_.dest = &dest_.pub;
  }
  ~Compressor() { jpeg_destroy_compress(&cinfo_); }
  Compressor(const Compressor&) = delete;
  Compressor& operator=(const Compressor&) = delete;

  bool writeFailed() const { return dest_.writeFailed; }
  QString error() const { return err_.Message(); }

  // Compresses Format_RGB32 pixels. No C++ object lives in this frame, so a libjpeg error may
  // jump back to it.
  bool compress(const QImage& image, Settings s) {
    if (setjmp(err_.jump)) return false;
    cinfo_.image_width = JDIMENSION(image.width());
    cinfo_.image_height = JDIMENSION(image.height());
    cinfo_.input_components = 4;
    cinfo_.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&cinfo_);
    jpeg_set_quality(&cinfo_, s.quality, TRUE);
    // jpeg_set_defaults gives the luma component factors of 2 x 2 against 1 x 1 for the colour,
    // which is 4:2:0; lowering luma to 1 x 1 makes all components equal. This must follow
    // jpeg_set_defaults, which would set the factors back.
    if (s.quality >= kFullColourQuality) {
      cinfo_.comp_info[0].h_samp_factor = 1;
      cinfo_.comp_info[0].v_samp_factor = 1;
    }
    cinfo_.optimize_coding = TRUE;
    cinfo_.write_JFIF_header = TRUE;
    // Both resolutions must be at least 1, or neither is written. The JFIF fields have 16 bits:
    // without the bound, 70,000 would wrap to 4,464.
    if (s.dpiX >= 1 && s.dpiY >= 1) {
      cinfo_.density_unit = 1;
      cinfo_.X_density = UINT16(std::min(s.dpiX, 65535));
      cinfo_.Y_density = UINT16(std::min(s.dpiY, 65535));
    } else {
      cinfo_.density_unit = 0;
      cinfo_.X_density = cinfo_.Y_density = 1;
    }
    jpeg_start_compress(&cinfo_, TRUE);
    while (cinfo_.next_scanline < cinfo_.image_height) {
      // libjpeg's row type is not const, but the compressor only reads the row.
      JSAMPROW row = const_cast<JSAMPLE*>(image.constScanLine(int(cinfo_.next_scanline)));
      jpeg_write_scanlines(&cinfo_, &row, 1);
    }
    jpeg_finish_compress(&cinfo_);
    return true;
  }

private:
  jpeg_compress_struct cinfo_{};
  jpegerror::Manager err_{};
  DeviceDestination dest_{};
};

Settings SettingsOf(const Picture& picture, int qualityPercent) {
  return Settings{JpegQuality(qualityPercent), picture.HorizontalResolution,
                  picture.VerticalResolution};
}

QImage Rgb32Pixels(const Picture& picture) {
  const QImage& pixels = picture.Image();
  return pixels.format() == QImage::Format_RGB32 ? pixels : pixels.convertToFormat(QImage::Format_RGB32);
}

[[noreturn]] void fail(const QString& path, const QString& reason) {
  throw IOException(nativepath::Shown(path).toStdString(), reason.toStdString());
}

}  // namespace

int JpegQuality(int percent) { return std::clamp(percent, 1, 100); }


QByteArray EncodeJpeg(const Picture& picture, int qualityPercent) {
  QByteArray bytes;
  // An exception must not pass through libjpeg's C frames, so a failed allocation becomes false
  // here and "out of memory" below.
  const Sink memory{[](void* context, const char* data, qint64 size) noexcept {
                      try {
                        static_cast<QByteArray*>(context)->append(data, size);
                        return true;
                      } catch (...) {
                        return false;
                      }
                    },
                    &bytes};
  Compressor compressor(memory);
  if (!compressor.compress(Rgb32Pixels(picture), SettingsOf(picture, qualityPercent)))
    throw RuntimeException(("JPEG: " + (compressor.writeFailed() ? QStringLiteral("out of memory") : compressor.error()))
                               .toStdString());
  return bytes;
}

void SaveJpeg(const Picture& picture, const QString& path, int qualityPercent) {
  const QImage image = Rgb32Pixels(picture);
  AtomicFile file(path);
  {
    // The block destroys the compressor before the commit. When compress fails, fail throws, so
    // Commit is never reached and the target stays as it was.
    const Sink toFile{[](void* context, const char* data, qint64 size) noexcept {
                        return static_cast<AtomicFile*>(context)->Write(data, size);
                      },
                      &file};
    Compressor compressor(toFile);
    if (!compressor.compress(image, SettingsOf(picture, qualityPercent)))
      fail(path, compressor.writeFailed() ? file.WriteError() : compressor.error());
  }
  file.Commit();
}
