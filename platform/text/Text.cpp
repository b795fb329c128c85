#include "platform/text/Text.h"

#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <string>

// ---------------------------------------------------------------------------------------------
// Numbers

int32_t ToInt32(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);  // in range: truncates toward zero
}

namespace {

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Stored numbers have a point whatever the user's locale: the application sets the process's
// locale from the environment, and strtod would read "12.5" as 12 on a German desktop.
locale_t PointLocale() {
  static const locale_t c = ::newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr));
  return c;
}

double ValRadix(const QString& text, int pos, int radix) {
  // Digits of the radix after the prefix; overflow simply grows the double.
  double result = 0;
  for (; pos < text.size(); ++pos) {
    int digit = -1;
    const char16_t c = text[pos].unicode();
    if (c >= u'0' && c <= u'9') digit = c - u'0';
    else if (c >= u'a' && c <= u'f') digit = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F') digit = c - u'A' + 10;
    if (digit < 0 || digit >= radix) break;
    result = result * radix + digit;
  }
  return result;
}

}  // namespace

double Val(const QString& text) {
  int i = 0;
  const int n = text.size();
  while (i < n && (text[i] == u' ' || text[i] == u'\t')) ++i;

  if (i + 1 < n && text[i] == u'&') {
    const QChar kind = text[i + 1].toLower();
    if (kind == u'h') return ValRadix(text, i + 2, 16);
    if (kind == u'o') return ValRadix(text, i + 2, 8);
    if (kind == u'b') return ValRadix(text, i + 2, 2);
    return 0;
  }

  // Collect sign, digits, fraction and exponent as ASCII, then let strtod read them as C does.
  std::string number;
  if (i < n && (text[i] == u'+' || text[i] == u'-')) number += char(text[i++].unicode());
  int digits = 0;
  while (i < n && IsDigit(text[i])) { number += char(text[i++].unicode()); ++digits; }
  if (i < n && text[i] == u'.') {
    number += '.';
    ++i;
    while (i < n && IsDigit(text[i])) { number += char(text[i++].unicode()); ++digits; }
  }
  if (digits == 0) return 0;
  if (i < n && (text[i] == u'e' || text[i] == u'E')) {
    int j = i + 1;
    std::string exponent = "e";
    if (j < n && (text[j] == u'+' || text[j] == u'-')) exponent += char(text[j++].unicode());
    if (j < n && IsDigit(text[j])) {
      while (j < n && IsDigit(text[j])) exponent += char(text[j++].unicode());
      number += exponent;
    }
  }
  const double value = ::strtod_l(number.c_str(), nullptr, PointLocale());
  return value == 0 ? 0.0 : value;  // no "-0"
}

int32_t ValInt(const QString& text) { return ToInt32(Val(text)); }

QString Str(int32_t value) { return QString::number(value); }
QString Str(int64_t value) { return QString::number(static_cast<qlonglong>(value)); }
QString Str(long long value) { return QString::number(static_cast<qlonglong>(value)); }
QString Str(uint32_t value) { return QString::number(value); }
QString Str(unsigned long value) { return QString::number(static_cast<qulonglong>(value)); }
QString Str(unsigned long long value) { return QString::number(static_cast<qulonglong>(value)); }

