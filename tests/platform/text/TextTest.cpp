/*
 * Holds the text helpers to exact results: reading and printing numbers, pattern formatting,
 * rounding, substrings and searches counted from one, replacing and comparing. The numeric tests
 * are mostly a local Case table walked by one loop, which streams the input or pattern after a
 * failed check, so a new case is one more row. The tests share no variables. The only one that
 * changes the locale does so in a child process and clears the environment variable it set.
 */
#include "platform/text/Text.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "tests/platform/QStringPrint.h"

#include <gtest/gtest.h>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// The conversion has to be total: a plain cast of a double outside the int32_t range, or of NaN,
// is undefined behaviour in C++. 2147483647.9 still truncates into range, while 2147483648.0 is
// the first whole value beyond it and must clamp. NaN has no nearer end to clamp to and gives 0.
TEST(ToInt32, TruncatesTowardZeroAndSaturates) {
  struct Case { double in; int32_t out; };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (const Case& c : {Case{0, 0}, Case{2.9, 2}, Case{-2.9, -2}, Case{0.5, 0}, Case{-0.5, 0},
                        Case{2147483647.0, INT32_MAX}, Case{2147483647.9, INT32_MAX},
                        Case{2147483648.0, INT32_MAX}, Case{1e20, INT32_MAX}, Case{inf, INT32_MAX},
                        Case{-2147483648.0, INT32_MIN}, Case{-2147483649.5, INT32_MIN},
                        Case{-1e300, INT32_MIN}, Case{-inf, INT32_MIN}, Case{nan, 0}})
    EXPECT_EQ(ToInt32(c.in), c.out) << c.in;
}

// Val takes the longest numeric start after leading blanks and ignores the rest. An exponent
// counts only with digits, so "2e+" is 2, and a blank after the sign ends the number, so "- 3" is
// 0. Unlike strtod, it must not accept "nan", "inf" or "0x10"; other bases come through &h, &o and
// &b, as in "&b101" = 5.
TEST(Val, ReadsTheLeadingNumberOnly) {
  struct Case { const char* in; double out; };
  for (const Case& c : {Case{"", 0}, Case{"abc", 0}, Case{"12abc", 12}, Case{"  42", 42},
                        Case{"\t7", 7}, Case{"-3.5x", -3.5}, Case{"+8", 8}, Case{".5", 0.5},
                        Case{"5.", 5}, Case{"1e3", 1000}, Case{"1E-2", 0.01}, Case{"2e", 2},
                        Case{"2e+", 2}, Case{"1.5.5", 1.5}, Case{"- 3", 0}, Case{"-", 0},
                        Case{".", 0}, Case{"007", 7}, Case{"12 34", 12}, Case{"1,5", 1},
                        Case{"&hFF", 255}, Case{"&h1g", 1}, Case{"&Hff", 255}, Case{"&b101", 5},
                        Case{"&o17", 15}, Case{"&", 0}, Case{"&x1", 0}, Case{"nan", 0},
                        Case{"inf", 0}, Case{"0x10", 0}, Case{"-0", 0}, Case{"3 apples", 3}})
    EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(c.in)), c.out) << c.in;
  // The table cannot show this: 0.0 and -0.0 compare equal, so the sign bit is checked by itself.
  EXPECT_FALSE(std::signbit(Val("-0")));
}

