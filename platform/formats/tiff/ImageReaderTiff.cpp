#include "platform/formats/tiff/ImageReaderTiff.h"

#include "platform/formats/ImageBounds.h"
#include "platform/formats/ImageReaderTags.h"
#include "platform/formats/tiff/TiffBands.h"
#include "platform/formats/tiff/TiffBlockGrid.h"
#include "platform/formats/tiff/TiffBlocks.h"
#include "platform/formats/tiff/TiffFile.h"
#include "platform/formats/tiff/TiffJpegScans.h"
#include "platform/formats/tiff/TiffLayout.h"
#include "platform/formats/tiff/TiffSamples.h"
#include "platform/picture/ImageColour.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace tiffread {
namespace {

// What libtiff's codecs hold beside the strips (inflate window, LZW tables, libjpeg's rows).
constexpr int64_t kCodecBytes = 1 << 20;
// A deflated strip inflated whole, at most; a larger one is inflated row by row by libtiff.
constexpr int64_t kMaxInflatedStrip = 4 << 20;

// The strips or tiles as stored: the largest, which libtiff reads into memory whole, and where the
// last of them ends, which a whole file reaches. Strips read by their rows (TiffFile::StripsByRows)
// are as large as their rows.
struct Stored {
  int64_t largest = 0;
  uint64_t end = 0;
};

Stored storedOf(const TiffFile& file, const BlockGrid& grid) {
  TIFF* t = file.tiff();
  const uint32_t count = grid.Count();
  Stored stored;
  uint64_t largest = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const uint64_t bytes = file.StripsByRows() ? uint64_t(std::max<int64_t>(grid.DecodedBytes(grid.At(i)), 0))
                                               : TIFFGetStrileByteCount(t, i);
    const uint64_t offset = TIFFGetStrileOffset(t, i);
    largest = std::max(largest, bytes);
    // A strip whose end cannot even be reckoned lies beyond any file.
    if (bytes > 0) stored.end = std::max(stored.end, offset <= UINT64_MAX - bytes ? offset + bytes : UINT64_MAX);
  }
  stored.largest = int64_t(std::min<uint64_t>(largest, uint64_t(file.FileSize())));
  return stored;
}

// The file's embedded colour profile; empty when it has none.
QByteArray profileOf(TIFF* t) {
  uint32_t length = 0;
  void* profile = nullptr;
  if (!TIFFGetField(t, TIFFTAG_ICCPROFILE, &length, &profile) || !profile) return QByteArray();
  return QByteArray(static_cast<const char*>(profile), qsizetype(length));
}

// The conversion of the colours of rows turned into pixels here to sRGB: L*a*b* from the white the
// file declares (D50 where it declares none), the others through the embedded profile.
RowColour colourOfSamples(TIFF* t, const SampleLayout& l) {
  RowFormat format;
  format.bits = IsWide(l) ? 16 : 8;
  format.alpha = l.alphaSample >= 0 && (l.cmyk || l.lab);
  if (l.lab) {
    format.model = ColourModel::Lab;
    float* white = nullptr;
    if (TIFFGetField(t, TIFFTAG_WHITEPOINT, &white) && white) return RowColour::OfLab(white[0], white[1], format);
    return RowColour::OfLab(RowColour::kD50X, RowColour::kD50Y, format);
  }
  format.model = l.cmyk ? ColourModel::Cmyk : l.rgb || !l.palette.empty() ? ColourModel::Rgb : ColourModel::Grey;
  return RowColour::OfProfile(profileOf(t), format);
}

// The same for the rows of libtiff's RGBA interface: 8-bit colour, or grey in colour (LogL).
RowColour colourOfRgba(TIFF* t, const Tags& g) {
  const bool grey = g.photometric == PHOTOMETRIC_MINISBLACK || g.photometric == PHOTOMETRIC_MINISWHITE ||
                    g.photometric == PHOTOMETRIC_LOGL;
  return RowColour::OfProfile(profileOf(t), {grey ? ColourModel::Grey : ColourModel::Rgb, 8, false, false});
}

