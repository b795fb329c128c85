#pragma once
// Reordering a list by an order computed beforehand.
#include <QList>
#include <vector>

// order[i] is the position, before the reordering, of the element that goes to position i.
template <typename T>
void ApplyOrder(QList<T>& values, const std::vector<int>& order) {
  QList<T> sorted;
  sorted.reserve(values.size());
  for (int from : order) sorted.append(values.at(from));
  values = std::move(sorted);
}
