/*
 * Keeps a moment as one double: the seconds from 1904-01-01 00:00 on the local clock, with no time
 * zone stored. Split breaks that number into calendar fields and Join builds it again, so a setter
 * splits, changes one field and joins. Both go through day counts from 1970, which kEpochDays
 * shifts to the 1904 origin. Conversions from and to system time pass through local time.
 */
#include "platform/text/Date.h"

#include <QLocale>
#include <cmath>
#include <ctime>
#include <limits>

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Rounds down where C++ division rounds toward zero: -1 second gives day -1, not day 0, which
// leaves 86399 as the second of that day.
constexpr int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Days since 1970-01-01 of a proleptic Gregorian date (year 0 = 1 BC), month 1..12.
constexpr int64_t DaysFromCivil(int64_t y, int m, int d) {
  // Years are counted from March here, so that a leap day comes last and shifts no later month;
  // January and February belong to the year before.
  y -= m <= 2;
  const int64_t era = FloorDiv(y, 400);
  const int64_t yoe = y - era * 400;
  // Day of the March-based year, from 0: 1 March gives 0, 1 January (1530 + 2) / 5 = 306.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
  // For 1970-01-01 itself: 4 * 146097 + 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil; the two must change together, or Split and Join no longer agree.
void CivilFromDays(int64_t z, int64_t& y, int& m, int& d) {
  z += 719468;
  const int64_t era = FloorDiv(z, 146097);
  const int64_t doe = z - era * 146097;
  // Takes out the leap days before dividing by 365. The last term matters on an era's last day:
  // (146096 - 100 + 4 - 1) / 365 is 399, where without it the result would be 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months from March as 0: day 306 gives 10, which is January, and the year then goes up by one.
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = yoe + era * 400 + (m <= 2);
}

// Known at compile time, so that dates made while the program starts up may use it.
constexpr int64_t kEpochDays = DaysFromCivil(1904, 1, 1);  // the origin of TotalSeconds

int Saturate(int64_t v) {
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

// Qt's calendar has no year 0: 1 BC is year -1 there.
int ToQtYear(int64_t astronomical) { return Saturate(astronomical <= 0 ? astronomical - 1 : astronomical); }
// Undoes ToQtYear: Qt's -1 becomes 0, and -2 becomes -1.
int64_t FromQtYear(int qtYear) { return qtYear < 0 ? int64_t(qtYear) + 1 : qtYear; }

}  // namespace

Date::Date() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  *this = FromUnixTime(now.tv_sec, now.tv_nsec);
}

Date Date::FromUnixTime(int64_t seconds, int64_t nanoseconds) {
  // The C library's local time, not Qt's: Qt looks at the system's time zone anew for every
  // conversion (0.7 to 4 microseconds a date, against 0.1 here), while localtime_r reads it once.
  const time_t whole = static_cast<time_t>(seconds);
  tm local{};
  // Made with explicit fields, since Date() itself calls this function and would recurse without
  // end. It is also the result when localtime_r fails.
  Date result(0, 1, 1);
  if (localtime_r(&whole, &local) == nullptr) return result;
  // A tm counts years from 1900 and months from 0. Nanoseconds are cut to whole milliseconds:
  // 1999999 becomes 0.001.
  result.Join(Fields{int64_t(local.tm_year) + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                     local.tm_sec, (nanoseconds / 1000000) / 1000.0});
  return result;
}

Date::Date(int year, int month, int day, int hour, int minute, int second) {
  Join(Fields{year, month, day, hour, minute, second, 0.0});
}

Date::Fields Date::Split() const {
  // Rounding down keeps the fraction from 0 up to 1 before 1904 too: -0.25 splits into second -1
  // and 0.75, so 1903-12-31 23:59:59.75.
  const double whole = std::floor(totalSeconds_);
  const int64_t secs = static_cast<int64_t>(whole);
  Fields f{};
  f.fraction = totalSeconds_ - whole;
  const int64_t days = FloorDiv(secs, kSecondsPerDay);
  const int64_t secondOfDay = secs - days * kSecondsPerDay;
  CivilFromDays(days + kEpochDays, f.year, f.month, f.day);
  f.hour = static_cast<int>(secondOfDay / 3600);
  f.minute = static_cast<int>(secondOfDay / 60 % 60);
  f.second = static_cast<int>(secondOfDay % 60);
  return f;
}

