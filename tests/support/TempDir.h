#pragma once
// A temporary folder that lives as long as the test; paths inside it as std::string.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <ftw.h>
#include <string>

namespace testsupport {

class TempDir {
public:
  // Removed by the bytes of its names: Qt's own removal passes over names that are not UTF-8.
  TempDir() { dir_.setAutoRemove(false); }
  ~TempDir() {
    if (!dir_.isValid()) return;
    ::nftw(QFile::encodeName(dir_.path()).constData(),
           [](const char* path, const struct stat*, int, struct FTW*) {
             std::remove(path);
             return 0;
           },
           16, FTW_DEPTH | FTW_PHYS);
  }
  std::string path() const { return dir_.path().toStdString(); }
  std::string file(const std::string& name) const { return path() + "/" + name; }
  QString qpath() const { return dir_.path(); }
  // Creates a sub-folder (and its parents) and returns its path.
  std::string mkdir(const std::string& name) const {
    QDir(dir_.path()).mkpath(QString::fromStdString(name));
    return file(name);
  }

private:
  QTemporaryDir dir_;
};

}  // namespace testsupport
