/*
 * Checks Date's calendar arithmetic and its conversions to and from Qt's and the system's clocks.
 * The first tests build dates from fields, in and out of range, and read them back through
 * ExpectFields. The next ones change a date step by step, where each setter starts from the date
 * the previous one left. The rest compare moments and convert them, relying on the process's local
 * time zone, which the last test replaces for its own duration.
 */
#include "platform/text/Date.h"
#include "tests/platform/QStringPrint.h"

#include <gtest/gtest.h>
#include <ctime>

namespace {

void ExpectFields(const Date& d, int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  EXPECT_EQ(d.Year(), year);
  EXPECT_EQ(d.Month(), month);
  EXPECT_EQ(d.Day(), day);
  EXPECT_EQ(d.Hour(), hour);
  EXPECT_EQ(d.Minute(), minute);
  EXPECT_EQ(d.Second(), second);
}

TEST(Date, FieldsRoundTrip) {
  const Date d(2024, 2, 29, 13, 45, 59);
  ExpectFields(d, 2024, 2, 29, 13, 45, 59);
  EXPECT_EQ(d.SQLDateTime(), "2024-02-29 13:45:59");
  // Days of the week count from Sunday as 1, so Thursday is 5.
  EXPECT_EQ(d.DayOfWeek(), 5);  // a Thursday
  ExpectFields(Date(1904, 1, 1), 1904, 1, 1);
  // The count of seconds starts at midnight on 1 January 1904; a day and a second later it is
  // 86400 + 1.
  EXPECT_EQ(Date(1904, 1, 1).TotalSeconds(), 0);
  EXPECT_EQ(Date(1904, 1, 2, 0, 0, 1).TotalSeconds(), 86401);
  ExpectFields(Date(1850, 6, 15, 1, 2, 3), 1850, 6, 15, 1, 2, 3);
}

TEST(Date, DaysThatDoNotExistRollOver) {
  struct Case { int y, m, d; int ey, em, ed; };
  // The month is carried into the year first, then the day counts on from that month: month -11 of
  // 2023 is January 2022, and day 0 is the last day of the month before.
  for (const Case& c : {Case{2023, 2, 30, 2023, 3, 2}, Case{2024, 2, 30, 2024, 3, 1},
                        Case{2023, 4, 31, 2023, 5, 1}, Case{2023, 13, 1, 2024, 1, 1},
                        Case{2023, 0, 15, 2022, 12, 15}, Case{2023, 3, 0, 2023, 2, 28},
                        Case{2024, 3, 0, 2024, 2, 29}, Case{2023, 1, -1, 2022, 12, 30},
                        Case{2023, 25, 1, 2025, 1, 1}, Case{2023, -11, 1, 2022, 1, 1},
                        Case{2023, 12, 32, 2024, 1, 1}, Case{2000, 2, 29, 2000, 2, 29},
                        Case{1900, 2, 29, 1900, 3, 1}})
    ExpectFields(Date(c.y, c.m, c.d), c.ey, c.em, c.ed);
}

TEST(Date, SettingOneFieldKeepsTheOthersAndRollsOver) {
  Date d(2023, 1, 31, 10, 20, 30);
  d.SetMonth(2);  // February 31 -> March 3
  ExpectFields(d, 2023, 3, 3, 10, 20, 30);

  Date leap(2024, 2, 29, 8, 0, 0);
  leap.SetYear(2023);  // no February 29 in 2023
  ExpectFields(leap, 2023, 3, 1, 8, 0, 0);

  // Year, month and day set in this order from pieces that may be 0 (no number in the text).
  Date limit(2024, 5, 17, 9, 30, 0);
  // Each setter rolls over at once, so the order matters: 2020-05-17, then month 0 gives
  // 2019-12-17, then day 0 gives 2019-11-30.
  limit.SetYear(2020);
  limit.SetMonth(0);
  limit.SetDay(0);
  ExpectFields(limit, 2019, 11, 30, 9, 30, 0);

  Date t(2023, 12, 31, 23, 59, 59);
  t.SetSecond(60);
  ExpectFields(t, 2024, 1, 1, 0, 0, 0);
  t.SetHour(-1);
  ExpectFields(t, 2023, 12, 31, 23, 0, 0);
  t.SetMinute(61);
  ExpectFields(t, 2024, 1, 1, 0, 1, 0);
}

TEST(Date, ExtremeFieldValuesStayDefined) {
  Date d(2023, 1, 1);
  d.SetYear(INT32_MAX);
  d.SetMonth(INT32_MAX);
  d.SetDay(INT32_MIN);
  // No particular date is expected after such values, only a month in range and a date that can
  // still be set.
  EXPECT_GE(d.Month(), 1);
  EXPECT_LE(d.Month(), 12);
  d.SetYear(0);
  EXPECT_EQ(d.Year(), 0);
}

TEST(Date, CompareOrdersMoments) {
  const Date a(2023, 5, 1, 12, 0, 0);
  const Date b(2023, 5, 1, 12, 0, 1);
  EXPECT_LT(Date::Compare(a, b), 0);
  EXPECT_GT(Date::Compare(b, a), 0);
  EXPECT_EQ(Date::Compare(a, Date(2023, 4, 31, 12, 0, 0)), 0);  // April 31 is May 1
  EXPECT_TRUE(a < b);
  EXPECT_TRUE(a == Date(2023, 5, 1, 12));
  EXPECT_TRUE(b >= a);
  EXPECT_TRUE(a != b);

  // A copy whose day fields are set keeps the time of day, so comparing orders calendar days.
  Date fileDate(2023, 5, 1, 15, 30, 0);
  Date limit = fileDate;
  limit.SetYear(2023);
  limit.SetMonth(5);
  limit.SetDay(1);
  EXPECT_EQ(Date::Compare(fileDate, limit), 0);
  limit.SetDay(2);
  EXPECT_LT(Date::Compare(fileDate, limit), 0);
  EXPECT_EQ(fileDate.Day(), 1);  // the copy is independent
}

TEST(Date, TotalSecondsAndQDateTime) {
  Date d(2023, 7, 4, 10, 11, 12);
  const double seconds = d.TotalSeconds();
  Date e(2000, 1, 1);
  // The quarter second doesn't show in the fields, yet must make e later than d.
  e.SetTotalSeconds(seconds + 0.25);
  ExpectFields(e, 2023, 7, 4, 10, 11, 12);
  EXPECT_GT(Date::Compare(e, d), 0);  // fractions count

  const QDateTime q = d.ToQDateTime();
  EXPECT_EQ(q.date(), QDate(2023, 7, 4));
  EXPECT_EQ(q.time(), QTime(10, 11, 12));
  EXPECT_EQ(q.timeSpec(), Qt::LocalTime);
  EXPECT_EQ(Date::FromQDateTime(q), d);
  // The same moment in UTC has other clock fields, so it must be converted to local time, not
  // copied field by field.
  const Date fromUtc = Date::FromQDateTime(q.toUTC());
  EXPECT_EQ(fromUtc, d);
  EXPECT_EQ(Date::FromQDateTime(QDateTime(QDate(2023, 7, 4), QTime(1, 2, 3, 500))).ToQDateTime().time().msec(), 500);
}

TEST(Date, DefaultIsNow) {
  const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
  const Date now;
  const QDateTime after = QDateTime::currentDateTime().addSecs(1);
  EXPECT_LE(before, now.ToQDateTime());
  EXPECT_GE(after, now.ToQDateTime());
  EXPECT_FALSE(now.ShortDate().isEmpty());
  EXPECT_FALSE(now.LongDate().isEmpty());
}

// A file's dates come from the system's clock by the C library's local time: the same moment Qt's
// conversion gives, across a change to and from summer time and before 1970.
TEST(Date, FromUnixTimeIsQtsLocalTime) {
  // A null value means TZ was unset, which the end of the test restores differently from an empty
  // one.
  const QByteArray zone = qgetenv("TZ");
  qputenv("TZ", "Europe/Berlin");
  tzset();
  // In Berlin 1711846799 is 01:59:59 and the next second 03:00:00; at 1729990800 the clock goes
  // back from 03:00 to 02:00.
  const int64_t instants[] = {0, 1711846799, 1711846800, 1711846801, 1729990799, 1729990800, 1729994400,
                              -86400 * 365 * 20 - 1, 4102444800};
  for (const int64_t seconds : instants) {
    for (const int64_t nanoseconds : {int64_t(0), int64_t(999'999'999)}) {
      SCOPED_TRACE(seconds);
      // Dividing cuts 999'999'999 ns to 999 ms, so the nanoseconds must not round up into the next
      // second.
      const Date expected =
          Date::FromQDateTime(QDateTime::fromMSecsSinceEpoch(seconds * 1000 + nanoseconds / 1000000));
      EXPECT_EQ(Date::FromUnixTime(seconds, nanoseconds), expected) << expected.SQLDateTime().toStdString();
    }
  }
  if (zone.isNull()) qunsetenv("TZ"); else qputenv("TZ", zone);
  tzset();
}

}  // namespace