void Date::Join(const Fields& f) {
  // Months beyond 1..12 move the year; days beyond the month, and the time fields, move on from
  // the first of the month, so every combination names one moment.
  const int64_t months = f.year * 12 + (int64_t(f.month) - 1);
  // Month 14 of 2023 is 2023 * 12 + 13 = 24289 months, so February 2024; month 0 of 2024 is
  // December 2023.
  const int64_t year = FloorDiv(months, 12);
  const int month = static_cast<int>(months - year * 12) + 1;
  const int64_t days = DaysFromCivil(year, month, 1) - kEpochDays + (int64_t(f.day) - 1);
  // Summed as doubles, so that large hour or minute values cannot overflow an int.
  totalSeconds_ = double(days) * kSecondsPerDay + double(f.hour) * 3600 + double(f.minute) * 60 +
                  double(f.second) + f.fraction;
}

int Date::Year() const { return Saturate(Split().year); }
int Date::Month() const { return Split().month; }
int Date::Day() const { return Split().day; }
int Date::Hour() const { return Split().hour; }
int Date::Minute() const { return Split().minute; }
int Date::Second() const { return Split().second; }

int Date::DayOfWeek() const {
  const int64_t days = FloorDiv(static_cast<int64_t>(std::floor(totalSeconds_)), kSecondsPerDay) + kEpochDays;
  // 1970-01-01 was a Thursday (5 when Sunday is 1).
  return static_cast<int>(((days + 4) % 7 + 7) % 7) + 1;
}

void Date::SetYear(int year) { Fields f = Split(); f.year = year; Join(f); }
// A day the new month lacks runs over: 31 January 2023 set to month 2 becomes 3 March. The order
// in which setters are called therefore matters.
void Date::SetMonth(int month) { Fields f = Split(); f.month = month; Join(f); }
void Date::SetDay(int day) { Fields f = Split(); f.day = day; Join(f); }
void Date::SetHour(int hour) { Fields f = Split(); f.hour = hour; Join(f); }
void Date::SetMinute(int minute) { Fields f = Split(); f.minute = minute; Join(f); }
void Date::SetSecond(int second) { Fields f = Split(); f.second = second; Join(f); }

double Date::TotalSeconds() const { return totalSeconds_; }
// NaN and infinity become the 1904 origin, as Split could not convert them to an integer.
void Date::SetTotalSeconds(double seconds) { totalSeconds_ = std::isfinite(seconds) ? seconds : 0.0; }

QString Date::SQLDate() const {
  const Fields f = Split();
  return QStringLiteral("%1-%2-%3")
      .arg(f.year, 4, 10, QChar(u'0'))
      .arg(f.month, 2, 10, QChar(u'0'))
      .arg(f.day, 2, 10, QChar(u'0'));
}

QString Date::SQLDateTime() const {
  const Fields f = Split();
  return SQLDate() + QStringLiteral(" %1:%2:%3")
                         .arg(f.hour, 2, 10, QChar(u'0'))
                         .arg(f.minute, 2, 10, QChar(u'0'))
                         .arg(f.second, 2, 10, QChar(u'0'));
}

QString Date::ShortDate() const { return QLocale().toString(ToQDateTime().date(), QLocale::ShortFormat); }
QString Date::LongDate() const { return QLocale().toString(ToQDateTime().date(), QLocale::LongFormat); }

QDateTime Date::ToQDateTime() const {
  const Fields f = Split();
  const QDate date(ToQtYear(f.year), f.month, f.day);
  const QTime time(f.hour, f.minute, f.second, static_cast<int>(f.fraction * 1000));
  return QDateTime(date, time);  // local time
}

std::optional<timespec> Date::ToUnixTime() const {
  const QDateTime when = ToQDateTime();
  if (!when.isValid()) return std::nullopt;
  const int64_t ms = when.toMSecsSinceEpoch();
  timespec time{};
  time.tv_sec = static_cast<time_t>(FloorDiv(ms, 1000));
  // FloorDiv above keeps this from going negative before 1970: -1 ms becomes -1 s and 999000000
  // ns.
  time.tv_nsec = static_cast<long>((ms - int64_t(time.tv_sec) * 1000) * 1000000);
  return time;
}

Date Date::FromQDateTime(const QDateTime& dateTime) {
  // An invalid input gives the present moment, not an error.
  if (!dateTime.isValid()) return Date();
  const QDateTime local = dateTime.toLocalTime();
  const QDate d = local.date();
  const QTime t = local.time();
  Date result(0, 1, 1);
  result.Join(Fields{FromQtYear(d.year()), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec() / 1000.0});
  return result;
}

int Date::Compare(const Date& a, const Date& b) {
  // Compares fractions as well, so two dates with the same SQLDateTime text may still differ.
  if (a.totalSeconds_ < b.totalSeconds_) return -1;
  if (a.totalSeconds_ > b.totalSeconds_) return 1;
  return 0;
}
