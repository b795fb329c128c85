#include "platform/formats/tiff/ImageReaderTiff.h"

#include "platform/formats/ImageBounds.h"
#include "platform/formats/ImageReaderTags.h"
#include "platform/formats/tiff/TiffDeflateStrips.h"
#include "platform/formats/tiff/TiffFile.h"
#include "platform/formats/tiff/TiffJpegScans.h"
#include "platform/formats/tiff/TiffSamples.h"
#include "platform/picture/ImageColour.h"

#include <algorithm>
#include <vector>

namespace tiffread {
namespace {

// What libtiff's codecs hold beside the strips (inflate window, LZW tables, libjpeg's rows).
constexpr int64_t kCodecBytes = 1 << 20;
// A deflated strip inflated whole, at most; a larger one is inflated row by row by libtiff.
constexpr int64_t kMaxInflatedStrip = 4 << 20;

struct Tags {
  uint32_t width = 0, height = 0;
  uint16_t bits = 1, samples = 1, photometric = PHOTOMETRIC_MINISBLACK, planar = PLANARCONFIG_CONTIG;
  uint16_t compression = COMPRESSION_NONE, sampleFormat = SAMPLEFORMAT_UINT, orientation = 1;
  uint16_t extraCount = 0;
  const uint16_t* extraTypes = nullptr;
  bool hasPhotometric = false;
};

Tags tagsOf(TIFF* t) {
  Tags g;
  TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &g.width);
  TIFFGetField(t, TIFFTAG_IMAGELENGTH, &g.height);
  TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &g.bits);
  TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &g.samples);
  TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &g.planar);
  TIFFGetFieldDefaulted(t, TIFFTAG_COMPRESSION, &g.compression);
  TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLEFORMAT, &g.sampleFormat);
  TIFFGetFieldDefaulted(t, TIFFTAG_ORIENTATION, &g.orientation);
  TIFFGetFieldDefaulted(t, TIFFTAG_EXTRASAMPLES, &g.extraCount, &g.extraTypes);
  g.hasPhotometric = TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &g.photometric);
  return g;
}

// The alpha sample as libtiff's RGBA interface takes it: the first extra sample when it is alpha,
// and the fourth of an RGB pixel that says nothing of its extra samples.
void findAlpha(const Tags& g, SampleLayout& l) {
  if (g.extraCount >= 1 && g.extraTypes &&
      (g.extraTypes[0] == EXTRASAMPLE_ASSOCALPHA || g.extraTypes[0] == EXTRASAMPLE_UNASSALPHA)) {
    l.alphaSample = g.samples - g.extraCount;
    l.associated = g.extraTypes[0] == EXTRASAMPLE_ASSOCALPHA;
  } else if (g.extraCount == 0 && g.photometric == PHOTOMETRIC_RGB && g.samples == 4) {
    l.alphaSample = 3;
    l.associated = true;
  }
}

QString Unsupported(const QString& detail) { return QStringLiteral("unsupported TIFF image (%1)").arg(detail); }

// The inks of a separated file (CMYK unless it says otherwise).
uint16_t inkSetOf(TIFF* t) {
  uint16_t inkSet = INKSET_CMYK;
  TIFFGetFieldDefaulted(t, TIFFTAG_INKSET, &inkSet);
  return inkSet;
}

QString photometricName(const Tags& g, uint16_t inkSet) {
  if (!g.hasPhotometric) return QStringLiteral("no photometric interpretation");
  switch (g.photometric) {
    case PHOTOMETRIC_MINISBLACK: return QStringLiteral("grey");
    case PHOTOMETRIC_MINISWHITE: return QStringLiteral("grey (0 white)");
    case PHOTOMETRIC_RGB: return QStringLiteral("RGB");
    case PHOTOMETRIC_PALETTE: return QStringLiteral("palette");
    case PHOTOMETRIC_SEPARATED:
      return inkSet == INKSET_CMYK ? QStringLiteral("CMYK") : QStringLiteral("separated (ink set %1)").arg(inkSet);
    case PHOTOMETRIC_YCBCR: return QStringLiteral("YCbCr");
    case PHOTOMETRIC_CIELAB:
    case PHOTOMETRIC_ICCLAB:
    case PHOTOMETRIC_ITULAB: return QStringLiteral("L*a*b*");
    case PHOTOMETRIC_LOGL: return QStringLiteral("LogL");
    case PHOTOMETRIC_LOGLUV: return QStringLiteral("LogLuv");
    default: return QStringLiteral("photometric interpretation %1").arg(g.photometric);
  }
}

