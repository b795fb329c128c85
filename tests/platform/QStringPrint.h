#pragma once
// Shows QString values as text in test failure messages.
#include <QString>
#include <ostream>

static inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
