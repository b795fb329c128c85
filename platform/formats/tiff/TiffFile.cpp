#include "platform/formats/tiff/TiffFile.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace tiffread {
namespace {

tmsize_t writeProc(thandle_t, void*, tmsize_t) { return -1; }

int closeProc(thandle_t) { return 0; }  // the file is closed by its owner

int mapProc(thandle_t, void**, toff_t*) { return 0; }
void unmapProc(thandle_t, void*, toff_t) {}

// Messages that no TIFF handle carries go to libtiff's handlers for the whole process, which
// print them; every one that matters reaches ours too, so those are silenced once.
void silenceProcessHandlers() {
  static std::once_flag once;
  std::call_once(once, [] {
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
  });
}

QString formatted(const char* format, va_list args) {
  char text[512];
  std::vsnprintf(text, sizeof text, format, args);
  return QString::fromLocal8Bit(text);
}

// Whether a decoder's warning says that a strip or tile holds less data than its rows need, or
// more than they hold: libtiff decodes on, its rows left part unwritten or made of what was cut.
// Its other warnings (a tag it passes over, junk between a JPEG's segments) are no damage.
bool warnsOfDamage(const char* module, const QString& text) {
  const QLatin1String from(module ? module : "");
  // libjpeg, in the JPEG codec and in the old-style one: data that ends early or is corrupt.
  if (from == QLatin1String("JPEGLib") || from == QLatin1String("LibJpeg"))
    return text.startsWith(QLatin1String("Premature end")) ||
           (text.startsWith(QLatin1String("Corrupt JPEG data")) && !text.contains(QLatin1String("extraneous bytes")));
  // JBIG-KIT decoded fewer bytes than the strip's rows; PackBits ran out of data, or a run went
  // past the rows ("Discarding 26 bytes to avoid buffer overrun").
  if (from == QLatin1String("JBIG")) return text.startsWith(QLatin1String("Only decoded"));
  if (from == QLatin1String("PackBitsDecode")) return true;
  static const QLatin1String kShortOrLong[] = {
      QLatin1String("Premature EOF at line"),  // the fax decoders: the data ends within a row,
      QLatin1String("Premature EOL at line"),  // a row ends before its width,
      QLatin1String("Line length mismatch"),   // or runs past it
      QLatin1String("Improper JPEG strip/tile size"),  // a JPEG stream smaller than its block
  };
  return std::any_of(std::begin(kShortOrLong), std::end(kShortOrLong),
                     [&](QLatin1String start) { return text.startsWith(start); });
}

// What stands for the byte counts of an uncompressed file's contiguous strips: the file's own,
// unless one cannot be right (it runs past the file's end or into the next strip, as where some
// writers put each strip's offset in its count) while each strip's rows lie within the file and
// end before the next strip begins: then those rows. A count short of its strip's rows that could
// be right stays, and the strip is damage.
enum class StripCounts { Own, Rows };

StripCounts judged(TIFF* t, uint64_t fileSize) {
  uint32_t height = 0, rowsPerStrip = 0;
  uint16_t planar = PLANARCONFIG_CONTIG, compression = COMPRESSION_NONE;
  TIFFGetField(t, TIFFTAG_IMAGELENGTH, &height);
  TIFFGetFieldDefaulted(t, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
  TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &planar);
  TIFFGetFieldDefaulted(t, TIFFTAG_COMPRESSION, &compression);
  if (compression != COMPRESSION_NONE || planar != PLANARCONFIG_CONTIG || TIFFIsTiled(t) || rowsPerStrip == 0)
    return StripCounts::Own;
  bool wrong = false, rowsHold = true;
  const uint32_t strips = TIFFNumberOfStrips(t);
  for (uint32_t i = 0; i < strips && rowsHold; ++i) {
    const uint64_t first = uint64_t(i) * rowsPerStrip;
    const uint64_t rows = first < height ? std::min<uint64_t>(rowsPerStrip, height - first) : 0;
    const uint64_t needed = TIFFVStripSize64(t, uint32_t(rows)), offset = TIFFGetStrileOffset(t, i);
    const uint64_t count = TIFFGetStrileByteCount(t, i), room = offset <= fileSize ? fileSize - offset : 0;
    const uint64_t next = i + 1 < strips ? TIFFGetStrileOffset(t, i + 1) : fileSize;
    wrong = wrong || count > room || (next > offset && count > next - offset);
    rowsHold = needed <= room && (next >= offset && needed <= next - offset);
  }
  return wrong && rowsHold ? StripCounts::Rows : StripCounts::Own;
}

}  // namespace

