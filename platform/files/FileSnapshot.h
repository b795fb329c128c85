#pragma once
// A file's content as it is now, kept in memory (an anonymous memory file) under a path of its own,
// so that readers can open it again and again while the file itself changes or goes. What is kept
// is the file's bytes, as compressed as the file holds them, not its decoded pixels.
#include <QString>
#include <cstdint>
#include <memory>

class FileSnapshot {
public:
  // The file's content, as large as the file was when it was opened; nullptr with `reason` set when
  // the path names no regular file (RegularFile), the file holds more than maxBytes, or it cannot
  // be read.
  static std::unique_ptr<FileSnapshot> Take(const QString& path, int64_t maxBytes, QString& reason);
  ~FileSnapshot();
  FileSnapshot(const FileSnapshot&) = delete;
  FileSnapshot& operator=(const FileSnapshot&) = delete;

  // A path under which the content opens as a file, while this object lives.
  QString Path() const;
  int64_t Bytes() const { return bytes_; }

private:
  FileSnapshot(int fd, int64_t bytes) : fd_(fd), bytes_(bytes) {}
  int fd_;
  int64_t bytes_;
};