// The application takes its locale from the environment; a stored "12.5" is still 12.5 on a
// desktop whose numbers have a decimal comma. The locale is made for the test (localedef, from
// Debian's locales package) and set in a child, since it is the whole process's.
TEST(Val, ReadsAPointInEveryLocale) {
  testsupport::TempDir locales;
  // The locale's folder carries the same name that the child passes to setlocale, because LOCPATH
  // names the folder in which that name is looked up.
  const std::string make = "localedef -i de_DE -f UTF-8 '" + locales.file("de_DE.UTF-8") + "' 2>/dev/null";
  // Stops here when localedef fails or is not installed, before LOCPATH is set, so the variable is
  // not left behind for later tests.
  ASSERT_EQ(std::system(make.c_str()), 0) << "localedef could not make de_DE.UTF-8";
  ::setenv("LOCPATH", locales.path().c_str(), 1);
  // The lambda's result comes back as a number: 0 for success, 1 for a wrong conversion, 2 when
  // the locale was not in force.
  const int code = testsupport::InChild([] {
    // Checking the decimal point keeps the test from passing for nothing: under a locale that
    // writes a point, the conversions below would prove nothing about commas.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") || *std::localeconv()->decimal_point != ',') return 2;
    // "1,5" must stay 1 even where the comma is the decimal sign, and Str must write a point,
    // since its output is meant to be read back by Val.
    return Val("12.5") == 12.5 && Val("1,5") == 1 && Val("-3.25e1") == -32.5 && Str(12.5) == "12.5" ? 0 : 1;
  });
  ::unsetenv("LOCPATH");
  EXPECT_EQ(code, 0) << (code == 2 ? "the decimal-comma locale could not be set" : "a number was read by the locale");
}

// Covers text whose value does not fit an int32_t. Both limits are tried as the exact value, and
// the upper one also one step beyond, so a clamp that is off by one shows.
TEST(ValInt, SaturatesInsteadOfOverflowing) {
  EXPECT_EQ(ValInt("12345678901234567890"), INT32_MAX);
  EXPECT_EQ(ValInt("-12345678901234567890"), INT32_MIN);
  // 1e999 is beyond even a double, whose largest value is about 1.8e308, and must still end at the
  // upper limit.
  EXPECT_EQ(ValInt("1e999"), INT32_MAX);
  EXPECT_EQ(ValInt("2147483647"), INT32_MAX);
  EXPECT_EQ(ValInt("2147483648"), INT32_MAX);
  EXPECT_EQ(ValInt("-2147483648"), INT32_MIN);
  EXPECT_EQ(ValInt("99.99"), 99);
  EXPECT_EQ(ValInt("-99.99"), -99);
  EXPECT_EQ(ValInt(""), 0);
}

// The casts pick the argument type on purpose. The size_t value is the largest of 64 bits and
// would print as -1 if it passed through a signed type; 1 << 40 would be lost in 32 bits.
TEST(Str, IntegersAndDoubles) {
  EXPECT_EQ(Str(int32_t(0)), "0");
  EXPECT_EQ(Str(int32_t(-17)), "-17");
  EXPECT_EQ(Str(int32_t(INT32_MIN)), "-2147483648");
  EXPECT_EQ(Str(int64_t(1) << 40), "1099511627776");
  EXPECT_EQ(Str(qint64(-5)), "-5");
  EXPECT_EQ(Str(size_t(18446744073709551615ull)), "18446744073709551615");
  EXPECT_EQ(Str(7u), "7");
  EXPECT_EQ(Str(short(3)), "3");
  struct Case { double in; const char* out; };
  // Doubles print with no more digits than needed, and negative zero loses its sign. The table
  // fixes where the notation changes: 1e14 is written out but 1e15 is not, and 0.0001 is written
  // out but 0.00001 becomes "1e-05", with at least two exponent digits.
  for (const Case& c : {Case{3, "3"}, Case{-3, "-3"}, Case{0, "0"}, Case{-0.0, "0"}, Case{0.5, "0.5"},
                        Case{123.456, "123.456"}, Case{1023.5, "1023.5"}, Case{1.024, "1.024"},
                        Case{123.456789, "123.456789"}, Case{0.1, "0.1"}, Case{1.0 / 3, "0.3333333333333333"},
                        Case{72.5, "72.5"}, Case{100000, "100000"}, Case{1e14, "100000000000000"},
                        Case{1.5e20, "1.5e+20"}, Case{1e15, "1e+15"}, Case{0.0001, "0.0001"},
                        Case{0.00001, "1e-05"}, Case{-2.5e-7, "-2.5e-07"}, Case{2.5, "2.5"}})
    EXPECT_EQ(Str(c.in), c.out) << c.out;
  EXPECT_EQ(Str(std::numeric_limits<double>::quiet_NaN()), "NaN");
  EXPECT_EQ(CStr(0.25), "0.25");
  EXPECT_EQ(CStr(int32_t(9)), "9");
}

