#include "platform/formats/png/ImageReaderPng.h"

#include "platform/files/RegularFile.h"
#include "platform/formats/ImageBounds.h"
#include "platform/formats/ImageReaderTags.h"
#include "platform/picture/ImageColour.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include <png.h>

namespace pngread {
namespace {

struct Header {
  QString error;
  quint32 width = 0;        // as declared (up to 2^32 - 1)
  quint32 height = 0;
  int orientation = 1;
  int dpiX = 0;
  int dpiY = 0;
  bool alpha = false;       // an alpha channel or a transparent colour
  bool interlaced = false;
  int64_t heldBytes = 0;
};

// The most a colour profile or an EXIF block may take once decompressed.
constexpr png_alloc_size_t kMaxChunkBytes = 16 << 20;
// Chunks libpng is to pass over without decompressing or keeping them: those nothing here uses,
// and eXIf, for which libpng takes as much memory as its length claims; its orientation is read
// here instead (exifOrientation).
const png_byte kPassedOver[] = "tEXt\0zTXt\0iTXt\0tIME\0bKGD\0hIST\0sPLT\0sBIT\0oFFs\0pCAL\0sCAL\0eXIf";
constexpr int kPassedOverCount = 12;
// An EXIF block with an orientation is a few hundred bytes; a larger one is passed over.
constexpr quint32 kMaxExifBytes = 1 << 16;

// libpng on one file. Its errors end the call in progress by a jump back to the wrapper that made
// the call; the wrappers hold no object with a destructor, so the jump skips nothing.
struct PngFile {
  RegularFile file;
  png_structp png = nullptr;
  png_infop info = nullptr;
  char message[256] = {};

  explicit PngFile(const QString& path);
  ~PngFile() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  }
  PngFile(const PngFile&) = delete;
  PngFile& operator=(const PngFile&) = delete;
  QString Message() const { return QString::fromLocal8Bit(message); }
};

void onError(png_structp png, png_const_charp text) {
  auto* f = static_cast<PngFile*>(png_get_error_ptr(png));
  std::snprintf(f->message, sizeof f->message, "%s", text);
  png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void readData(png_structp png, png_bytep data, size_t length) {
  auto* f = static_cast<PngFile*>(png_get_io_ptr(png));
  if (f->file.Read(data, int64_t(length)) != int64_t(length)) png_error(png, "the file ends early");
}

PngFile::PngFile(const QString& path) : file(path) {
  if (!file.IsOpen()) return;
  png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, onError, onWarning);
  if (png) info = png_create_info_struct(png);
  if (!info) return;
  png_set_read_fn(png, this, readData);
  // Sizes are checked by the caller against what the picture costs, not by libpng's defaults.
  png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
  png_set_chunk_malloc_max(png, kMaxChunkBytes);
  png_set_chunk_cache_max(png, 256);
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kPassedOver, kPassedOverCount);
}

bool readInfo(PngFile& f) {
  if (setjmp(png_jmpbuf(f.png))) return false;
  png_read_info(f.png, f.info);
  return true;
}

bool updateInfo(PngFile& f) {
  if (setjmp(png_jmpbuf(f.png))) return false;
  png_read_update_info(f.png, f.info);
  return true;
}

bool readRow(PngFile& f, uchar* row) {
  if (setjmp(png_jmpbuf(f.png))) return false;
  png_read_row(f.png, row, nullptr);
  return true;
}

// Every pass of an interlaced file into the whole picture, rows `rowBytes` apart.
bool readPasses(PngFile& f, int passes, uchar* whole, size_t rowBytes, png_uint_32 height) {
  if (setjmp(png_jmpbuf(f.png))) return false;
  for (int pass = 0; pass < passes; ++pass)
    for (png_uint_32 y = 0; y < height; ++y) png_read_row(f.png, whole + y * rowBytes, nullptr);
  return true;
}

bool readEnd(PngFile& f) {
  if (setjmp(png_jmpbuf(f.png))) return false;
  png_read_end(f.png, nullptr);
  return true;
}

