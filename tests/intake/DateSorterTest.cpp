// The date orders must leave exactly the order of the exchange sort, equal dates included.
#include "intake/DateSorter.h"
#include "IntakeFixture.h"
#include "support/ProcessorTime.h"

#include <QRandomGenerator>
#include <algorithm>
#include <gtest/gtest.h>

using intaketest::ReferenceExchangeSort;

namespace {

Date Day(int day) { return Date(2020, 1, day, 12, 0, 0); }

struct Case {
  const char* what;
  bool descending;
  std::vector<int> days;   // key of the images a, b, c, ... in their order before the sort
  const char* expected;    // names after the sort
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class DateSorterCases : public testing::TestWithParam<Case> {};

TEST_P(DateSorterCases, LeavesTheExchangeSortOrder) {
  const Case& c = GetParam();
  QList<Date> keys, other;
  QStringList names, paths;
  for (size_t i = 0; i < c.days.size(); ++i) {
    keys.append(Day(c.days[i]));
    other.append(Day(20 + static_cast<int>(i)));
    names.append(QString(QChar('a' + static_cast<int>(i))));
    paths.append(QStringLiteral("/p/") + names.last());
  }
  const QList<Date> keysBefore = keys, otherBefore = other;
  const QStringList namesBefore = names;
  (c.descending ? DateSorter_D : DateSorter_A)(keys, names, paths, other, {});
  EXPECT_EQ(names.join(""), QString::fromUtf8(c.expected)) << c.what;
  // Every image keeps its own path, key and other date.
  for (int i = 0; i < names.size(); ++i) {
    const int was = static_cast<int>(namesBefore.indexOf(names[i]));
    EXPECT_EQ(paths[i], QStringLiteral("/p/") + names[i]);
    EXPECT_EQ(keys[i], keysBefore[was]);
    EXPECT_EQ(other[i], otherBefore[was]);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Examples, DateSorterCases,
    testing::Values(Case{"equal later dates come out reversed", false, {2, 2, 1}, "cba"},
                    Case{"an ordered list changes its equal dates", false, {1, 1, 2}, "bac"},
                    Case{"one earlier date in the middle", false, {1, 2, 1}, "acb"},
                    Case{"descending, equal later dates", true, {2, 2, 1}, "bac"},
                    Case{"descending, equal earlier dates", true, {1, 1, 2}, "cba"},
                    Case{"two images, ascending", false, {1, 2}, "ab"},
                    Case{"two images, descending", true, {1, 2}, "ba"},
                    Case{"one date for all", false, {5, 5, 5}, "abc"},
                    Case{"one image", true, {3}, "a"},
                    Case{"empty", false, {}, ""}));

TEST(DateSorter, SortingTheResultAgainRestoresTheOrder) {
  QList<Date> keys{Day(1), Day(1), Day(2)}, other{Day(9), Day(9), Day(9)};
  QStringList names{"a", "b", "c"}, paths{"1", "2", "3"};
  DateSorter_A(keys, names, paths, other);
  EXPECT_EQ(names, QStringList({"b", "a", "c"}));
  DateSorter_A(keys, names, paths, other);
  EXPECT_EQ(names, QStringList({"a", "b", "c"}));
}

// Many random inputs with few distinct dates (long runs of equal keys): the fast computation
// must give the step-by-step result exactly.
TEST(DateSorter, MatchesTheStepByStepSortOnRandomInputs) {
  QRandomGenerator random(20240601);
  for (int round = 0; round < 600; ++round) {
    const int n = round % 100 == 0 ? random.bounded(200, 400) : random.bounded(0, 60);
    const int distinct = 1 + random.bounded(0, round % 3 == 0 ? 40 : 5);
    QList<Date> keys;
    QStringList names;
    for (int i = 0; i < n; ++i) {
      keys.append(Date(2021, 3, 1 + random.bounded(0, distinct), 8, 0, 0));
      names.append(QString::number(i));
    }
    for (bool descending : {false, true}) {
      QList<Date> expectedKeys = keys;
      QStringList expected = names;
      ReferenceExchangeSort(expectedKeys, expected, descending);
      QList<Date> gotKeys = keys, other = keys;
      QStringList got = names, paths = names;
      (descending ? DateSorter_D : DateSorter_A)(gotKeys, got, paths, other, {});
      ASSERT_EQ(got, expected) << "round " << round << (descending ? " descending" : " ascending");
      ASSERT_EQ(gotKeys, expectedKeys);
    }
  }
}

TEST(DateSorter, LeavesArraysOfUnequalLengthAlone) {
  QList<Date> keys{Day(2), Day(1)}, other{Day(1)};
  QStringList names{"a", "b"}, paths{"1", "2"};
  DateSorter_A(keys, names, paths, other);
  EXPECT_EQ(names, QStringList({"a", "b"}));
}

// Beside the standard library's stable sort of the same dates, in the same run: 8 to 10 times its
// cost here (7 to 10 ms against 0.7 to 1.1, on one core alone or shared with two busy loops),
// whatever the machine's speed and load. The exchange sort's quadratic work costs 900 times it.
TEST(DateSorter, SortsTwentyThousandDatesQuickly) {
  QRandomGenerator random(7);
  QList<Date> keys, other;
  QStringList names, paths;
  for (int i = 0; i < 20000; ++i) {
    keys.append(Date(2022, 1 + random.bounded(0, 3), 1, 0, 0, 0));  // three long runs
    other.append(Date());
    names.append(QString::number(i));
    paths.append(names.last());
  }
  QList<Date> sorted;
  const double ours = testsupport::LeastProcessorSeconds(3, [&] {
    QList<Date> k = keys, o = other;
    QStringList n = names, p = paths;
    DateSorter_D(k, n, p, o, [] {});
    sorted = k;
  });
  const double library = testsupport::LeastProcessorSeconds(3, [&] {
    QList<Date> k = keys;
    std::stable_sort(k.begin(), k.end(), [](const Date& a, const Date& b) { return b < a; });
  });
  EXPECT_TRUE(testsupport::AtMostTimesTheReference(ours, library, 50));
  for (int i = 1; i < sorted.size(); ++i) ASSERT_GE(sorted[i - 1], sorted[i]);
}

}  // namespace
