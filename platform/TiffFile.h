#pragma once
// libtiff on one file: opened through our own reads (no memory map, so what a decode holds is
// counted on the heap), every allocation bounded, and the errors libtiff reports kept for this
// file alone, as readers run on several threads at once.
#include <QString>
#include <cstdint>

#include <tiffio.h>

namespace tiffread {

class TiffFile {
public:
  // Opens the file and reads its first directory; on failure Error() says why.
  TiffFile(const QString& path, int64_t maxAllocation);
  ~TiffFile();
  TiffFile(const TiffFile&) = delete;
  TiffFile& operator=(const TiffFile&) = delete;

  TIFF* tiff() const { return tiff_; }
  // The first error libtiff reported, or that the file could not be opened; empty while none.
  const QString& Error() const { return error_; }
  bool Failed() const { return tiff_ == nullptr || !error_.isEmpty(); }
  int64_t FileSize() const { return size_; }

private:
  static int onError(TIFF*, void* self, const char* module, const char* format, va_list args);
  static int onWarning(TIFF*, void* self, const char* module, const char* format, va_list args);

  int fd_ = -1;
  int64_t size_ = 0;
  TIFF* tiff_ = nullptr;
  QString error_;
};

}  // namespace tiffread
