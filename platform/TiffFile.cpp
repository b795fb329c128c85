#include "platform/TiffFile.h"

#include "platform/NativePath.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace tiffread {
namespace {

int fdOf(thandle_t handle) { return int(reinterpret_cast<intptr_t>(handle)); }

tmsize_t readProc(thandle_t handle, void* buffer, tmsize_t size) {
  tmsize_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fdOf(handle), static_cast<char*>(buffer) + done, size_t(size - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

tmsize_t writeProc(thandle_t, void*, tmsize_t) { return -1; }

toff_t seekProc(thandle_t handle, toff_t offset, int whence) {
  const off_t at = ::lseek(fdOf(handle), off_t(offset), whence);
  return at < 0 ? toff_t(-1) : toff_t(at);
}

int closeProc(thandle_t) { return 0; }  // the file is closed by its owner

toff_t sizeProc(thandle_t handle) {
  struct stat st {};
  return ::fstat(fdOf(handle), &st) == 0 ? toff_t(st.st_size) : 0;
}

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

TiffFile::TiffFile(const QString& path, int64_t maxAllocation) {
  silenceProcessHandlers();
  fd_ = ::open(nativepath::ToNative(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) {
    error_ = QString::fromLocal8Bit(std::strerror(errno));
    return;
  }
  size_ = int64_t(sizeProc(reinterpret_cast<thandle_t>(intptr_t(fd_))));
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (!options) {
    error_ = QStringLiteral("not enough memory");
    return;
  }
  TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(maxAllocation));
  TIFFOpenOptionsSetErrorHandlerExtR(options, onError, this);
  TIFFOpenOptionsSetWarningHandlerExtR(options, onWarning, this);
  // "m": no memory map, every strip is read into memory libtiff takes and counts.
  tiff_ = TIFFClientOpenExt("TIFF", "rm", reinterpret_cast<thandle_t>(intptr_t(fd_)), readProc,
                            writeProc, seekProc, closeProc, sizeProc, mapProc, unmapProc, options);
  TIFFOpenOptionsFree(options);
  if (!tiff_ && error_.isEmpty()) error_ = QStringLiteral("not a readable TIFF file");
}

TiffFile::~TiffFile() {
  if (tiff_) TIFFClose(tiff_);
  if (fd_ >= 0) ::close(fd_);
}

int TiffFile::onError(TIFF*, void* self, const char*, const char* format, va_list args) {
  auto* file = static_cast<TiffFile*>(self);
  if (file->error_.isEmpty()) file->error_ = formatted(format, args);
  return 1;
}

int TiffFile::onWarning(TIFF*, void* self, const char* module, const char* format, va_list args) {
  // A JPEG-compressed strip that ends early or holds corrupt data is damage, as in a JPEG file
  // (junk between its segments is not).
  if (!module || std::strcmp(module, "JPEGLib") != 0) return 1;
  const QString text = formatted(format, args);
  auto* file = static_cast<TiffFile*>(self);
  if (file->error_.isEmpty() && (text.startsWith(QLatin1String("Premature end")) ||
                                 (text.startsWith(QLatin1String("Corrupt JPEG data")) &&
                                  !text.contains(QLatin1String("extraneous bytes")))))
    file->error_ = text;
  return 1;
}

}  // namespace tiffread
