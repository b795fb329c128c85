/*
 * Decides whether an image is skipped, returning the reason or nullopt when it passes.
 * ApplyLimitFilter sends rules from 10 up to the date checks and the others to the size and
 * orientation checks; a number without a case passes the image. The date checks fetch the file's
 * date through a callback, build each limit as a copy of that date moved to another day, and
 * compare the two. Since both then share a time of day, the comparison is in effect one of days.
 */
#include "engine/LimitFilter.h"

#include "platform/text/Text.h"

namespace engine {
namespace {

SkipReason Because(SkipCause cause) { return SkipReason{cause, std::nullopt, std::nullopt}; }

// A size rule missed: the limits that were missed.
SkipReason Under(std::optional<int32_t> width, std::optional<int32_t> height) {
  return SkipReason{SkipCause::UnderLimit, width, height};
}

std::optional<SkipReason> SizeRule(int32_t rule, int32_t w, int32_t h, int32_t limitW,
                                   int32_t limitH) {
  switch (rule) {
    case 2:
      if (w < limitW) return Under(limitW, std::nullopt);
      return std::nullopt;
    case 3:
      if (h < limitH) return Under(std::nullopt, limitH);
      return std::nullopt;
    case 4:
      if (h >= limitH && w >= limitW) return std::nullopt;
      // Only the missed sides are reported: 800 x 500 against limits of 1000 x 400 names the width
      // 1000 and leaves the height empty.
      return Under(w < limitW ? std::optional(limitW) : std::nullopt,
                   h < limitH ? std::optional(limitH) : std::nullopt);
    case 6:
      // The comparison is strict here and in rule 7, so a square image passes as landscape and as
      // portrait.
      if (w < h) return Because(SkipCause::NotLandscape);
      return std::nullopt;
    case 7:
      if (h < w) return Because(SkipCause::NotPortrait);
      return std::nullopt;
    case 8:
      if (w != h) return Because(SkipCause::NotSquare);
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

// A single limit DDMMYYYY; the year is the text's last four characters.
bool FailsSingleLimit(const std::function<Date()>& readDate, const QString& limit, int32_t mode) {
  // Read once and used both as the base of the limit and as the value tested, which keeps the
  // callback to a single call.
  const Date fileDate = readDate();
  // Mid counts from 1: "24122023" splits into day 24, month 12 and year 2023.
  const Date limitDate = MakeLimitDate(fileDate, Left(limit, 2), Mid(limit, 3, 2), Right(limit, 4));
  return TestDateLimit(mode, fileDate, limitDate);
}

// A range DDMMYYYYDDMMYYYY; both ends belong to it.
bool OutsideRange(const std::function<Date()>& readDate, const QString& range) {
  const Date fileDate = readDate();
  // In "0101202331122023" the start takes characters 1 to 8 and the end 9 to 16, giving 1 January
  // to 31 December 2023.
  const Date start = MakeLimitDate(fileDate, Left(range, 2), Mid(range, 3, 2), Mid(range, 5, 4));
  const Date end = MakeLimitDate(fileDate, Mid(range, 9, 2), Mid(range, 11, 2), Right(range, 4));
  // A range whose start lies after its end contains no day, so every image is skipped.
  return Date::Compare(fileDate, start) < 0 || Date::Compare(fileDate, end) > 0;
}

std::optional<SkipReason> DateRule(const LimitSettings& s, const FileDates& dates) {
  const SkipReason dateLimit = Because(SkipCause::DateLimit);
  switch (s.rule) {
    case 10:
      if (FailsSingleLimit(dates.creation, s.creationLimit, s.creationMode)) return dateLimit;
      return std::nullopt;
    case 11:
      if (FailsSingleLimit(dates.modification, s.modificationLimit, s.modificationMode))
        return dateLimit;
      return std::nullopt;
    case 12:
      // The image must pass both limits. When the creation date already fails, the modification
      // date is not read.
      if (FailsSingleLimit(dates.creation, s.creationLimit, s.creationMode) ||
          FailsSingleLimit(dates.modification, s.modificationLimit, s.modificationMode))
        return dateLimit;
      return std::nullopt;
    case 13:
      if (OutsideRange(dates.creation, s.creationRange)) return Because(SkipCause::CreationDateRange);
      return std::nullopt;
    case 14:
      if (OutsideRange(dates.modification, s.modificationRange)) return Because(SkipCause::ModificationRange);
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<SkipReason> ApplyLimitFilter(const LimitSettings& settings, int32_t pictureWidth,
                                           int32_t pictureHeight, const FileDates& dates) {
  if (settings.rule >= 10) return DateRule(settings, dates);
  return SizeRule(settings.rule, pictureWidth, pictureHeight, settings.limitWidth,
                  settings.limitHeight);
}

Date MakeLimitDate(const Date& fileDate, const QString& day, const QString& month,
                   const QString& year) {
  Date limit = fileDate;
  // Day 1 first, so that the file's own day never rolls a month it does not exist in (the 31st
  // set into November) over into the next one.
  limit.SetDay(1);
  // Year and month are set before the day so that the day is placed in its final month. For
  // 29022024 and a file from 2023, setting the 29th of February before the year would roll over
  // into March.
  limit.SetYear(ValInt(year));
  limit.SetMonth(ValInt(month));
  limit.SetDay(ValInt(day));
  return limit;
}

// True means skip, so each test is the opposite of what the mode admits. For a file dated on the
// limit day, mode 1 gives 0 <= 0 and skips it, while mode 3 gives 0 < 0 and lets it pass.
bool TestDateLimit(int32_t mode, const Date& fileDate, const Date& limitDate) {
  switch (mode) {
    case 0: return Date::Compare(fileDate, limitDate) != 0;
    case 1: return Date::Compare(fileDate, limitDate) <= 0;
    case 2: return Date::Compare(fileDate, limitDate) >= 0;
    case 3: return Date::Compare(fileDate, limitDate) < 0;
    case 4: return Date::Compare(fileDate, limitDate) > 0;
    default: return false;
  }
}

}  // namespace engine