// Compares with EXPECT_EQ, not a tolerance: the printed digits must identify the very same double.
// 5e-324 is the smallest positive double, and 1e22 makes Val read the exponent form that Str
// writes for large values.
TEST(Str, RoundTripsThroughVal) {
  for (double v : {0.1, 2.0 / 3, 1e-300, 123456.789e10, -9.87654321e-5, 4.35, 1e22, 5e-324})
    EXPECT_EQ(Val(Str(v)), v) << Str(v).toStdString();
}

// Zeros set a least width, not a limit: 123 under "00" stays "123". The sign is not counted in the
// width, so -5 gives "-05". Rounding comes before padding, so 99.5 grows to "100", and -0.4 rounds
// to "0" without a minus. A "#" writes nothing for zero.
TEST(Format, ZeroPatternsPadWithLeadingZeros) {
  struct Case { double value; const char* pattern; const char* out; };
  for (const Case& c : {Case{7, "00", "07"}, Case{7, "000", "007"}, Case{123, "00", "123"},
                        Case{0, "0", "0"}, Case{0, "00", "00"}, Case{12345, "00000", "12345"},
                        Case{-5, "00", "-05"}, Case{7.5, "00", "08"}, Case{7.4, "00", "07"},
                        Case{-7.5, "00", "-08"}, Case{-0.4, "0", "0"}, Case{2147483647, "0", "2147483647"},
                        Case{1e20, "0", "100000000000000000000"}, Case{99.5, "00", "100"},
                        Case{3, "x0y", "x3y"}, Case{42, "#", "42"}, Case{0, "#", ""}})
    EXPECT_EQ(Format(c.value, c.pattern), c.out) << c.value << " " << c.pattern;
}

// 1.005 is stored as a double slightly below that value, so rounding the stored value would give
// "1.00"; the expected "1.01" needs rounding on the decimal digits. Sections split by semicolons
// serve positive, negative and zero values, and the negative section replaces the minus sign: -3
// under "0;(0)" is "(3)". "#.##" drops the point when no decimals follow.
TEST(Format, DecimalsGroupingAndSections) {
  struct Case { double value; const char* pattern; const char* out; };
  for (const Case& c : {Case{1234.5, "#,##0.00", "1,234.50"}, Case{1234567, "#,##0", "1,234,567"},
                        Case{12, "#,##0", "12"}, Case{0, "#,##0", "0"}, Case{-1234.5, "#,##0.0", "-1,234.5"},
                        Case{2.5, "0", "3"}, Case{0.125, "0.00", "0.13"}, Case{1.005, "0.00", "1.01"},
                        Case{0.5, "#.##", ".5"}, Case{5, "#.##", "5"}, Case{5, "0.0#", "5.0"},
                        Case{3.14159, "0.000", "3.142"}, Case{9.999, "0.00", "10.00"},
                        Case{0.004, "0.00", "0.00"}, Case{-0.004, "0.00", "0.00"}, Case{0.5, "0%", "50%"},
                        Case{-3, "0;(0)", "(3)"}, Case{0, "0;(0);zero", "zero"}, Case{4, "0;(0);zero", "4"},
                        Case{1e-10, "0.00", "0.00"}, Case{0.0051, "0.00", "0.01"}})
    EXPECT_EQ(Format(c.value, c.pattern), c.out) << c.value << " " << c.pattern;
}

