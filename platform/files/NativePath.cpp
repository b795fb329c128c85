/*
 * Converts path bytes to QString and back without loss. Valid UTF-8 becomes ordinary text; each
 * byte outside a valid sequence becomes one lone low surrogate, which ToNative turns back into
 * that byte. The two cannot be confused, since valid UTF-8 never decodes to a surrogate. Such
 * strings must go through ToNative for system calls and through Shown for display, as Qt's own
 * UTF-8 conversion would lose the escaped bytes.
 */
#include "platform/files/NativePath.h"

#include <QDir>
#include <climits>
#include <unistd.h>

namespace nativepath {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;  // + a byte of 0x80..0xFF: U+DC80..U+DCFF
constexpr char32_t kReplacement = 0xFFFD;

bool IsEscape(char16_t unit) { return unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF; }

// The code point of the valid UTF-8 sequence at bytes[at], and its length; 0 when the bytes there
// are no valid sequence (overlong forms and encoded surrogates included).
int DecodeSequence(const uchar* bytes, qsizetype size, qsizetype at, char32_t& code) {
  const uchar lead = bytes[at];
  int length;
  char32_t least;
  // C0 and C1 could only begin overlong forms, and F5 upwards only codes above 0x10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  if (at + length > size) return 0;
  for (int k = 1; k < length; ++k) {
    const uchar next = bytes[at + k];
    if ((next & 0xC0) != 0x80) return 0;
    code = code << 6 | (next & 0x3F);
  }
  // E0 80 AF decodes to 0x2F, below the least 0x800, and is refused: taken as "/", it would come
  // back from ToNative as one different byte.
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

void AppendUtf8(QByteArray& out, char32_t code) {
  if (code < 0x80) {
    out.append(char(code));
  } else if (code < 0x800) {
    // 0xE9 gives C3 A9: the top bits 3 go in the lead, the low six, 0x29, in the second byte.
    out.append(char(0xC0 | code >> 6)).append(char(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.append(char(0xE0 | code >> 12)).append(char(0x80 | (code >> 6 & 0x3F))).append(char(0x80 | (code & 0x3F)));
  } else {
    out.append(char(0xF0 | code >> 18)).append(char(0x80 | (code >> 12 & 0x3F)));
    out.append(char(0x80 | (code >> 6 & 0x3F))).append(char(0x80 | (code & 0x3F)));
  }
}

}  // namespace

QString FromNative(QByteArrayView bytes) {
  const auto* data = reinterpret_cast<const uchar*>(bytes.data());
  const qsizetype size = bytes.size();
  qsizetype ascii = 0;
  while (ascii < size && data[ascii] < 0x80) ++ascii;
  if (ascii == size) return QString::fromLatin1(bytes);  // most names: plain ASCII
  QString out;
  out.reserve(size);
  out.append(QLatin1StringView(bytes.first(ascii)));
  for (qsizetype at = ascii; at < size;) {
    if (data[at] < 0x80) {
      out.append(QChar(data[at++]));
      continue;
    }
    char32_t code = 0;
    if (const int length = DecodeSequence(data, size, at, code)) {
      if (QChar::requiresSurrogates(code))
        out.append(QChar(QChar::highSurrogate(code))).append(QChar(QChar::lowSurrogate(code)));
      else
        out.append(QChar(char16_t(code)));
      at += length;
    } else {
      // Only one byte is used up, since the next may begin something valid: C3 41 gives U+DCC3,
      // then "A".
      out.append(QChar(char16_t(kEscapeBase + data[at++])));
    }
  }
  return out;
}

QByteArray ToNative(QStringView path) {
  QByteArray out;
  out.reserve(path.size());
  for (qsizetype i = 0; i < path.size(); ++i) {
    // Pairs are tested before escapes, because the low half of a real pair may itself lie in
    // U+DC80..U+DCFF.
    const char16_t unit = path[i].unicode();
    if (unit < 0x80) {
      out.append(char(unit));
    } else if (QChar::isHighSurrogate(unit) && i + 1 < path.size() && path[i + 1].isLowSurrogate()) {
      AppendUtf8(out, QChar::surrogateToUcs4(unit, path[++i].unicode()));
    } else if (IsEscape(unit)) {
      out.append(char(unit - kEscapeBase));
    } else {
      // A lone surrogate that is no escape stands for no byte, so it is written as U+FFFD.
      AppendUtf8(out, QChar::isSurrogate(unit) ? kReplacement : unit);
    }
  }
  return out;
}

QString Shown(QStringView text) {
  QString shown = text.toString();
  for (qsizetype i = 0; i < shown.size(); ++i) {
    const QChar unit = shown[i];
    if (unit.isHighSurrogate() && i + 1 < shown.size() && shown[i + 1].isLowSurrogate())
      ++i;
    else if (unit.isSurrogate())
      shown[i] = QChar(QChar::ReplacementCharacter);
  }
  return shown;
}

// For a string from FromNative, false means the path holds bytes that are not UTF-8.
bool IsText(QStringView path) {
  for (qsizetype i = 0; i < path.size(); ++i) {
    if (path[i].isHighSurrogate() && i + 1 < path.size() && path[i + 1].isLowSurrogate())
      ++i;
    else if (path[i].isSurrogate())
      return false;
  }
  return true;
}

QString FromLocalUrl(const QUrl& url) {
  if (!url.isLocalFile()) return QString();
  // The encoded form keeps the percent-escapes of bytes that are not UTF-8, which the decoded
  // forms replace.
  QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
  const QString host = url.host();
  // A host other than localhost is kept in front: host "server" and path "/a" give "//server/a".
  if (!host.isEmpty() && host.compare(u"localhost", Qt::CaseInsensitive) != 0) bytes = "//" + host.toUtf8() + bytes;
  return FromNative(bytes);
}

QUrl LocalUrl(const QString& path) {
  // Encoding the native bytes, not the text, turns an escaped FF into %FF, which FromLocalUrl
  // reads back as the same byte.
  return QUrl::fromEncoded("file://" + ToNative(path).toPercentEncoding("/"), QUrl::StrictMode);
}

QString AbsoluteArgument(QByteArrayView argument) {
  // Without this an empty argument would become the working folder.
  if (argument.isEmpty()) return QString();
  const QString path = FromNative(argument);
  if (path.startsWith(u'/')) return QDir::cleanPath(path);
  char folder[PATH_MAX];
  // With no working folder to be had the path stays relative, which FolderItem takes as nil.
  if (::getcwd(folder, sizeof folder) == nullptr) return path;
  return QDir::cleanPath(FromNative(folder) + u'/' + path);
}

}  // namespace nativepath