quint32 bigEndian32(const uchar* p) { return quint32(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

// The declared size, read before libpng reads anything else, so that a picture beyond the limit
// (or beyond the 2^31 - 1 a side libpng allows) is refused by its size, whatever follows.
QString checkDeclaredSize(PngFile& f, Header& header) {
  uchar head[24];
  const bool read = f.file.Read(head, sizeof head) == sizeof head;
  f.file.Seek(0);
  if (!read || std::memcmp(head + 12, "IHDR", 4) != 0) return QString();  // libpng says why
  header.width = bigEndian32(head + 16);
  header.height = bigEndian32(head + 20);
  if (header.width == 0 || header.height == 0) return imagebounds::NoPixels(header.width, header.height);
  if (imagebounds::Bytes(header.width, header.height, 4) > Picture::kMaxBytes)
    return imagebounds::TooLarge(header.width, header.height);
  return QString();
}

// The orientation in the first eXIf chunk before the image data, 1 when there is none; the chunks
// are walked by their lengths, each read only when it is a small eXIf.
int exifOrientation(RegularFile& file) {
  int orientation = 1;
  uchar head[8];
  file.Seek(8);
  while (file.Read(head, sizeof head) == sizeof head) {
    const quint32 length = bigEndian32(head);
    if (std::memcmp(head + 4, "IDAT", 4) == 0 || std::memcmp(head + 4, "IEND", 4) == 0) break;
    if (std::memcmp(head + 4, "eXIf", 4) == 0 && length <= kMaxExifBytes) {
      QByteArray exif(qsizetype(length), '\0');
      if (file.Read(exif.data(), length) != length) break;
      const int tag = imagetags::ReadTiffTags(exif).orientation;
      if (tag >= 1 && tag <= 8) orientation = tag;
      break;
    }
    if (!file.Seek(file.Position() + int64_t(length) + 4)) break;
  }
  file.Seek(0);
  return orientation;
}

// The conversion of the pixels' colours to sRGB: through an embedded profile (a grey one for a
// grey file), none where an sRGB chunk says they are sRGB, else sRGB's primaries with the file's
// gamma where that is not sRGB's. Rows of `bits` a sample, grey ones as colour.
RowColour colourOf(PngFile& f, int bits) {
  png_charp name = nullptr;
  int compression = 0;
  png_bytep profile = nullptr;
  png_uint_32 length = 0;
  const bool grey = !(png_get_color_type(f.png, f.info) & PNG_COLOR_MASK_COLOR);
  if (png_get_iCCP(f.png, f.info, &name, &compression, &profile, &length))
    return RowColour::OfProfile(QByteArray(reinterpret_cast<const char*>(profile), qsizetype(length)),
                                {grey ? ColourModel::Grey : ColourModel::Rgb, bits, false, false});
  if (png_get_valid(f.png, f.info, PNG_INFO_sRGB)) return RowColour();
  png_fixed_point fileGamma = 0;
  if (!png_get_gAMA_fixed(f.png, f.info, &fileGamma) || fileGamma <= 0) return RowColour();
  return RowColour::OfGamma(100000.0 / fileGamma, bits);  // the decoding exponent
}

// Reads the header into f.info and `header`; false with header.error set when it cannot be read.
bool readHeader(PngFile& f, Header& header) {
  if (!f.file.IsOpen()) {
    header.error = f.file.Reason();
    return false;
  }
  if (!f.info) {
    header.error = QStringLiteral("not enough memory");
    return false;
  }
  header.error = checkDeclaredSize(f, header);
  if (!header.error.isEmpty()) return false;
  header.orientation = exifOrientation(f.file);
  if (!readInfo(f)) {
    header.error = imagebounds::Damaged(f.Message());
    return false;
  }
  header.width = png_get_image_width(f.png, f.info);
  header.height = png_get_image_height(f.png, f.info);
  const int colourType = png_get_color_type(f.png, f.info);
  header.alpha = (colourType & PNG_COLOR_MASK_ALPHA) || png_get_valid(f.png, f.info, PNG_INFO_tRNS);
  header.interlaced = png_get_interlace_type(f.png, f.info) != PNG_INTERLACE_NONE;
  png_uint_32 resX = 0, resY = 0;
  int unit = 0;
  if (png_get_pHYs(f.png, f.info, &resX, &resY, &unit) && unit == PNG_RESOLUTION_METER) {
    header.dpiX = imagetags::DpiFromDotsPerMetre(resX);
    header.dpiY = imagetags::DpiFromDotsPerMetre(resY);
    if (!header.dpiX || !header.dpiY) header.dpiX = header.dpiY = 0;
  }
  // libpng's rows (the raw one, the one before it, one wide enough for every transform), ours,
  // the inflater's window, and the whole picture of an interlaced file.
  const int64_t width = header.width;
  header.heldBytes = 2 * int64_t(png_get_rowbytes(f.png, f.info)) + width * 16 + (256 << 10);
  if (header.interlaced)
    header.heldBytes = imagebounds::Add(header.heldBytes, imagebounds::Bytes(header.width, header.height, 4));
  return true;
}

class PngRows : public imagerows::Source {
public:
  explicit PngRows(const QString& path) : file_(path) {}

  // Reads the header and sets up the transforms; false with error_ set. Nothing the size of a
  // row or more is taken before the first row is asked for.
  bool Open() {
    if (!readHeader(file_, header_)) {
      error_ = header_.error;
      return false;
    }
    layout_.stored = QSize(int(header_.width), int(header_.height));
    layout_.alpha = header_.alpha;
    layout_.orientation = header_.orientation;
    png_structp png = file_.png;
    const int colourType = png_get_color_type(png, file_.info);
    const int depth = png_get_bit_depth(png, file_.info);
    png_set_expand(png);  // palettes to RGB, grey below 8 bits to 8, a transparent colour to alpha
    if (!(colourType & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
    // 16 bits are kept for the colour conversion; an interlaced file is held whole, in 8 bits.
    sixteen_ = depth == 16 && !header_.interlaced;
    colour_ = colourOf(file_, sixteen_ ? 16 : 8);
    if (sixteen_) png_set_swap(png);
    else png_set_scale_16(png);
    if (!sixteen_) png_set_bgr(png);
    if (!header_.alpha) png_set_filler(png, sixteen_ ? 0xffff : 0xff, PNG_FILLER_AFTER);
    passes_ = header_.interlaced ? png_set_interlace_handling(png) : 1;
    return true;
  }

  int64_t HeldBytes() const override { return header_.heldBytes; }
  const Header& header() const { return header_; }

  bool Next(uchar* row) override {
    const int width = layout_.stored.width();
    if (!started_ && !start()) return false;
    if (passes_ > 1) return nextOfWhole(row);
    if (!readRow(file_, sixteen_ ? reinterpret_cast<uchar*>(row16_.data()) : row)) return fail();
    if (sixteen_) {
      colour_.Apply(reinterpret_cast<uchar*>(row16_.data()), width);
      imagerows::Narrow16(row16_.data(), row, width);
    } else {
      colour_.Apply(row, width);
    }
    return true;
  }

  bool Finish() override { return readEnd(file_) || fail(); }

private:
  bool fail() {
    error_ = imagebounds::Damaged(file_.Message());
    return false;
  }

  // libpng's row buffers and ours, taken once the caller has weighed HeldBytes.
  bool start() {
    started_ = true;
    if (!updateInfo(file_)) return fail();
    const size_t width = header_.width;
    if (png_get_rowbytes(file_.png, file_.info) != width * (sixteen_ ? 8 : 4)) {
      error_ = QStringLiteral("unsupported PNG pixel layout");
      return false;
    }
    if (sixteen_) row16_.resize(width * 4);
    return true;
  }

  // Interlaced: the last pass completes the first row, so every pass is read into the whole
  // picture before the first row is handed out.
  bool nextOfWhole(uchar* row) {
    const size_t rowBytes = size_t(layout_.stored.width()) * 4;
    if (!whole_) {
      whole_.reset(new (std::nothrow) uchar[rowBytes * size_t(layout_.stored.height())]);
      if (!whole_) {
        error_ = imagebounds::NotEnoughMemory(header_.width, header_.height);
        return false;
      }
      if (!readPasses(file_, passes_, whole_.get(), rowBytes, header_.height)) return fail();
    }
    uchar* stored = whole_.get() + rowBytes * size_t(next_++);
    colour_.Apply(stored, layout_.stored.width());
    std::memcpy(row, stored, rowBytes);
    return true;
  }

  PngFile file_;
  Header header_;
  RowColour colour_;
  bool sixteen_ = false;
  bool started_ = false;
  int passes_ = 1;
  std::vector<quint16> row16_;
  std::unique_ptr<uchar[]> whole_;
  int next_ = 0;
};

}  // namespace

imagerows::Opened Open(const QString& path) {
  imagerows::Opened opened;
  auto rows = std::make_unique<PngRows>(path);
  if (!rows->Open()) {
    opened.error = rows->Error();
    return opened;
  }
  opened.dpiX = rows->header().dpiX;
  opened.dpiY = rows->header().dpiY;
  opened.rows = std::move(rows);
  return opened;
}

}  // namespace pngread