// Without a pattern nothing is rounded: 2.5 stays "2.5", where the pattern "0" would make it "3".
TEST(Format, EmptyPatternWritesTheNumberAsStrDoes) {
  EXPECT_EQ(Format(7, ""), "7");
  EXPECT_EQ(Format(2.5, ""), "2.5");
  EXPECT_EQ(Format(-12, ""), "-12");
}

// 0.49999999999999994 is the largest double below 0.5. Adding 0.5 and taking the floor would give
// 1, because the sum itself rounds up to 1.0.
TEST(Round, HalvesGoAwayFromZero) {
  struct Case { double in, out; };
  for (const Case& c : {Case{2.5, 3}, Case{-2.5, -3}, Case{0.5, 1}, Case{-0.5, -1}, Case{1.49, 1},
                        Case{1.5, 2}, Case{-1.5, -2}, Case{0.49999999999999994, 0}, Case{3, 3}, Case{1e300, 1e300}})
    EXPECT_EQ(Round(c.in), c.out) << c.in;
}

// Counts and positions outside the string are clipped instead of failing. Start 0 is taken as 1,
// the last character of "Hello" is at 5, and a start of 6 or more gives an empty string.
TEST(Substrings, LeftRightMidEdges) {
  const QString s = "Hello";
  EXPECT_EQ(Len(s), 5);
  EXPECT_EQ(Len(""), 0);
  EXPECT_EQ(Left(s, 0), "");
  EXPECT_EQ(Left(s, -1), "");
  EXPECT_EQ(Left(s, 2), "He");
  EXPECT_EQ(Left(s, 99), "Hello");
  EXPECT_EQ(Right(s, 0), "");
  EXPECT_EQ(Right(s, 3), "llo");
  EXPECT_EQ(Right(s, 99), "Hello");
  EXPECT_EQ(Mid(s, 2), "ello");
  EXPECT_EQ(Mid(s, 0), "Hello");
  EXPECT_EQ(Mid(s, 5), "o");
  EXPECT_EQ(Mid(s, 6), "");
  EXPECT_EQ(Mid(s, 99), "");
  EXPECT_EQ(Mid(s, 2, 2), "el");
  EXPECT_EQ(Mid(s, 4, 99), "lo");
  EXPECT_EQ(Mid(s, 2, 0), "");
  EXPECT_EQ(Mid(s, 2, -1), "");
  EXPECT_EQ(Mid(s, 9, 2), "");
}

TEST(Substrings, CountCharactersNotCodeUnits) {
  // "a😀b": the emoji is one character of two UTF-16 code units and is never cut in half.
  const QString s = QString::fromUtf8("a\xF0\x9F\x98\x80" "b");
  // QString::size() would be 4 here.
  EXPECT_EQ(Len(s), 3);
  EXPECT_EQ(Left(s, 2), QString::fromUtf8("a\xF0\x9F\x98\x80"));
  // The literal is split before "b" because b is a hex digit and would otherwise be read as part
  // of the \x80 escape.
  EXPECT_EQ(Right(s, 2), QString::fromUtf8("\xF0\x9F\x98\x80" "b"));
  EXPECT_EQ(Mid(s, 2, 1), QString::fromUtf8("\xF0\x9F\x98\x80"));
  EXPECT_EQ(Mid(s, 3), "b");
  EXPECT_EQ(InStr(s, "b"), 3);
  EXPECT_EQ(Asc(Mid(s, 2, 1)), 0x1F600);
  EXPECT_EQ(Chr(0x1F600), Mid(s, 2, 1));
}

