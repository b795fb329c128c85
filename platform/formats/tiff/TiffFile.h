#pragma once
// libtiff on one file (RegularFile): opened through our own reads (no memory map, so what a
// decode holds is counted on the heap), every allocation bounded, the values of large tags hidden
// (TiffLargeTags.h), the strips' sizes the file's own where they can be right, and the errors
// libtiff reports kept for this file alone, as readers run on several threads at once. libtiff
// reports errors it goes on from (a tag it passes over while it reads a directory): an error
// explains a call that failed, it fails none by itself; only the damage its decoders warn of
// (data short of a strip's or tile's rows, or running past them) fails the file whatever the call
// returned.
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

  // The file as libtiff opened it; nullptr when it could not (Said() says why).
  TIFF* tiff() const { return tiff_; }
  // Why the file or its last call failed: the damage a decoder warned of, else the first error
  // libtiff reported since Forget (or that the file could not be opened); empty while none.
  const QString& Said() const { return damage_.isEmpty() ? said_ : damage_; }
  // The first warning since Forget: why a call failed that reported no error (libtiff's fax
  // decoder only warns of a line it cannot decode, then fails the strip).
  const QString& Warned() const { return warned_; }
  // Forgets the errors and warnings reported so far (not the damage): what is said next is the
  // next call's.
  void Forget() {
    said_.clear();
    warned_.clear();
  }
  // A decoder warned that a strip or tile holds less data than its rows need, or more, or that
  // JPEG-compressed data is corrupt.
  bool Damaged() const { return !damage_.isEmpty(); }
  // The byte counts of the file's uncompressed strips cannot be right (some writers put each
  // strip's offset there), and each strip holds just its rows from where it begins: they lie
  // within the file, each before the next. TIFFReadEncodedStrip reads an uncompressed strip's rows
  // whatever its count says; libtiff's other reads go by its guess of the counts, where it made
  // one.
  bool StripsByRows() const { return stripsByRows_; }
  int64_t FileSize() const { return file_.Size(); }
  // The file libtiff reads, for reading beside it (TiffJpegScans.h).
  RegularFile& File() { return file_; }

private:
  TIFF* open(int64_t maxAllocation, const char* mode);
  void reopen(int64_t maxAllocation, const char* mode);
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
  QString said_;
  QString warned_;
  QString damage_;
  bool sizesGuessed_ = false;  // libtiff put its guess in place of the strips' sizes
  bool stripsByRows_ = false;
};

// Whether libtiff's error says that it does not decode this kind of file (a compression it was
// built without, fax data in uncompressed mode, samples its RGBA interface cannot take), rather
// than that the file is damaged.
bool NamesAKindNotDecoded(const QString& said);

}  // namespace tiffread
