#include "platform/formats/tiff/TiffFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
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
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (!options) {
    said_ = QStringLiteral("not enough memory");
    return;
  }
  TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(maxAllocation));
  TIFFOpenOptionsSetErrorHandlerExtR(options, onError, this);
  TIFFOpenOptionsSetWarningHandlerExtR(options, onWarning, this);
  // "m": no memory map, every strip is read into memory libtiff takes and counts.
  tiff_ = TIFFClientOpenExt("TIFF", "rm", static_cast<thandle_t>(this), readProc,
                            writeProc, seekProc, closeProc, sizeProc, mapProc, unmapProc, options);
  TIFFOpenOptionsFree(options);
  if (!tiff_ && said_.isEmpty()) said_ = QStringLiteral("not a readable TIFF file");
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
  // A JPEG-compressed strip that ends early or holds corrupt data is damage, as in a JPEG file
  // (junk between its segments is not); so is a JBIG strip that decodes to fewer bytes than its
  // rows, which libtiff passes on with the rest of them unwritten.
  const bool jpeg = module && std::strcmp(module, "JPEGLib") == 0, jbig = module && std::strcmp(module, "JBIG") == 0;
  const QString text = formatted(format, args);
  auto* file = static_cast<TiffFile*>(self);
  if (file->warned_.isEmpty()) file->warned_ = text;
  if (!jpeg && !jbig) return 1;
  const bool damage = jbig ? text.startsWith(QLatin1String("Only decoded"))
                           : text.startsWith(QLatin1String("Premature end")) ||
                                 (text.startsWith(QLatin1String("Corrupt JPEG data")) &&
                                  !text.contains(QLatin1String("extraneous bytes")));
  if (file->damage_.isEmpty() && damage) file->damage_ = text;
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