// 0 means not found, which is why positions start at one. Empty search text is found at 1, and a
// start of 0 searches from the beginning.
TEST(InStr, PositionsFromOneIgnoringCase) {
  EXPECT_EQ(InStr("1.024", "."), 2);
  EXPECT_EQ(InStr("1024", "."), 0);
  EXPECT_EQ(InStr("Hello", "LL"), 3);
  EXPECT_EQ(InStrB("Hello", "LL"), 0);
  EXPECT_EQ(InStrB("Hello", "ll"), 3);
  EXPECT_EQ(InStr("", "a"), 0);
  EXPECT_EQ(InStr("abc", ""), 1);
  // The result counts from the beginning of the text, not from the start position: searching from
  // 3 finds the "a" at 4.
  EXPECT_EQ(InStr(3, "abcabc", "a"), 4);
  EXPECT_EQ(InStr(4, "abcabc", "A"), 4);
  EXPECT_EQ(InStr(5, "abcabc", "a"), 0);
  EXPECT_EQ(InStr(0, "abc", "c"), 3);
  EXPECT_EQ(InStr(99, "abc", "c"), 0);
  EXPECT_EQ(InStr("abc", "abcd"), 0);
}

// Replace changes the first match only and ReplaceAll changes each one; the B forms match case
// exactly, so "aXbxc" keeps its X in ReplaceAllB.
TEST(Replace, CaseInsensitiveAndExactVariants) {
  EXPECT_EQ(Replace("aXbxc", "x", "-"), "a-bxc");
  EXPECT_EQ(ReplaceAll("aXbxc", "x", "-"), "a-b-c");
  EXPECT_EQ(ReplaceAllB("aXbxc", "x", "-"), "aXb-c");
  EXPECT_EQ(ReplaceB("xXx", "X", "y"), "xyx");
  // Empty search text leaves the string as it is, although InStr reports it as found at 1.
  EXPECT_EQ(ReplaceAll("abc", "", "z"), "abc");
  EXPECT_EQ(ReplaceAllB("abc", "", "z"), "abc");
  // Replaced text is not searched again; otherwise replacing "a" by "aa" would never end.
  EXPECT_EQ(ReplaceAll("aaa", "a", "aa"), "aaaaaa");
  EXPECT_EQ(ReplaceAllB("2024/01:02", "/", "-"), "2024-01:02");
  EXPECT_EQ(Replace("no match", "zz", "y"), "no match");
}

TEST(Compare, TextEqualsIgnoresCase) {
  EXPECT_TRUE(TextEquals("Default Set", "default set"));
  EXPECT_TRUE(TextEquals("", ""));
  EXPECT_FALSE(TextEquals("a", "b"));
  EXPECT_FALSE(TextEquals("a", "a "));
  EXPECT_TRUE(TextEquals(QString::fromUtf8("\xC3\x84pfel"), QString::fromUtf8("\xC3\xA4PFEL")));
  // By plain character codes "Banana" would come first, since B is 66 and a is 97; ignoring case
  // puts "apple" before it.
  EXPECT_EQ(TextCompare("apple", "Banana"), -1);
  EXPECT_EQ(TextCompare("B", "a"), 1);
  EXPECT_EQ(TextCompare("ABC", "abc"), 0);
  EXPECT_NE(TextCompareB("ABC", "abc"), 0);
}

TEST(MiscText, TrimCaseChrAndLineEnd) {
  EXPECT_EQ(Trim("  a b \t\n"), "a b");
  EXPECT_EQ(LTrim("  a "), "a ");
  EXPECT_EQ(RTrim("  a "), "  a");
  EXPECT_EQ(Uppercase("abc"), "ABC");
  EXPECT_EQ(Lowercase("ABC"), "abc");
  EXPECT_EQ(Chr(65), "A");
  EXPECT_EQ(Chr(30).size(), 1);
  EXPECT_EQ(Chr(30)[0].unicode(), 30);
  // Numbers that are no character, such as negatives and lone surrogates, give an empty string.
  EXPECT_EQ(Chr(-1), "");
  EXPECT_EQ(Chr(0xD800), "");
  EXPECT_EQ(Asc(""), 0);
  EXPECT_EQ(Asc("A"), 65);
  EXPECT_EQ(EndOfLine(), "\n");
}

}  // namespace
