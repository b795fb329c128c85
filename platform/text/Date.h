#pragma once
// A calendar date and time of day in local time, as a value. The fields can be set one at a time;
// a combination that does not exist rolls over into the next units (February 30 becomes March 1 or
// 2, month 13 January of the next year, day 0 the last day of the month before, hour 24 the next
// day), so every value stays a real moment.
//
// Internally the date is local civil time in seconds since 1904-01-01 00:00 (fractions kept), so
// comparing and sorting need no time zone and two values are equal exactly when all their fields
// are.
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <ctime>
#include <optional>

class Date {
public:
  // The current moment, to the millisecond.
  Date();
  // The given fields, rolled over where needed.
  Date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

  int Year() const;
  int Month() const;   // 1..12
  int Day() const;     // 1..31
  int Hour() const;    // 0..23
  int Minute() const;  // 0..59
  int Second() const;  // 0..59
  int DayOfWeek() const;  // 1 = Sunday .. 7 = Saturday

  void SetYear(int year);
  void SetMonth(int month);
  void SetDay(int day);
  void SetHour(int hour);
  void SetMinute(int minute);
  void SetSecond(int second);

  // Seconds since 1904-01-01 00:00 local time.
  double TotalSeconds() const;
  void SetTotalSeconds(double seconds);

  // "2024-03-05" and "2024-03-05 14:07:09".
  QString SQLDate() const;
  QString SQLDateTime() const;
  // In the user's locale, short and long form.
  QString ShortDate() const;
  QString LongDate() const;

  // Local time. Years outside Qt's calendar range give an invalid QDateTime.
  QDateTime ToQDateTime() const;
  // Any time spec; converted to local time. An invalid QDateTime gives the current moment.
  static Date FromQDateTime(const QDateTime& dateTime);
  // A moment of the system's clock (seconds and nanoseconds since 1970 UTC, as stat gives them)
  // in local time, to the millisecond.
  static Date FromUnixTime(int64_t seconds, int64_t nanoseconds);
  // The moment as the system's clock counts it, to the millisecond, for setting a file's times;
  // nullopt for a year outside Qt's calendar range.
  std::optional<timespec> ToUnixTime() const;

  // Below 0, 0 or above 0 as a is earlier than, the same moment as, or later than b.
  static int Compare(const Date& a, const Date& b);

  friend bool operator==(const Date& a, const Date& b) { return Compare(a, b) == 0; }
  friend bool operator!=(const Date& a, const Date& b) { return Compare(a, b) != 0; }
  friend bool operator<(const Date& a, const Date& b) { return Compare(a, b) < 0; }
  friend bool operator<=(const Date& a, const Date& b) { return Compare(a, b) <= 0; }
  friend bool operator>(const Date& a, const Date& b) { return Compare(a, b) > 0; }
  friend bool operator>=(const Date& a, const Date& b) { return Compare(a, b) >= 0; }

private:
  struct Fields {
    int64_t year;
    int month, day, hour, minute, second;
    double fraction;
  };
  Fields Split() const;
  void Join(const Fields& f);

  double totalSeconds_ = 0;
};
