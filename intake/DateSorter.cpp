#include "intake/DateSorter.h"

#include "intake/Permutation.h"
#include "intake/Yielder.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

// How the exchange sort moves elements, and why the computation below gives the same result.
//
// Let "after" be "later" (ascending) or "earlier" (descending). Pass i = 0 compares position 0 with
// every other position j and exchanges whenever keys[j] is after what position 0 holds: a running
// maximum that leaves a greatest key at position 0 and puts each displaced element where its
// successor was found. Every later pass i keeps positions above i untouched: its j > i half
// never exchanges, because position i already holds a greatest key when j reaches i. Its j < i
// half inserts element i into the sorted prefix 0..i-1, and because a key equal to the current
// one is never exchanged, only the first element of each run of equal keys moves: the new element
// goes to the end of the run of its own key, and every run of a greater key has its first element
// moved to its end (a rotation by one).
//
// So after pass 0, the elements at positions 1..n-1 are inserted one by one; each insertion appends
// to its own key's run and rotates every existing run of a greater key by one. For each run the
// number of rotations between two of its appends is the number of insertions of smaller keys in
// between, counted with a Fenwick tree over the key ranks.

namespace {

class Fenwick {
public:
  explicit Fenwick(int size) : tree_(size + 1, 0) {}
  void Add(int index0) {
    for (int i = index0 + 1; i < static_cast<int>(tree_.size()); i += i & -i) ++tree_[i];
  }
  // How many added indexes are below index0.
  int64_t CountBelow(int index0) const {
    int64_t sum = 0;
    for (int i = index0; i > 0; i -= i & -i) sum += tree_[i];
    return sum;
  }

private:
  std::vector<int64_t> tree_;
};

// The elements of one key in their current order, as a circular sequence: the first element is
// seq[head], the last seq[head - 1].
struct Run {
  std::vector<int> seq;
  int head = 0;
  int64_t rotationsCounted = 0;
  bool started = false;

  void Rotate(int64_t times) {
    const int64_t size = static_cast<int64_t>(seq.size());
    if (size > 1) head = static_cast<int>((head + times % size) % size);
  }
  void Append(int element) {
    if (head == 0) {
      seq.push_back(element);
    } else {
      seq.insert(seq.begin() + head, element);
      ++head;
    }
  }
  void AppendTo(std::vector<int>& out) const {
    out.insert(out.end(), seq.begin() + head, seq.end());
    out.insert(out.end(), seq.begin(), seq.begin() + head);
  }
};

void SortByDate(QList<Date>& keys, QList<QString>& names, QList<QString>& paths, QList<Date>& otherDates,
                bool descending, const std::function<void()>& yield) {
  const qsizetype n = keys.size();
  if (names.size() != n || paths.size() != n || otherDates.size() != n) return;
  const std::vector<int> order = ExchangeSortOrder(keys, descending, yield);
  // The event loop may have run meanwhile; reorder only arrays that still have their length.
  if (keys.size() != n || names.size() != n || paths.size() != n || otherDates.size() != n) return;
  ApplyOrder(keys, order);
  ApplyOrder(names, order);
  ApplyOrder(paths, order);
  ApplyOrder(otherDates, order);
}

}  // namespace

std::vector<int> ExchangeSortOrder(const QList<Date>& keys, bool descending,
                                   const std::function<void()>& yield) {
  const int n = static_cast<int>(keys.size());
  if (n == 0) return {};
  Yielder letRun(yield);
  // before(x, y): x belongs in front of y.
  auto before = [descending](const Date& x, const Date& y) {
    const int c = Date::Compare(x, y);
    return descending ? c > 0 : c < 0;
  };
  const std::vector<Date> key(keys.begin(), keys.end());

  // Rank of each element's key among the distinct keys, in sorted order.
  std::vector<int> byKey(n);
  std::iota(byKey.begin(), byKey.end(), 0);
  std::stable_sort(byKey.begin(), byKey.end(), [&](int a, int b) { return before(key[a], key[b]); });
  std::vector<int> rank(n);
  int ranks = 0;
  for (int k = 0; k < n; ++k) {
    if (k > 0 && before(key[byKey[k - 1]], key[byKey[k]])) ++ranks;
    rank[byKey[k]] = ranks;
  }
  ++ranks;
  letRun();

  // Pass 0: the running maximum over position 0.
  std::vector<int> at(n);
  std::iota(at.begin(), at.end(), 0);
  for (int j = 1; j < n; ++j)
    if (before(key[at[0]], key[at[j]])) std::swap(at[0], at[j]);

  // Passes 1..n-1: insertions into the sorted prefix.
  std::vector<Run> runs(ranks);
  Fenwick inserted(ranks);
  runs[rank[at[0]]].seq.push_back(at[0]);
  runs[rank[at[0]]].started = true;
  for (int t = 1; t < n; ++t) {
    const int element = at[t];
    const int r = rank[element];
    const int64_t smallerSoFar = inserted.CountBelow(r);
    Run& run = runs[r];
    if (run.started) {
      run.Rotate(smallerSoFar - run.rotationsCounted);
      run.Append(element);
    } else {
      run.seq.push_back(element);
      run.started = true;
    }
    run.rotationsCounted = smallerSoFar;
    inserted.Add(r);
    letRun();
  }

  std::vector<int> order;
  order.reserve(n);
  for (int r = 0; r < ranks; ++r) {
    Run& run = runs[r];
    if (!run.started) continue;
    run.Rotate(inserted.CountBelow(r) - run.rotationsCounted);
    run.AppendTo(order);
  }
  return order;
}

void DateSorter_A(QList<Date>& keys, QList<QString>& names, QList<QString>& paths, QList<Date>& otherDates,
                  const std::function<void()>& yield) {
  SortByDate(keys, names, paths, otherDates, false, yield);
}

void DateSorter_D(QList<Date>& keys, QList<QString>& names, QList<QString>& paths, QList<Date>& otherDates,
                  const std::function<void()>& yield) {
  SortByDate(keys, names, paths, otherDates, true, yield);
}