// Whether a contiguous file in strips is read a strip at a time (Bands) rather than by libtiff's
// scanlines: deflated strips small enough to hold inflated (libdeflate inflates twice as fast as
// libtiff's zlib), PackBits strips of any size (writers whose runs cross rows are read whole as
// other readers read them; libtiff's scanlines would cut such a run and lose its bytes; a strip
// too large to hold is refused by its size), uncompressed strips read by their rows (libtiff's
// scanlines go by its guess of their counts), and codings libtiff decodes by whole strips only
// (JBIG).
bool wholeStrips(const TiffFile& file, const Tags& g, const BlockGrid& grid, int64_t scanlineBytes) {
  switch (g.compression) {
    case COMPRESSION_JBIG:
    case COMPRESSION_PACKBITS: return true;
    case COMPRESSION_NONE: return file.StripsByRows();
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE: return scanlineBytes <= kMaxInflatedStrip / grid.BandRows();
    default: return false;
  }
}

// LogL and LogLuv samples, which their codec turns into 8-bit colour for libtiff's RGBA interface
// whatever their format says; that interface reads every other sample as an unsigned integer.
bool loggedLuminance(const Tags& g) {
  return g.photometric == PHOTOMETRIC_LOGL || g.photometric == PHOTOMETRIC_LOGLUV;
}

class TiffRows : public imagerows::Source {
public:
  TiffRows(const QString& path, int64_t maxAllocation) : file_(path, maxAllocation), maxAllocation_(maxAllocation) {}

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
    tags_ = TagsOf(t);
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
    grid_.emplace(t, tags_);
    if (grid_->Tiled() && TIFFTileSize64(t) > uint64_t(maxAllocation_)) {
      error_ = blocksTooLarge();  // each tile is decoded whole
      return false;
    }
    const Stored strips = storedOf(file_, *grid_);
    if (strips.end > uint64_t(file_.FileSize())) {
      error_ = imagebounds::Damaged(QStringLiteral("the file has %1 bytes, its pixel data runs to byte %2")
                                        .arg(file_.FileSize())
                                        .arg(strips.end));
      return false;
    }
    // Strips read by their rows were judged to hold them when the file was opened.
    const QString shortData = file_.StripsByRows() ? QString() : ShortUncompressedData(t, tags_, *grid_);
    for (const QString& misfit : {shortData, JbigSizeMismatch(t, tags_, *grid_)}) {
      if (misfit.isEmpty()) continue;
      error_ = imagebounds::Damaged(misfit);
      return false;
    }
    if (tags_.compression == COMPRESSION_JPEG) {
      error_ = MultiScanJpegRefusal(t, file_.File());
      if (!error_.isEmpty()) return false;
    }
    const int64_t stored = strips.largest + kCodecBytes;
    if (SampleKind(t, tags_, samples_)) {
      if (!openSamples(stored)) return fail();
    } else if (!UnsignedSamples(tags_) && !loggedLuminance(tags_)) {
      error_ = Unsupported(LayoutName(t, tags_));
      return false;
    } else if (!openRgba(stored)) {
      return fail();
    }
    if (held_ > maxAllocation_) {
      error_ = blocksTooLarge();
      return false;
    }
    return !file_.Damaged() || fail();
  }

  // An error said while the row was read fails it even when the read goes on: libtiff's fax
  // decoder reports a bad code word and fills the rest of the row.
  bool Next(uchar* row) override {
    if (next_ >= layout_.stored.height()) return false;
    file_.Forget();
    decoding_ = true;
    const bool read = rgba_ ? nextRgba(row) : nextSamples(row);
    if (read && file_.Said().isEmpty()) {
      ++next_;
      return true;
    }
    return fail();
  }

  ~TiffRows() override {
    if (rgba_) TIFFRGBAImageEnd(&image_);
  }

