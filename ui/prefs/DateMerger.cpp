/*
 * Joins three texts into one date text, with today's part in place of an unusable one.
 */
#include "ui/prefs/DateMerger.h"

#include "platform/text/Text.h"

namespace {

// The value is tested but the text is kept: "7" becomes "07", while month "13" gives today's
// month.
QString Part(const QString& given, double lowest, double highest, int todays) {
  const bool usable = !given.isEmpty() && Val(given) >= lowest && Val(given) <= highest;
  const QString part = usable ? given : Str(int32_t(todays));
  return part.size() == 1 ? QStringLiteral("0") + part : part;
}

}  // namespace

QString MergeDate(const QString& day, const QString& month, const QString& year, const QDate& today) {
  const bool yearUsable = !year.isEmpty() && Val(year) >= 1500;
  return Part(day, 1, 31, today.day()) + Part(month, 1, 12, today.month()) +
         (yearUsable ? year : Str(int32_t(today.year())));
}
