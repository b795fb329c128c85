#pragma once
// The optional limit filter: one rule per preset skips images that are too small, of the wrong
// orientation, or whose file dates lie outside a limit or range.
#include "platform/text/Date.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace engine {

struct LimitSettings {
  int32_t rule = 0;           // 2, 3, 4 size; 6, 7, 8 orientation; 10 .. 14 dates; others none
  int32_t limitWidth = 0;     // rules 2 and 4
  int32_t limitHeight = 0;    // rules 3 and 4
  QString creationLimit;      // DDMMYYYY, rules 10 and 12
  QString modificationLimit;  // DDMMYYYY, rules 11 and 12
  int32_t creationMode = 0;   // comparison of the single limits, see TestDateLimit
  int32_t modificationMode = 0;
  QString creationRange;      // DDMMYYYYDDMMYYYY, start then end, both days included; rule 13
  QString modificationRange;  // rule 14
};

// Which rule an image failed.
enum class SkipCause {
  UnderLimit,          // rules 2, 3, 4
  NotLandscape,        // rule 6
  NotPortrait,         // rule 7
  NotSquare,           // rule 8
  DateLimit,           // rules 10, 11, 12
  CreationDateRange,   // rule 13
  ModificationRange,   // rule 14
};

// Why an image was not resized; for a size rule, the limits it missed.
struct SkipReason {
  SkipCause cause = SkipCause::UnderLimit;
  std::optional<int32_t> missedWidth;
  std::optional<int32_t> missedHeight;
  friend bool operator==(const SkipReason&, const SkipReason&) = default;
};

// The file dates of the image being judged; called only when the rule needs them, and each date at
// most once.
struct FileDates {
  std::function<Date()> creation;
  std::function<Date()> modification;
};

// The reason to skip an image of pictureWidth x pictureHeight pixels, or nullopt when it passes.
std::optional<SkipReason> ApplyLimitFilter(const LimitSettings& settings, int32_t pictureWidth,
                                           int32_t pictureHeight, const FileDates& dates);

// A copy of fileDate on the day the three texts give (each read as a number, 0 when it holds
// none), keeping the file date's time of day.
Date MakeLimitDate(const Date& fileDate, const QString& day, const QString& month,
                   const QString& year);

// True when the file date fails the single limit by the comparison mode:
// 0 skip unless on the limit day, 1 unless after it, 2 unless before it, 3 unless on or after it,
// 4 unless on or before it; any other mode never skips.
bool TestDateLimit(int32_t mode, const Date& fileDate, const Date& limitDate);

}  // namespace engine