// The layout of a file this reader does not read, in words: "16-bit CMYK, 4 samples a pixel, in
// separate planes, tiled".
QString layoutName(TIFF* t, const Tags& g) {
  const uint16_t inkSet = g.photometric == PHOTOMETRIC_SEPARATED ? inkSetOf(t) : INKSET_CMYK;
  const QString format = g.sampleFormat == SAMPLEFORMAT_IEEEFP ? QStringLiteral(" floating-point")
                         : g.sampleFormat == SAMPLEFORMAT_INT  ? QStringLiteral(" signed")
                         : g.sampleFormat == SAMPLEFORMAT_UINT ? QString()
                                                               : QStringLiteral(" sample format %1").arg(g.sampleFormat);
  QString name = QStringLiteral("%1-bit%2 %3, %4 sample%5 a pixel, %6")
                     .arg(g.bits)
                     .arg(format, photometricName(g, inkSet))
                     .arg(g.samples)
                     .arg(g.samples == 1 ? "" : "s")
                     .arg(g.planar == PLANARCONFIG_SEPARATE ? QStringLiteral("in separate planes") : QStringLiteral("contiguous"));
  if (TIFFIsTiled(t)) name += QStringLiteral(", tiled");
  const TIFFCodec* codec = TIFFFindCODEC(g.compression);
  if (g.compression != COMPRESSION_NONE && codec) name += QStringLiteral(", %1 compression").arg(QLatin1String(codec->name));
  return name;
}

// The kinds of file whose scanlines are turned into pixels here, with their layout; false for
// every other kind. Strips of unsigned samples of 1 to 16 bits, contiguous or in separate planes;
// JPEG-compressed ones of 8 bits alone, as libjpeg decodes them.
bool scanlineKind(TIFF* t, const Tags& g, SampleLayout& l) {
  if (TIFFIsTiled(t) || g.sampleFormat != SAMPLEFORMAT_UINT || !g.hasPhotometric || g.bits < 1 || g.bits > 16 ||
      g.samples < 1 || ((g.compression == COMPRESSION_JPEG || g.compression == COMPRESSION_OJPEG) && g.bits != 8))
    return false;
  l.bits = g.bits;
  l.samples = g.samples;
  l.separate = g.planar == PLANARCONFIG_SEPARATE && g.samples > 1;
  findAlpha(g, l);
  switch (g.photometric) {
    case PHOTOMETRIC_MINISBLACK:
    case PHOTOMETRIC_MINISWHITE:
      l.whiteIsZero = g.photometric == PHOTOMETRIC_MINISWHITE;
      return true;
    case PHOTOMETRIC_RGB:
      l.rgb = true;
      return g.samples >= 3;
    case PHOTOMETRIC_SEPARATED:
      l.cmyk = true;
      return inkSetOf(t) == INKSET_CMYK && g.samples >= 4;
    case PHOTOMETRIC_YCBCR:
      // libjpeg turns JPEG-compressed YCbCr into RGB rows, whatever the subsampling.
      if (g.compression != COMPRESSION_JPEG || g.samples != 3 || l.separate) return false;
      TIFFSetField(t, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
      l.rgb = true;
      l.alphaSample = -1;
      return true;
    case PHOTOMETRIC_PALETTE: {
      uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
      if (g.samples != 1 || !TIFFGetField(t, TIFFTAG_COLORMAP, &red, &green, &blue)) return false;
      l.palette = PaletteOf(red, green, blue, 1 << g.bits);
      return true;
    }
    default:
      return false;
  }
}

bool scanlineLayout(TIFF* t, const Tags& g, SampleLayout& l) {
  if (!scanlineKind(t, g, l)) return false;
  // Extra samples declared over the colour ones are no alpha.
  if (l.alphaSample >= 0 && l.alphaSample < (l.cmyk ? 4 : l.rgb ? 3 : 1)) l.alphaSample = -1;
  return true;
}

// The strips or tiles as stored: the largest, which libtiff reads into memory whole, and where the
// last of them ends, which a whole file reaches.
struct Stored {
  int64_t largest = 0;
  uint64_t end = 0;
};

Stored storedOf(TIFF* t, int64_t fileSize) {
  const uint32_t count = TIFFIsTiled(t) ? TIFFNumberOfTiles(t) : TIFFNumberOfStrips(t);
  Stored stored;
  uint64_t largest = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const uint64_t bytes = TIFFGetStrileByteCount(t, i), offset = TIFFGetStrileOffset(t, i);
    largest = std::max(largest, bytes);
    // A strip whose end cannot even be reckoned lies beyond any file.
    if (bytes > 0) stored.end = std::max(stored.end, offset <= UINT64_MAX - bytes ? offset + bytes : UINT64_MAX);
  }
  stored.largest = int64_t(std::min<uint64_t>(largest, uint64_t(fileSize)));
  return stored;
}

