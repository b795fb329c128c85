#pragma once
// Text and number functions the program's code is written against. Positions count characters
// from 1; searches and comparisons ignore case unless the name ends in "B" (exact, code unit by
// code unit).
#include <QString>
#include <cstdint>

// The one double-to-Int32 conversion: the fraction is dropped toward zero (like a C cast), values
// beyond the Int32 range saturate at INT32_MIN / INT32_MAX, and NaN gives 0. Never undefined.
int32_t ToInt32(double value);

// The number a text begins with: leading blanks (spaces, tabs) are skipped, then an optional sign,
// digits with an optional "." fraction and an optional exponent ("1e3"); the rest is ignored.
// "&h" / "&H" introduces a hexadecimal number ("&hFF" = 255). No number at all gives 0.
double Val(const QString& text);
// ToInt32(Val(text)): every conversion of a text to a 32-bit integer goes through here.
int32_t ValInt(const QString& text);

// Decimal text with "." as the point. A whole double prints without a point ("3"); any other
// double prints the shortest text that reads back to the same value ("0.5", "123.456");
// very large or small magnitudes use an exponent ("1.5e+20"). NaN is "NaN", infinities "Inf"/"-Inf".
QString Str(int32_t value);
QString Str(int64_t value);
QString Str(double value);
// The other integer types (qint64 is long long, size_t unsigned long), so no call is ambiguous.
QString Str(long long value);
QString Str(uint32_t value);
QString Str(unsigned long value);
QString Str(unsigned long long value);
QString CStr(int32_t value);
QString CStr(int64_t value);
QString CStr(double value);

// A number written by a digit pattern: "0" a digit always written, "#" a digit written only when
// significant, "." the decimal point, "," thousands grouping (anywhere among the integer digits),
// any other character literal. Rounded half away from zero at the pattern's decimals. A negative
// value gets a leading "-" (unless it rounds to zero). An empty pattern gives Str(value).
// Examples: Format(7, "00") = "07", Format(123, "00") = "123", Format(1234.5, "#,##0.00") = "1,234.50".
QString Format(double value, const QString& pattern);

// Rounds to a whole number; halves go away from zero (2.5 -> 3, -2.5 -> -3).
double Round(double value);

int Len(const QString& text);
// n <= 0 gives ""; n beyond the length gives the whole text.
QString Left(const QString& text, int n);
QString Right(const QString& text, int n);
// From character start1 (1-based) to the end, or at most len characters. start1 < 1 counts as 1;
// a start beyond the end or len <= 0 gives "".
QString Mid(const QString& text, int start1);
QString Mid(const QString& text, int start1, int len);
// Position (1-based) of the first occurrence of find, ignoring case; 0 when not found. An empty
// find gives start1 (or 1). start1 < 1 counts as 1; a start beyond the end gives 0.
int InStr(const QString& text, const QString& find);
int InStr(int start1, const QString& text, const QString& find);
int InStrB(const QString& text, const QString& find);  // exact (case-sensitive)

// Copies with the first / every occurrence of find replaced; find matched ignoring case.
// An empty find changes nothing.
QString Replace(const QString& text, const QString& find, const QString& with);
QString ReplaceAll(const QString& text, const QString& find, const QString& with);
// Exact (case-sensitive) variants.
QString ReplaceB(const QString& text, const QString& find, const QString& with);
QString ReplaceAllB(const QString& text, const QString& find, const QString& with);

// The text "=" of the framework: equal ignoring case.
bool TextEquals(const QString& a, const QString& b);
// Ordering ignoring case: < 0, 0, > 0.
int TextCompare(const QString& a, const QString& b);
// Exact comparison, code unit by code unit: < 0, 0, > 0.
int TextCompareB(const QString& a, const QString& b);

// Without leading and trailing white space.
QString Trim(const QString& text);
QString LTrim(const QString& text);
QString RTrim(const QString& text);
QString Uppercase(const QString& text);
QString Lowercase(const QString& text);

// The character of a Unicode code point (Chr(13), Chr(30) the up arrow key, ...). Invalid code
// points give "".
QString Chr(int codePoint);
// Code point of the first character; 0 for an empty text.
int Asc(const QString& text);
// The line end the program joins message lines with.
QString EndOfLine();
