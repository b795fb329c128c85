#pragma once
// A date in the form DDMMYYYY from three decimal texts, the form of the stored date limits.
#include <QDate>
#include <QString>

// The day and the month when their value lies in 1..31 and 1..12 (else `today`'s), one digit padded
// with "0" and longer texts kept as given; the year when its value is at least 1500 (else
// `today`'s), neither padded nor cut. An empty text stands for a missing part.
QString MergeDate(const QString& day, const QString& month, const QString& year, const QDate& today);