// The colour space of an embedded profile, for colour pixels only: grey rows are not converted.
RowColour colourOf(TIFF* t, const Tags& g) {
  uint32_t length = 0;
  void* profile = nullptr;
  if (g.photometric == PHOTOMETRIC_MINISBLACK || g.photometric == PHOTOMETRIC_MINISWHITE ||
      !TIFFGetField(t, TIFFTAG_ICCPROFILE, &length, &profile) || !profile)
    return RowColour();
  return RowColour(RgbSpaceOfProfile(QByteArray(static_cast<const char*>(profile), qsizetype(length))));
}

class TiffRows : public imagerows::Source {
public:
  TiffRows(const QString& path, int64_t maxAllocation) : file_(path, maxAllocation) {}

  int64_t HeldBytes() const override { return held_; }

  // Reads the header and prepares the reading; false with error_ set.
  bool Open(imagerows::Opened& opened) {
    if (!file_.File().IsOpen()) {
      error_ = file_.Said();  // no file to read, not a damaged one
      return false;
    }
    TIFF* t = file_.tiff();
    if (!t) return fail();
    file_.Forget();  // what was said of the directory read is no fault of the file once it was read
    tags_ = tagsOf(t);
    if (tags_.width == 0 || tags_.height == 0) {
      error_ = imagebounds::NoPixels(tags_.width, tags_.height);
      return false;
    }
    if (imagebounds::Bytes(tags_.width, tags_.height, 4) > Picture::kMaxBytes) {
      error_ = imagebounds::TooLarge(tags_.width, tags_.height);
      return false;
    }
    layout_.stored = QSize(int(tags_.width), int(tags_.height));
    if (tags_.orientation >= 1 && tags_.orientation <= 8) layout_.orientation = tags_.orientation;
    float resX = 0, resY = 0;
    uint16_t unit = RESUNIT_INCH;
    TIFFGetFieldDefaulted(t, TIFFTAG_RESOLUTIONUNIT, &unit);
    if (TIFFGetField(t, TIFFTAG_XRESOLUTION, &resX) && TIFFGetField(t, TIFFTAG_YRESOLUTION, &resY)) {
      opened.dpiX = imagetags::DpiFromTiff(resX, unit);
      opened.dpiY = imagetags::DpiFromTiff(resY, unit);
      if (!opened.dpiX || !opened.dpiY) opened.dpiX = opened.dpiY = 0;
    }
    if (!TIFFIsCODECConfigured(tags_.compression)) {
      const TIFFCodec* codec = TIFFFindCODEC(tags_.compression);
      error_ = Unsupported(codec ? QStringLiteral("%1 compression").arg(QLatin1String(codec->name))
                                 : QStringLiteral("compression scheme %1").arg(tags_.compression));
      return false;
    }
    colour_ = colourOf(t, tags_);
    const Stored strips = storedOf(t, file_.FileSize());
    if (strips.end > uint64_t(file_.FileSize())) {
      error_ = imagebounds::Damaged(QStringLiteral("the file has %1 bytes, its pixel data runs to byte %2")
                                        .arg(file_.FileSize())
                                        .arg(strips.end));
      return false;
    }
    if (tags_.compression == COMPRESSION_JPEG) {
      error_ = MultiScanJpegRefusal(t, file_.File());
      if (!error_.isEmpty()) return false;
    }
    const int64_t stored = strips.largest + kCodecBytes;
    const int64_t width = tags_.width;
    if (scanlineLayout(t, tags_, samples_)) {
      layout_.alpha = samples_.alphaSample >= 0;
      scanlineBytes_ = int64_t(TIFFScanlineSize64(t));  // of one plane when they are separate
      if (scanlineBytes_ <= 0) return fail();  // libtiff says why
      const int64_t palette = int64_t(samples_.palette.size()) * int64_t(sizeof(QRgb));
      held_ = imagebounds::Add(imagebounds::Add(width * 8, palette), stored);
      if (samples_.separate) {
        openPlanes();
      } else {
        held_ = imagebounds::Add(held_, scanlineBytes_);
        deflated_ = DeflateStrips::For(t, kMaxInflatedStrip);
        if (deflated_) held_ = imagebounds::Add(held_, deflated_->HeldBytes());
      }
    } else if (!openRgba(stored)) {
      return fail();
    }
    return !file_.Damaged() || fail();
  }

