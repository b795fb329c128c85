#pragma once
// Ordering the job list by one of its date arrays, carrying the other three arrays along.
//
// The order is exactly the one this exchange sort leaves:
//   for i in 0..n-1: for j in 0..n-1: if keys[j] is later than keys[i] (descending: earlier),
//   exchange positions i and j in all four arrays.
// It is not stable: images with equal dates come out in an order that depends on the whole input.
// The same permutation is computed here in O(n log n) (plus moves within runs of equal dates), so
// thousands of images sort in milliseconds.
#include "platform/text/Date.h"
#include <QList>
#include <QString>
#include <functional>
#include <vector>

// The order the exchange sort leaves: element i of the result is the position, before the sort,
// of the element that ends at position i. yield is called now and then on long inputs.
std::vector<int> ExchangeSortOrder(const QList<Date>& keys, bool descending,
                                   const std::function<void()>& yield = {});

// Earliest date first. The three other arrays are moved exactly as the keys are. Arrays of unequal
// length are left as they are. yield lets the event loop run at most every few milliseconds; the
// arrays are reordered in one step at the end, so the loop never sees them half sorted.
void DateSorter_A(QList<Date>& keys, QList<QString>& names, QList<QString>& paths, QList<Date>& otherDates,
                  const std::function<void()>& yield = {});
// Latest date first; otherwise the same.
void DateSorter_D(QList<Date>& keys, QList<QString>& names, QList<QString>& paths, QList<Date>& otherDates,
                  const std::function<void()>& yield = {});
