// Without libFuzzer: runs a fuzz target once on each file named, or on every file in each folder
// named, so the normal build keeps the targets compiling and the tests run them on their seeds.
#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  int inputs = 0;
  auto run = [&inputs](const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return;
    const QByteArray bytes = file.readAll();
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    ++inputs;
  };
  for (int i = 1; i < argc; ++i) {
    const QString arg = QFile::decodeName(argv[i]);
    if (!QFileInfo(arg).isDir()) {
      run(arg);
      continue;
    }
    QDirIterator files(arg, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) run(files.next());
  }
  std::printf("%d inputs run\n", inputs);
  return inputs > 0 ? 0 : 1;
}
