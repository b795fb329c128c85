#pragma once
// What tells one content of a file from the next under the same path, without reading it: the file
// the path leads to (device and inode), its size and the times its content and its inode last
// changed. A file written over in place, cut short or replaced by another (a rename over it) has
// another version.
#include <QString>
#include <compare>
#include <cstdint>
#include <optional>

struct FileVersion {
  uint64_t device = 0;
  uint64_t inode = 0;
  int64_t size = 0;
  int64_t modifiedNs = 0;
  int64_t changedNs = 0;
  friend bool operator==(const FileVersion&, const FileVersion&) = default;
};

// The version of the file at an absolute path, links followed; nullopt when nothing is there.
std::optional<FileVersion> FileVersionAt(const QString& path);
