#pragma once
// libjpeg's decompressor on a file, shared by the JPEG reader's whole-picture and streamed
// decodes: the file read in blocks, a limit on the scans of a progressive file, and each step of
// a decode as a call that reports libjpeg's fatal errors by returning false.
#include "platform/ImageReaderJpeg.h"
#include "platform/JpegError.h"
#include "platform/NativePath.h"

#include <QFile>
#include <QString>

namespace jpegread {

// A data source reading the file in blocks, so a header read touches only the file's start.
struct FileSource {
  jpeg_source_mgr pub;
  QFile* file;
  JOCTET buffer[64 * 1024];
};

// A progressive file may repeat scans without end, and each scan walks every block of the
// picture: a small file could keep the decoder busy for minutes. Real encoders write a dozen.
struct ScanLimit {
  jpeg_progress_mgr pub;
};

class JpegFile {
public:
  explicit JpegFile(const QString& path);
  ~JpegFile();
  JpegFile(const JpegFile&) = delete;
  JpegFile& operator=(const JpegFile&) = delete;

  bool open() {
    openError_ = nativepath::OpenForReading(file_, path_);
    return openError_.isEmpty();
  }
  QString fileError() const { return openError_; }
  QString libraryError() const { return err_.Message(); }
  jpeg_decompress_struct& info() { return cinfo_; }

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
  // The ICC profile from the APP2 segments read with the header; empty when there is none.
  QByteArray iccProfile();

private:
  QString path_;
  QString openError_;
  QFile file_;
  jpeg_decompress_struct cinfo_{};
  jpegerror::Manager err_{};
  FileSource source_{};
  ScanLimit scanLimit_{};
};

bool IsCmyk(const jpeg_decompress_struct& cinfo);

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