namespace {

// The shortest decimal digits that read back to |value| (no leading or trailing zeros) and the
// decimal exponent: |value| = 0.<digits> x 10^exponent. value must be finite and not zero.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

Decimal ShortestDecimal(double value) {
  char buf[64];
  const auto result = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
  const std::string text(buf, result.ptr);  // "d.ddde+XX"
  const auto e = text.find('e');
  Decimal d;
  for (size_t k = 0; k < e; ++k)
    if (text[k] != '.') d.digits += text[k];
  d.exponent = std::atoi(text.c_str() + e + 1) + 1;
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

}  // namespace

QString Str(double value) {
  if (std::isnan(value)) return QStringLiteral("NaN");
  if (std::isinf(value)) return value > 0 ? QStringLiteral("Inf") : QStringLiteral("-Inf");
  if (value == 0) return QStringLiteral("0");
  if (value == std::trunc(value) && std::fabs(value) < 1e15)
    return QString::number(static_cast<qlonglong>(value));

  const Decimal d = ShortestDecimal(value);
  std::string out = value < 0 ? "-" : "";
  const int count = static_cast<int>(d.digits.size());
  if (d.exponent > 15 || d.exponent < -3) {
    // d.ddd e+XX
    out += d.digits[0];
    if (count > 1) out.append(1, '.').append(d.digits, 1);
    const int e = d.exponent - 1;
    char exp[16];
    std::snprintf(exp, sizeof exp, "e%c%02d", e < 0 ? '-' : '+', std::abs(e));
    out += exp;
  } else if (d.exponent <= 0) {
    out += "0." + std::string(-d.exponent, '0') + d.digits;
  } else if (d.exponent >= count) {
    out += d.digits + std::string(d.exponent - count, '0');
  } else {
    out += d.digits.substr(0, d.exponent) + "." + d.digits.substr(d.exponent);
  }
  return QString::fromStdString(out);
}

QString CStr(int32_t value) { return Str(value); }
QString CStr(int64_t value) { return Str(value); }
QString CStr(double value) { return Str(value); }

double Round(double value) { return std::round(value); }

// ---------------------------------------------------------------------------------------------
// Format

namespace {

// |value| as integer digits and exactly `decimals` fraction digits, rounded half away from zero on
// the value's shortest decimal text (so 1.005 at two decimals is 1.01, as it reads).
void FixedDigits(double value, int decimals, std::string& integer, std::string& fraction) {
  integer.clear();
  fraction.assign(decimals, '0');
  if (value == 0 || !std::isfinite(value)) return;
  const Decimal d = ShortestDecimal(value);
  // All digits up to `decimals` places after the point, plus the next one for rounding.
  const int keep = d.exponent + decimals;  // digits of d.digits that lie before the cut
  std::string all;                         // integer and fraction digits, without point
  if (keep < 0) return;                    // far below half of the last place
  for (int k = 0; k < keep; ++k) all += k < static_cast<int>(d.digits.size()) ? d.digits[k] : '0';
  const bool roundUp = keep < static_cast<int>(d.digits.size()) && d.digits[keep] >= '5';
  if (d.exponent < 0) all = std::string(std::min(-d.exponent, decimals), '0') + all;
  // all now holds max(exponent,0) integer digits followed by `decimals` fraction digits
  if (roundUp) {
    int k = static_cast<int>(all.size()) - 1;
    while (k >= 0 && all[k] == '9') all[k--] = '0';
    if (k >= 0) ++all[k];
    else all.insert(all.begin(), '1');
  }
  const int intCount = static_cast<int>(all.size()) - decimals;
  integer = all.substr(0, intCount);
  fraction = all.substr(intCount);
  while (!integer.empty() && integer[0] == '0') integer.erase(0, 1);
}

QString FormatSection(double magnitude, const QString& pattern, bool negative) {
  const int point = pattern.indexOf(u'.');
  const QString intPart = point < 0 ? pattern : pattern.left(point);
  const QString fracPart = point < 0 ? QString() : pattern.mid(point + 1);

  double value = magnitude;
  if (pattern.contains(u'%')) value *= 100;

  int decimals = 0;
  for (QChar c : fracPart)
    if (c == u'0' || c == u'#') ++decimals;
  std::string integer, fraction;
  FixedDigits(value, decimals, integer, fraction);

  // Fraction: placeholders left to right; trailing zeros at "#" places are dropped.
  QString fracOut;
  int written = decimals;
  {
    QString kinds;
    for (QChar c : fracPart)
      if (c == u'0' || c == u'#') kinds += c;
    while (written > 0 && kinds[written - 1] == u'#' && fraction[written - 1] == '0') --written;
    int digit = 0;
    for (QChar c : fracPart) {
      if (c == u'0' || c == u'#') {
        if (digit < written) fracOut += QChar(fraction[digit]);
        ++digit;
      } else if (c != u',') {
        fracOut += c;
      }
    }
  }

  // Integer part: placeholders right to left; the leftmost one takes every remaining digit.
  const bool grouping = intPart.contains(u',');
  int placeholders = 0, zeros = 0, firstPlaceholder = -1;
  for (int p = 0; p < intPart.size(); ++p) {
    if (intPart[p] == u'0' || intPart[p] == u'#') {
      ++placeholders;
      if (intPart[p] == u'0') ++zeros;
      if (firstPlaceholder < 0) firstPlaceholder = p;
    }
  }
  QString intOut;
  if (grouping) {
    // Digits padded to the "0" places, grouped by three, where the placeholders stand.
    QString digits = QString::fromStdString(integer);
    if (digits.size() < zeros) digits = QString(zeros - digits.size(), u'0') + digits;
    for (int p = digits.size() - 3; p > 0; p -= 3) digits.insert(p, u',');
    bool placed = false;
    for (QChar c : intPart) {
      if (c == u'0' || c == u'#' || c == u',') {
        if (!placed) intOut += digits;
        placed = true;
      } else {
        intOut += c;
      }
    }
  } else {
    int k = static_cast<int>(integer.size()) - 1;
    for (int p = intPart.size() - 1; p >= 0; --p) {
      const QChar c = intPart[p];
      if (c == u'0' || c == u'#') {
        if (p == firstPlaceholder && k >= 0) {
          intOut.prepend(QString::fromStdString(integer.substr(0, k + 1)));
          k = -1;
        } else if (k >= 0) {
          intOut.prepend(QChar(integer[k--]));
        } else if (c == u'0') {
          intOut.prepend(u'0');
        }
      } else {
        intOut.prepend(c);
      }
    }
    // A pattern without integer places still shows an integer part that is not zero.
    if (placeholders == 0) intOut += QString::fromStdString(integer);
  }

  QString out = intOut;
  if (written > 0) out += u'.' + fracOut;
  const bool nonZero = integer.find_first_not_of('0') != std::string::npos ||
                       fraction.find_first_not_of('0') != std::string::npos;
  if (negative && nonZero) out.prepend(u'-');
  return out;
}

}  // namespace

QString Format(double value, const QString& pattern) {
  if (pattern.isEmpty() || !std::isfinite(value)) return Str(value);
  // Sections: positive;negative;zero. A negative section writes the magnitude without a sign.
  const QStringList sections = pattern.split(u';');
  if (sections.size() >= 3 && value == 0) return FormatSection(0, sections[2], false);
  if (sections.size() >= 2 && value < 0) return FormatSection(-value, sections[1], false);
  return FormatSection(std::fabs(value), sections[0], value < 0);
}

// ---------------------------------------------------------------------------------------------
// Texts. Positions count code points, so a character outside the Basic Multilingual Plane is one
// character and is never cut in half.

namespace {

// Code unit offset of the code point at index `points` (0-based), or text.size() past the end.
int UnitOffset(const QString& text, int points) {
  int unit = 0;
  const int n = text.size();
  while (points > 0 && unit < n) {
    unit += (text[unit].isHighSurrogate() && unit + 1 < n && text[unit + 1].isLowSurrogate()) ? 2 : 1;
    --points;
  }
  return unit;
}

// Number of code points in the first `units` code units.
int PointCount(const QString& text, int units) {
  int points = 0;
  for (int unit = 0; unit < units; ++unit)
    if (!(text[unit].isLowSurrogate() && unit > 0 && text[unit - 1].isHighSurrogate())) ++points;
  return points;
}

int Find(int start1, const QString& text, const QString& find, Qt::CaseSensitivity cs) {
  if (start1 < 1) start1 = 1;
  if (start1 > Len(text) + (find.isEmpty() ? 1 : 0)) return 0;
  if (find.isEmpty()) return start1;
  const int at = text.indexOf(find, UnitOffset(text, start1 - 1), cs);
  return at < 0 ? 0 : PointCount(text, at) + 1;
}

QString ReplaceFirst(const QString& text, const QString& find, const QString& with, Qt::CaseSensitivity cs) {
  if (find.isEmpty()) return text;
  const int at = text.indexOf(find, 0, cs);
  if (at < 0) return text;
  QString out = text;
  out.replace(at, find.size(), with);
  return out;
}

QString ReplaceEvery(const QString& text, const QString& find, const QString& with, Qt::CaseSensitivity cs) {
  if (find.isEmpty()) return text;
  QString out = text;
  out.replace(find, with, cs);
  return out;
}

}  // namespace

int Len(const QString& text) { return PointCount(text, text.size()); }

QString Left(const QString& text, int n) {
  if (n <= 0) return QString();
  return text.left(UnitOffset(text, n));
}

QString Right(const QString& text, int n) {
  if (n <= 0) return QString();
  const int length = Len(text);
  if (n >= length) return text;
  return text.mid(UnitOffset(text, length - n));
}

QString Mid(const QString& text, int start1) {
  if (start1 < 1) start1 = 1;
  return text.mid(UnitOffset(text, start1 - 1));
}

QString Mid(const QString& text, int start1, int len) {
  if (len <= 0) return QString();
  if (start1 < 1) start1 = 1;
  const int from = UnitOffset(text, start1 - 1);
  const QString rest = text.mid(from);
  return rest.left(UnitOffset(rest, len));
}

int InStr(const QString& text, const QString& find) { return Find(1, text, find, Qt::CaseInsensitive); }
int InStr(int start1, const QString& text, const QString& find) {
  return Find(start1, text, find, Qt::CaseInsensitive);
}
int InStrB(const QString& text, const QString& find) { return Find(1, text, find, Qt::CaseSensitive); }

QString Replace(const QString& text, const QString& find, const QString& with) {
  return ReplaceFirst(text, find, with, Qt::CaseInsensitive);
}
QString ReplaceAll(const QString& text, const QString& find, const QString& with) {
  return ReplaceEvery(text, find, with, Qt::CaseInsensitive);
}
QString ReplaceB(const QString& text, const QString& find, const QString& with) {
  return ReplaceFirst(text, find, with, Qt::CaseSensitive);
}
QString ReplaceAllB(const QString& text, const QString& find, const QString& with) {
  return ReplaceEvery(text, find, with, Qt::CaseSensitive);
}

bool TextEquals(const QString& a, const QString& b) { return TextCompare(a, b) == 0; }
int TextCompare(const QString& a, const QString& b) {
  const int c = QString::compare(a, b, Qt::CaseInsensitive);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
int TextCompareB(const QString& a, const QString& b) {
  const int c = QString::compare(a, b, Qt::CaseSensitive);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

QString Trim(const QString& text) { return text.trimmed(); }
QString LTrim(const QString& text) {
  int i = 0;
  while (i < text.size() && text[i].isSpace()) ++i;
  return text.mid(i);
}
QString RTrim(const QString& text) {
  int n = text.size();
  while (n > 0 && text[n - 1].isSpace()) --n;
  return text.left(n);
}
QString Uppercase(const QString& text) { return text.toUpper(); }
QString Lowercase(const QString& text) { return text.toLower(); }

QString Chr(int codePoint) {
  if (codePoint < 0 || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return QString();
  const char32_t c = static_cast<char32_t>(codePoint);
  return QString::fromUcs4(&c, 1);
}

int Asc(const QString& text) {
  if (text.isEmpty()) return 0;
  if (text.size() > 1 && text[0].isHighSurrogate() && text[1].isLowSurrogate())
    return static_cast<int>(QChar::surrogateToUcs4(text[0], text[1]));
  return text[0].unicode();
}

QString EndOfLine() { return QStringLiteral("\n"); }
