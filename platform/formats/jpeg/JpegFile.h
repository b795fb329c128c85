#pragma once
// libjpeg's decompressor on a file, shared by the JPEG reader's whole-picture and streamed
// decodes: the file read in blocks, a limit on the scans of a progressive file, and each step of
// a decode as a call that reports libjpeg's fatal errors by returning false.
#include "platform/files/RegularFile.h"
#include "platform/formats/jpeg/ImageReaderJpeg.h"
#include "platform/formats/jpeg/JpegError.h"
#include "platform/formats/jpeg/JpegMarkers.h"

#include <QString>

namespace jpegread {

// A data source reading the file in blocks, so a header read touches only the file's start.
struct FileSource {
  jpeg_source_mgr pub;
  RegularFile* file;
  JOCTET buffer[64 * 1024];
};

// libjpeg's progress monitor, asked before each step of a decode (a row of blocks of a scan, a
// row of the output). A file that takes several scans may repeat them without end, each walking
// every block of the picture: a small file could keep the decoder busy for minutes. Each scan's
// work is counted as it begins, and a file whose scans would cost more than kMaxWorkPerBlock for
// each of its blocks is refused before that scan is decoded; so is a read no longer wanted
// (DecodeInterrupt.h).
struct Monitor {
  jpeg_progress_mgr pub;
  int countedScan = 0;  // the last scan counted
  int64_t work = 0;     // of the scans counted (ScanWork)
};

class JpegFile {
public:
  // Opens the file (RegularFile).
  explicit JpegFile(const QString& path);
  ~JpegFile();
  JpegFile(const JpegFile&) = delete;
  JpegFile& operator=(const JpegFile&) = delete;

  bool open() const { return file_.IsOpen(); }
  QString fileError() const { return file_.Reason(); }
  QString libraryError() const { return err_.Message(); }
  jpeg_decompress_struct& info() { return cinfo_; }

  // A file of a kind libjpeg-turbo does not decode (lossless, hierarchical, samples of other than
  // 8 bits) fails here, every road's first step, with a reason that names the kind.
  bool readHeader();
  // Picks the output colour space and the scale (eighths / 8); fills the output size.
  bool prepare(bool cmyk, int eighths);
  // Decodes into rows of 4 bytes a pixel (BGRA with opaque alpha, or CMYK, as prepared).
  bool decode(uchar* bits, qsizetype bytesPerLine);
  // A decode row by row: start, then rows skipped or read in order, then finish (which passes
  // over the rows not yet read).
  bool start();
  bool skipRows(int count);
  bool readRow(uchar* row);
  bool finish();
  // What was kept of the marker segments read with the header.
  const KeptMarkers& markers() const { return markers_; }

private:
  RegularFile file_;
  jpeg_decompress_struct cinfo_{};
  jpegerror::Manager err_{};
  FileSource source_{};
  Monitor monitor_{};
  KeptMarkers markers_;
};

bool IsCmyk(const jpeg_decompress_struct& cinfo);

// The work of decoding the scan the decoder is at, about a nanosecond a unit: each block it
// covers costs 8 (a first pass ends a block's band at once in a run), and a refinement of AC
// coefficients walks every coefficient of its band in every block, one more a coefficient.
// Measured on a 4096 x 4096 grey file: 8 ns a block for a first pass, 50 to 70 for a refinement of
// 63 coefficients. libjpeg's own progression costs 174 a block of luma and 95 of colour.
int64_t ScanWork(const jpeg_decompress_struct& cinfo);
// The most a decode may work for each block of the picture (of all its components): six times
// what libjpeg's own progression costs a block of luma; even refining each of the 13 bits of every
// AC coefficient in a scan of its own costs 931. A file that repeats refinements is refused after
// about 16 ns a pixel: 4 s for 16384 x 16384 pixels.
inline constexpr int64_t kMaxWorkPerBlock = 1024;

// Opens the file and reads its header into result.header; false with result.error set when
// either fails.
bool ReadHeaderOf(JpegFile& jpeg, Decoded& result);

// Reads the header, picks the scale for an upright picture of at least minWidth x minHeight
// (result.eighths), takes the colour profile and checks the decoded pixels and a progressive
// file's coefficients against maxBytes. False with result.error set when the file fails or is
// refused; the decoder is then ready to start.
// With `expected`, a header that differs from it fails with result.changed set.
bool PrepareDecode(JpegFile& jpeg, Decoded& result, int minWidth, int minHeight, qint64 maxBytes,
                   Steps steps, const Header* expected = nullptr);

}  // namespace jpegread
