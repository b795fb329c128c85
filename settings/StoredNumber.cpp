/*
 * Parses a text as Int32 and as double, so out-of-range numbers save unchanged.
 */
#include "settings/StoredNumber.h"

#include "platform/text/Text.h"

#include <cmath>
#include <limits>

StoredNumber StoredNumber::FromText(const QString& text) {
  StoredNumber number(ValInt(text));
  const double read = Val(text);
  // The Int32 has already saturated, so only the double tells 3000000000 from 2147483647.
  if (read > std::numeric_limits<int32_t>::max() || read < std::numeric_limits<int32_t>::min())
    number.beyondRange_ = text;
  return number;
}

QString StoredNumber::Text() const { return beyondRange_.isEmpty() ? Str(value_) : beyondRange_; }
