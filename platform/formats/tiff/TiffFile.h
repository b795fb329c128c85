#pragma once
// libtiff on one file (RegularFile): opened through our own reads (no memory map, so what a
// decode holds is counted on the heap), every allocation bounded, the values of large tags hidden
// (TiffLargeTags.h), and the errors libtiff reports kept for this file alone, as readers run on
// several threads at once.
#include "platform/files/RegularFile.h"
#include "platform/formats/tiff/TiffLargeTags.h"

#include <QString>
#include <cstdint>
#include <vector>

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
  int64_t FileSize() const { return file_.Size(); }
  // The file libtiff reads, for reading beside it (TiffJpegScans.h).
  RegularFile& File() { return file_; }

private:
  static int onError(TIFF*, void* self, const char* module, const char* format, va_list args);
  static int onWarning(TIFF*, void* self, const char* module, const char* format, va_list args);
  static tmsize_t readProc(thandle_t self, void* buffer, tmsize_t size);
  static toff_t seekProc(thandle_t self, toff_t offset, int whence);
  static toff_t sizeProc(thandle_t self);
  // How much of `size` bytes at the file's position may be read before a hidden value.
  tmsize_t Readable(tmsize_t size) const;

  RegularFile file_;
  std::vector<ByteRange> hidden_;
  TIFF* tiff_ = nullptr;
  QString error_;
};

}  // namespace tiffread
