#pragma once
// What the fuzz targets share: the input as a file for readers that take a path, and a plain
// abort for a broken promise, which libFuzzer reports with the input that caused it.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzzsupport {

// A scratch folder of this process's own (in /dev/shm when it can be had): the preferences
// folder of the targets that write presets, and the home of the input file.
QString ScratchFolder();

// Writes the input over one file of this process and returns its path.
QString AsFile(const uint8_t* data, size_t size, const char* name = "input");

[[noreturn]] inline void Broken(const char* promise) {
  std::fprintf(stderr, "broken: %s\n", promise);
  std::abort();
}

inline QByteArray Bytes(const uint8_t* data, size_t size) {
  return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

}  // namespace fuzzsupport
