#pragma once
// Only a regular file is read for its content: a named pipe waits for a writer that may never
// come, a device such as /dev/zero never ends, and a folder holds no bytes of its own. What decides
// is the file opened, not the path looked at before it: the path may lead elsewhere by then.
#include <QString>
#include <cstdint>
#include <memory>
#include <sys/types.h>

// Why the item of this mode (from stat) is no file to read: "it is a folder", "it is a named
// pipe, not a file", "it is not a file"; empty for a regular file.
QString NotARegularFileReason(mode_t mode);
// The same for the item at an absolute path, links followed; empty also when nothing is there.
QString NotARegularFileReasonAt(const QString& path);
// Why a file could not be looked at or opened, from errno: "the file does not exist", for links
// that lead round in a loop "symbolic links on its path lead round in a loop", else the system's
// text.
QString FileErrorReason(int error);

// A file opened for reading its content: the one way every reader opens one. The path is opened by
// its bytes (NativePath.h) without waiting, so a named pipe put in a file's place gives no data
// instead of a wait for a writer; then the descriptor itself must be a regular file, else the file
// is not open and Reason says why, and a regular file is read blocking, as any file is. Nothing is read past the size the file had when it was opened:
// a file that grows meanwhile (or a kernel file that says it is empty) is read as that size.
// Sequential reads of a few bytes come from a buffer of kBufferBytes; larger ones go straight to
// the caller's memory.
class RegularFile {
public:
  static constexpr int64_t kBufferBytes = 16 << 10;

  explicit RegularFile(const QString& path);
  ~RegularFile();
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  // Why the file is not open (FileErrorReason, NotARegularFileReason); empty when it is.
  const QString& Reason() const { return reason_; }
  // The file's size when it was opened.
  int64_t Size() const { return size_; }
  int64_t Position() const { return position_; }
  // The errno of the first read that failed; 0 while none did.
  int ReadError() const { return readError_; }

  // Reads up to n bytes from the position on, fewer where the size ends or a read fails, and moves
  // past them; how many.
  int64_t Read(void* to, int64_t n);
  // Reads up to n bytes at `at`, the position unchanged; how many.
  int64_t ReadAt(int64_t at, void* to, int64_t n);
  // Moves to `to`, from 0 to Size(); false (the position unchanged) beyond. Bytes already in the
  // buffer are not read again.
  bool Seek(int64_t to);

private:
  int fd_ = -1;
  int64_t size_ = 0;
  int64_t position_ = 0;
  QString reason_;
  int readError_ = 0;
  std::unique_ptr<char[]> buffer_;
  int64_t bufferAt_ = 0;      // the file offset of the buffer's first byte
  int64_t bufferLength_ = 0;  // the bytes it holds
};
