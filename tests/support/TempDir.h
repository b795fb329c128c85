#pragma once
// A temporary folder that lives as long as the test; paths inside it as std::string.
#include <QDir>
#include <QTemporaryDir>
#include <string>

namespace testsupport {

class TempDir {
public:
  TempDir() { dir_.setAutoRemove(true); }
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
