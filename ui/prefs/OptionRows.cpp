/*
 * Stateless range checks and a table search turn stored values into menu rows; FontRowOf tries the
 * name first and then falls back on RowIn.
 */
#include "ui/prefs/OptionRows.h"

#include "platform/text/Text.h"

#include <array>

namespace {
// The rotation of each row of RotationMenu.
constexpr std::array<int32_t, 4> kRotationOfRow = {0, 2, 6, 4};
}  // namespace

std::optional<int> RowIn(int32_t value, int count) {
  if (value < 0 || value >= count) return std::nullopt;
  return value;
}

std::optional<int> RotationRowOf(int32_t eighths) {
  for (int row = 0; row < int(kRotationOfRow.size()); ++row)
    if (kRotationOfRow[row] == eighths) return row;
  return std::nullopt;
}

std::optional<int32_t> RotationOfRow(int row) {
  if (row < 0 || row >= int(kRotationOfRow.size())) return std::nullopt;
  return kRotationOfRow[row];
}

int FontRowOf(const QStringList& menuRows, const QString& storedName, const QString& storedRow) {
  if (!storedName.isEmpty()) {
    // A name the menu lacks gives -1 here and falls through to the stored row.
    const int named = int(menuRows.indexOf(storedName, 1));
    if (named > 0) return named;
  }
  // With 5 rows, a stored 3 gives row 3, while 5 or -1 gives 0.
  return RowIn(ValInt(storedRow), int(menuRows.size())).value_or(0);
}