  // An error said while the row was read fails it even when the read goes on: libtiff's fax
  // decoder reports a bad code word and fills the rest of the row.
  bool Next(uchar* row) override {
    if (next_ >= layout_.stored.height()) return false;
    file_.Forget();
    const bool read = rgba_ ? nextRgba(row) : nextScanline(row);
    ++next_;
    return (read && file_.Said().isEmpty()) || fail();
  }

  ~TiffRows() override {
    if (rgba_) TIFFRGBAImageEnd(&image_);
  }

private:
  // The file refused with what libtiff said: a kind it does not decode, or damage.
  bool fail() {
    const QString& said = file_.Said();
    if (error_.isEmpty())
      error_ = said.isEmpty()                 ? imagebounds::Damaged(QStringLiteral("a read failed"))
               : NamesAKindNotDecoded(said) ? unsupported(said)
                                              : imagebounds::Damaged(said);
    return false;
  }

  // A kind libtiff does not decode, by what it said; its refusals of a layout are bare ("Sorry, can
  // not handle image"), so the layout is named instead.
  QString unsupported(const QString& said) const {
    return Unsupported(said.startsWith(QLatin1String("Sorry")) ? layoutName(file_.tiff(), tags_) : said);
  }

  bool nextScanline(uchar* row) {
    const int width = layout_.stored.width();
    if (IsWide(samples_) && wide_.empty()) wide_.resize(size_t(width) * 4);  // taken once HeldBytes was weighed
    const uint8_t* contiguous = nullptr;
    const uint8_t* const* planes = &contiguous;
    if (samples_.separate) {
      if (!planeRows(uint32_t(next_))) return false;
      planes = planeRows_.data();
    } else if (deflated_) {
      contiguous = deflated_->Row(uint32_t(next_));
      if (!contiguous) return false;
    } else {
      if (scanline_.empty()) scanline_.resize(size_t(scanlineBytes_));
      if (TIFFReadScanline(file_.tiff(), scanline_.data(), uint32_t(next_), 0) < 0) return false;
      contiguous = scanline_.data();
    }
    if (IsWide(samples_)) {
      ToWide(samples_, planes, width, wide_.data());
      colour_.Apply(reinterpret_cast<uchar*>(wide_.data()), width, QImage::Format_RGBA64);
      imagerows::Narrow16(wide_.data(), row, width);
    } else {
      ToArgb(samples_, planes, width, reinterpret_cast<QRgb*>(row));
      colour_.Apply(row, width, layout_.alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    }
    return true;
  }

  // Separate planes are read a strip of each plane used at a time, each strip decoded once: a
  // plane's scanlines read in turn with another's would decode its strip again from its start.
  void openPlanes() {
    uint32_t rows = 0;
    TIFFGetFieldDefaulted(file_.tiff(), TIFFTAG_ROWSPERSTRIP, &rows);
    bandRows_ = std::clamp<uint32_t>(rows, 1, tags_.height);
    const int colours = samples_.cmyk ? 4 : samples_.rgb ? 3 : 1;
    for (int s = 0; s < colours; ++s) planesUsed_.push_back(uint16_t(s));
    if (samples_.alphaSample >= 0) planesUsed_.push_back(uint16_t(samples_.alphaSample));
    const int64_t rowPointers = (int64_t(planesUsed_.back()) + 1) * int64_t(sizeof(const uint8_t*));
    held_ = imagebounds::Add(held_, imagebounds::Bytes(bandRows_, uint64_t(scanlineBytes_), planesUsed_.size()));
    held_ = imagebounds::Add(held_, rowPointers);
  }

  // Row y of each plane used in planeRows_, their strips read when y leaves the band held.
  bool planeRows(uint32_t y) {
    TIFF* t = file_.tiff();
    if (planeStrips_.empty()) {
      planeStrips_.resize(planesUsed_.size());
      planeRows_.assign(size_t(planesUsed_.back()) + 1, nullptr);
    } else if (y >= bandStart_ && y < bandStart_ + bandRows_) {
      for (size_t i = 0; i < planesUsed_.size(); ++i)
        planeRows_[planesUsed_[i]] = planeStrips_[i].data() + int64_t(y - bandStart_) * scanlineBytes_;
      return true;
    }
    bandStart_ = y - y % bandRows_;
    const tmsize_t bytes = tmsize_t(std::min(bandRows_, tags_.height - bandStart_)) * tmsize_t(scanlineBytes_);
    for (size_t i = 0; i < planesUsed_.size(); ++i) {
      std::vector<uint8_t>& strip = planeStrips_[i];
      strip.resize(size_t(bytes));
      if (TIFFReadEncodedStrip(t, TIFFComputeStrip(t, y, planesUsed_[i]), strip.data(), bytes) != bytes) return false;
    }
    return planeRows(y);
  }

  // Everything else through libtiff's RGBA interface, one strip or one row of tiles at a time, so
  // that each is decoded once.
  bool openRgba(int64_t stored) {
    TIFF* t = file_.tiff();
    char message[1024] = {};
    if (!TIFFRGBAImageOK(t, message) || !TIFFRGBAImageBegin(&image_, t, 1, message)) {
      error_ = unsupported(QString::fromLocal8Bit(message));
      return false;
    }
    rgba_ = true;
    image_.req_orientation = image_.orientation;  // rows as stored; turned like any other's
    layout_.alpha = image_.alpha != 0;
    uint32_t rows = 0;
    int64_t decoded = 0;
    if (TIFFIsTiled(t)) {
      TIFFGetField(t, TIFFTAG_TILELENGTH, &rows);
      decoded = int64_t(TIFFTileSize64(t));
    } else {
      TIFFGetFieldDefaulted(t, TIFFTAG_ROWSPERSTRIP, &rows);
      decoded = int64_t(TIFFStripSize64(t));
    }
    if (tags_.planar == PLANARCONFIG_SEPARATE) decoded *= tags_.samples;
    bandRows_ = std::clamp<uint32_t>(rows, 1, tags_.height);
    const int64_t band = imagebounds::Bytes(bandRows_, tags_.width, 4);
    held_ = imagebounds::Add(imagebounds::Add(band, decoded), stored);
    return true;
  }

  bool nextRgba(uchar* row) {
    const uint32_t y = uint32_t(next_);
    if (band_.empty() || y >= bandStart_ + bandRows_) {
      if (band_.empty()) band_.resize(size_t(bandRows_) * tags_.width);
      bandStart_ = y;
      image_.row_offset = int(y);
      image_.col_offset = 0;
      const uint32_t rows = std::min(bandRows_, tags_.height - y);
      if (!TIFFRGBAImageGet(&image_, band_.data(), tags_.width, rows)) return false;
    }
    const uint32_t* in = band_.data() + size_t(y - bandStart_) * tags_.width;
    QRgb* out = reinterpret_cast<QRgb*>(row);
    for (uint32_t x = 0; x < tags_.width; ++x) {
      const uint32_t p = in[x];
      const int a = int(TIFFGetA(p));
      if (!layout_.alpha || a == 255) {
        out[x] = qRgb(int(TIFFGetR(p)), int(TIFFGetG(p)), int(TIFFGetB(p)));
        continue;
      }
      // libtiff premultiplies; the rows are straight, premultiplied again as they are drawn.
      out[x] = qRgba(Unpremultiplied(int(TIFFGetR(p)), a, 255), Unpremultiplied(int(TIFFGetG(p)), a, 255),
                     Unpremultiplied(int(TIFFGetB(p)), a, 255), a);
    }
    colour_.Apply(row, layout_.stored.width(), layout_.alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    return true;
  }

  TiffFile file_;
  Tags tags_;
  RowColour colour_;
  int64_t held_ = 0;
  int next_ = 0;
  // Scanlines turned into pixels here.
  SampleLayout samples_;
  int64_t scanlineBytes_ = 0;
  std::vector<uint8_t> scanline_;
  std::unique_ptr<DeflateStrips> deflated_;  // deflated strips inflated by libdeflate, when that suits
  std::vector<uint16_t> wide_;
  // Separate planes: the samples used, a strip of each, and the row of each in its strip (null
  // for the samples not used).
  std::vector<uint16_t> planesUsed_;
  std::vector<std::vector<uint8_t>> planeStrips_;
  std::vector<const uint8_t*> planeRows_;
  // libtiff's RGBA interface.
  bool rgba_ = false;
  TIFFRGBAImage image_{};
  uint32_t bandRows_ = 1;  // the rows of a strip or a row of tiles (with separate planes too)
  uint32_t bandStart_ = 0;
  std::vector<uint32_t> band_;
};

}  // namespace

imagerows::Opened Open(const QString& path, int64_t maxAllocation) {
  imagerows::Opened opened;
  auto rows = std::make_unique<TiffRows>(path, maxAllocation);
  if (!rows->Open(opened)) {
    opened.error = rows->Error();
    return opened;
  }
  opened.rows = std::move(rows);
  return opened;
}

}  // namespace tiffread