private:
  // The file refused with what libtiff or the blocks said: a kind it does not decode, or damage,
  // named with the strip or tile being decoded once rows are read.
  bool fail() {
    const QString& said = file_.Said();
    const QString damage = said.isEmpty() && !file_.Warned().isEmpty() ? file_.Warned()
                           : said.isEmpty()                             ? QStringLiteral("a read failed")
                                                                        : said;
    if (error_.isEmpty())
      error_ = blocks_ && !blocks_->Error().isEmpty() ? imagebounds::Damaged(blocks_->Error())
               : NamesAKindNotDecoded(said)           ? unsupported(said)
               : decoding_ ? imagebounds::Damaged(decodedBlock() + QStringLiteral(": ") + damage)
                           : imagebounds::Damaged(damage);
    return false;
  }

  // The strip or tile being decoded: the one last read when it is read whole, else the rows
  // libtiff decodes for the row asked by its scanlines or its RGBA interface (a strip's, or a row
  // of tiles').
  QString decodedBlock() const {
    if (bands_) return BlockName(blocks_->Last());
    Block band;
    band.y = uint32_t(next_) / grid_->BandRows() * grid_->BandRows();
    band.rows = std::min(grid_->BandRows(), tags_.height - band.y);
    return BlockName(band);
  }

  // What is too large where a strip or tile decoded, with what libtiff holds beside it, goes
  // beyond what a read may take whatever the picture's size: the strips or tiles, by their size.
  QString blocksTooLarge() const {
    if (grid_->Tiled()) {
      uint32_t tileLength = 0;
      TIFFGetField(file_.tiff(), TIFFTAG_TILELENGTH, &tileLength);
      return QStringLiteral("the image's tiles are too large: %1 x %2 pixels").arg(grid_->TileWidth()).arg(tileLength);
    }
    return QStringLiteral("the image's strips are too large: %1 x %2 pixels").arg(tags_.width).arg(grid_->BandRows());
  }

  // A kind libtiff does not decode, by what it said; its refusals of a layout are bare ("Sorry, can
  // not handle image"), so the layout is named instead.
  QString unsupported(const QString& said) const {
    return Unsupported(said.startsWith(QLatin1String("Sorry")) ? LayoutName(file_.tiff(), tags_) : said);
  }

  // Samples turned into pixels here: tiles and separate planes a band of strips or tiles at a
  // time, the other strips by libtiff's scanlines or a strip at a time.
  bool openSamples(int64_t stored) {
    TIFF* t = file_.tiff();
    layout_.alpha = samples_.alphaSample >= 0;
    scanlineBytes_ = int64_t(TIFFScanlineSize64(t));  // of one plane when they are separate
    if (scanlineBytes_ <= 0) return false;            // libtiff says why
    colour_ = colourOfSamples(t, samples_);
    converted_ = NeedsConversion(samples_, colour_.Converts());
    if (samples_.lab && !colour_.Converts()) {
      error_ = QStringLiteral("not enough memory to convert its L*a*b* colours");
      return false;
    }
    const int64_t palette = int64_t(samples_.palette.size()) * int64_t(sizeof(QRgb));
    // A row of 16-bit colour, and of the file's own colour samples where they are converted.
    const int64_t rowBytes = int64_t(tags_.width) * (converted_ ? 18 : 8);
    held_ = imagebounds::Add(imagebounds::Add(rowBytes, palette), stored);
    std::vector<uint16_t> planes{0};
    if (samples_.separate) {
      const int colours = samples_.cmyk ? 4 : samples_.rgb || samples_.lab ? 3 : 1;
      planes.clear();
      for (int s = 0; s < colours; ++s) planes.push_back(uint16_t(s));
      if (samples_.alphaSample >= 0) planes.push_back(uint16_t(samples_.alphaSample));
    }
    rows_.assign(size_t(planes.back()) + 1, nullptr);
    if (!grid_->Tiled() && !samples_.separate && !wholeStrips(file_, tags_, *grid_, scanlineBytes_)) {
      held_ = imagebounds::Add(held_, scanlineBytes_);
      return true;
    }
    if (grid_->Tiled() && (TIFFTileSize64(t) == 0 || TIFFTileRowSize64(t) == 0 || grid_->TileWidth() == 0)) return false;
    blocks_ = std::make_unique<Blocks>(file_, tags_);
    bands_ = std::make_unique<Bands>(t, tags_, *grid_, *blocks_, std::move(planes), scanlineBytes_);
    held_ = imagebounds::Add(held_, imagebounds::Add(bands_->HeldBytes(), blocks_->HeldBytes(stored)));
    // libtiff's JBIG decoder holds the whole picture beside the strip it gives.
    if (tags_.compression == COMPRESSION_JBIG) held_ = imagebounds::Add(held_, bands_->HeldBytes());
    return true;
  }

  bool nextSamples(uchar* row) {
    const int width = layout_.stored.width();
    if (IsWide(samples_) && wide_.empty()) wide_.resize(size_t(width) * 4);  // taken once HeldBytes was weighed
    if (bands_) {
      if (!bands_->Rows(uint32_t(next_), rows_.data())) return false;
    } else {
      if (scanline_.empty()) scanline_.resize(size_t(scanlineBytes_));
      if (TIFFReadScanline(file_.tiff(), scanline_.data(), uint32_t(next_), 0) < 0) return false;
      rows_[0] = scanline_.data();
    }
    if (converted_) {
      if (ownSamples_.empty()) ownSamples_.resize(size_t(width) * 5);
      auto* narrow = reinterpret_cast<uint8_t*>(ownSamples_.data());
      ToColourSamples(samples_, rows_.data(), width, narrow, ownSamples_.data());
      if (IsWide(samples_)) {
        colour_.Convert(ownSamples_.data(), reinterpret_cast<uchar*>(wide_.data()), width);
        imagerows::Narrow16(wide_.data(), row, width);
      } else {
        colour_.Convert(narrow, row, width);
      }
    } else if (IsWide(samples_)) {
      ToWide(samples_, rows_.data(), width, wide_.data());
      colour_.Apply(reinterpret_cast<uchar*>(wide_.data()), width);
      imagerows::Narrow16(wide_.data(), row, width);
    } else {
      ToArgb(samples_, rows_.data(), width, reinterpret_cast<QRgb*>(row));
      colour_.Apply(row, width);
    }
    return true;
  }

  // Everything else through libtiff's RGBA interface (YCbCr, old-style JPEG, LogLuv, ...),
  // one strip or one row of tiles at a time, so that each is decoded once.
  bool openRgba(int64_t stored) {
    TIFF* t = file_.tiff();
    char message[1024] = {};
    if (!TIFFRGBAImageOK(t, message)) {
      error_ = unsupported(QString::fromLocal8Bit(message));
      return false;
    }
    int64_t decoded = int64_t(grid_->Tiled() ? TIFFTileSize64(t) : TIFFStripSize64(t));
    if (grid_->Tiled() && !holdTilesExactly(decoded)) return false;
    if (!TIFFRGBAImageBegin(&image_, t, 1, message)) {
      error_ = unsupported(QString::fromLocal8Bit(message));
      return false;
    }
    rgba_ = true;
    colour_ = colourOfRgba(t, tags_);
    image_.req_orientation = image_.orientation;  // rows as stored; turned like any other's
    // libtiff's RGBA interface takes its alpha from the first extra sample alone, one declared
    // unspecified as associated (past three samples): the kinds read here hold none that
    // AlphaSample takes for straight alpha (grey, RGB and CMYK are read by their samples).
    layout_.alpha = image_.alpha != 0 && tags_.AlphaSample() == tags_.samples - tags_.extraCount;
    if (tags_.planar == PLANARCONFIG_SEPARATE) decoded *= tags_.samples;
    const int64_t band = imagebounds::Bytes(grid_->BandRows(), tags_.width, 4);
    held_ = imagebounds::Add(imagebounds::Add(imagebounds::Add(band, decoded), stored), int64_t(rawTile_.size()));
    if (tags_.compression == COMPRESSION_ADOBE_DEFLATE || tags_.compression == COMPRESSION_DEFLATE) {
      blocks_ = std::make_unique<Blocks>(file_, tags_);
      if (!blocks_->Inflates()) blocks_.reset();
      else held_ = imagebounds::Add(held_, imagebounds::Add(blocks_->HeldBytes(stored), decoded));
    }
    return true;
  }

  // libtiff's inflater takes a deflated stream that runs out as if zeros followed: each block of a
  // band is inflated here first, whole, or the file is damaged.
  bool wholeStreams(uint32_t start) {
    if (!blocks_) return true;
    for (uint16_t plane = 0; plane < (grid_->Separate() ? tags_.samples : 1); ++plane)
      for (const Block& block : grid_->Band(start, plane)) {
        const int64_t bytes = std::max<int64_t>(grid_->DecodedBytes(block), 0);
        inflated_.resize(size_t(bytes));
        if (!blocks_->Read(block, inflated_.data(), bytes)) return false;
      }
    return true;
  }

  // libtiff 4.5's RGBA interface reads an uncompressed tile of a file it has not mapped only into a
  // buffer of the tile's very size, and its own buffers are whole kilobytes: the tile is given one
  // of its size, which holds every tile no larger than that (the others are refused by libtiff).
  bool holdTilesExactly(int64_t tileBytes) {
    TIFF* t = file_.tiff();
    if (tags_.compression != COMPRESSION_NONE || tileBytes <= 0) return true;
    for (uint32_t i = 0; i < grid_->Count(); ++i)
      if (TIFFGetStrileByteCount(t, i) > uint64_t(tileBytes)) return true;
    rawTile_.resize(size_t(tileBytes));
    return TIFFReadBufferSetup(t, rawTile_.data(), tmsize_t(tileBytes)) != 0;
  }

  bool nextRgba(uchar* row) {
    const uint32_t y = uint32_t(next_);
    const uint32_t bandRows = grid_->BandRows();
    if (band_.empty() || y >= bandStart_ + bandRows) {
      if (band_.empty()) band_.resize(size_t(bandRows) * tags_.width);
      bandStart_ = y;
      image_.row_offset = int(y);
      image_.col_offset = 0;
      const uint32_t rows = std::min(bandRows, tags_.height - y);
      if (!wholeStreams(y) || !TIFFRGBAImageGet(&image_, band_.data(), tags_.width, rows)) return false;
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
    colour_.Apply(row, layout_.stored.width());
    return true;
  }

  TiffFile file_;
  int64_t maxAllocation_;
  Tags tags_;
  std::optional<BlockGrid> grid_;  // once the directory is read
  RowColour colour_;
  int64_t held_ = 0;
  int next_ = 0;
  bool decoding_ = false;  // a row has been asked for
  // Samples turned into pixels here: the row of each plane read (null for the planes not read),
  // from libtiff's scanline or from the band of strips or tiles held.
  SampleLayout samples_;
  int64_t scanlineBytes_ = 0;
  std::vector<uint8_t> scanline_;
  std::unique_ptr<Blocks> blocks_;
  std::unique_ptr<Bands> bands_;
  std::vector<const uint8_t*> rows_;
  std::vector<uint16_t> wide_;
  // The file's own colour samples (CMYK, L*a*b*) where a colour conversion turns them into colour.
  bool converted_ = false;
  std::vector<uint16_t> ownSamples_;
  // libtiff's RGBA interface.
  bool rgba_ = false;
  TIFFRGBAImage image_{};
  std::vector<uint8_t> rawTile_;  // the raw tile's buffer, when it must be of the tile's size
  std::vector<uint8_t> inflated_;  // a deflated block inflated to see that its stream is whole
  uint32_t bandStart_ = 0;        // the first row of the band of strips or tiles held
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
