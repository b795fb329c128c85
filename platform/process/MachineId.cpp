#include "platform/process/MachineId.h"

#include "platform/files/NativePath.h"
#include "platform/files/RegularFile.h"

#include <algorithm>
#include <cctype>

namespace machineid {
namespace {

constexpr int kDigits = 32;

bool isHex(char c) { return std::isxdigit(uchar(c)) != 0; }

bool isId(const QByteArray& text) { return text.size() == kDigits && std::all_of(text.begin(), text.end(), isHex); }

}  // namespace

QByteArray Read() {
  for (const QByteArray& path : Files) {
    RegularFile file(nativepath::FromNative(path));
    if (!file.IsOpen()) continue;
    // The id and its line's end: a file that holds more holds something else.
    QByteArray text(kDigits + 2, '\0');
    text.truncate(qsizetype(file.Read(text.data(), text.size())));
    text = text.trimmed();
    if (isId(text)) return text;
  }
  return {};
}

}  // namespace machineid
