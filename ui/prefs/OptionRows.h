#pragma once
// How stored option values become rows of the preferences window's menus and pages, and back.
// A stored value that names no row gives none: the opening goes on and the menu shows no row.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// The row of a stored number among `count` rows (0 .. count - 1).
std::optional<int> RowIn(int32_t value, int count);
// The rotation in eighths of a turn and RotationMenu's rows: 0 "No", 1 "90° CW" (2), 2 "90° CCW"
// (6), 3 "180°" (4).
std::optional<int> RotationRowOf(int32_t eighths);
std::optional<int32_t> RotationOfRow(int row);

// The font menu's row for a stored font: the row of that name (after the prompt row 0), else the
// stored row when the menu has it, else the prompt. So a changed font list never swaps the font.
int FontRowOf(const QStringList& menuRows, const QString& storedName, const QString& storedRow);