TiffFile::TiffFile(const QString& path, int64_t maxAllocation) : file_(path) {
  silenceProcessHandlers();
  if (!file_.IsOpen()) {
    said_ = file_.Reason();
    return;
  }
  hidden_ = LargeTagValues([this](uint64_t offset, int length) {
    QByteArray bytes(length, '\0');
    bytes.truncate(int(offset < uint64_t(file_.Size()) ? file_.ReadAt(int64_t(offset), bytes.data(), length) : 0));
    return bytes;
  });
  tiff_ = open(maxAllocation, "rm");
  // libtiff 4.5 takes the sizes of an uncompressed file's strips for wrong where the first two of
  // three or more differ, and puts its own guess in their place (strips of its own reckoning of
  // rows, four a strip for a file of five): such a file is opened again with the strips' places and
  // sizes read only when first asked for ("D"), which keeps the file's own, and they are judged.
  // Where they cannot be right, its guess is taken back for its own reader (it holds the rows of
  // strips of equal rows), and the strips are read by their rows.
  const bool reopened = tiff_ && sizesGuessed_;
  if (reopened) reopen(maxAllocation, "rmD");
  stripsByRows_ = tiff_ && judged(tiff_, uint64_t(file_.Size())) == StripCounts::Rows;
  if (stripsByRows_ && reopened) reopen(maxAllocation, "rm");
  if (!tiff_ && said_.isEmpty()) said_ = QStringLiteral("not a readable TIFF file");
}

void TiffFile::reopen(int64_t maxAllocation, const char* mode) {
  TIFFClose(tiff_);
  Forget();
  tiff_ = file_.Seek(0) ? open(maxAllocation, mode) : nullptr;
}

TIFF* TiffFile::open(int64_t maxAllocation, const char* mode) {
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (!options) {
    said_ = QStringLiteral("not enough memory");
    return nullptr;
  }
  TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(maxAllocation));
  TIFFOpenOptionsSetErrorHandlerExtR(options, onError, this);
  TIFFOpenOptionsSetWarningHandlerExtR(options, onWarning, this);
  // "m": no memory map, every strip is read into memory libtiff takes and counts.
  TIFF* tiff = TIFFClientOpenExt("TIFF", mode, static_cast<thandle_t>(this), readProc, writeProc, seekProc,
                                 closeProc, sizeProc, mapProc, unmapProc, options);
  TIFFOpenOptionsFree(options);
  return tiff;
}

TiffFile::~TiffFile() {
  if (tiff_) TIFFClose(tiff_);
}

tmsize_t TiffFile::Readable(tmsize_t size) const {
  const uint64_t position = uint64_t(file_.Position());
  uint64_t end = position + uint64_t(size);
  for (const ByteRange& range : hidden_) {
    if (position >= range.begin && position < range.end) return 0;
    if (range.begin > position && range.begin < end) end = range.begin;
  }
  return tmsize_t(end - position);
}

tmsize_t TiffFile::readProc(thandle_t self, void* buffer, tmsize_t size) {
  auto* file = static_cast<TiffFile*>(self);
  return tmsize_t(file->file_.Read(buffer, int64_t(file->Readable(size))));
}

toff_t TiffFile::seekProc(thandle_t self, toff_t offset, int whence) {
  RegularFile& file = static_cast<TiffFile*>(self)->file_;
  const int64_t from = whence == SEEK_CUR ? file.Position() : whence == SEEK_END ? file.Size() : 0;
  if (offset > toff_t(INT64_MAX - from) || !file.Seek(from + int64_t(offset))) return toff_t(-1);
  return toff_t(file.Position());
}

toff_t TiffFile::sizeProc(thandle_t self) { return toff_t(static_cast<TiffFile*>(self)->file_.Size()); }

int TiffFile::onError(TIFF*, void* self, const char*, const char* format, va_list args) {
  auto* file = static_cast<TiffFile*>(self);
  if (file->said_.isEmpty()) file->said_ = formatted(format, args);
  return 1;
}

int TiffFile::onWarning(TIFF*, void* self, const char* module, const char* format, va_list args) {
  const QString text = formatted(format, args);
  auto* file = static_cast<TiffFile*>(self);
  if (file->warned_.isEmpty()) file->warned_ = text;
  if (text.startsWith(QLatin1String("Wrong \"StripByteCounts\" field"))) file->sizesGuessed_ = true;
  // A fax decoder that met a coding it does not decode warns of the row it could not finish.
  if (file->damage_.isEmpty() && !NamesAKindNotDecoded(file->said_) && warnsOfDamage(module, text))
    file->damage_ = text;
  return 1;
}

bool NamesAKindNotDecoded(const QString& said) {
  static const QLatin1String kWordings[] = {
      QLatin1String("not supported"),   // "Uncompressed data (not supported) at line 0 of strip 0"
      QLatin1String("not implemented"),  // "Compression scheme 9 strip decoding is not implemented"
      QLatin1String("not configured"),   // "JBIG compression support is not configured"
      QLatin1String("Sorry, can not handle"),  // the RGBA interface: "... images with 64-bit samples"
  };
  return std::any_of(std::begin(kWordings), std::end(kWordings),
                     [&](QLatin1String wording) { return said.contains(wording); });
}

}  // namespace tiffread
