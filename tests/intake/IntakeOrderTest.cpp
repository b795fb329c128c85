// The job list's order after a drop: by name, or by a date, ascending or descending.
#include "SampleTree.h"
#include "intake/JobListOrder.h"

#include <algorithm>

using namespace intaketest;

namespace {

const Date d1(2021, 6, 1, 10, 0, 0);
const Date d2(2022, 6, 1, 10, 0, 0);
const Date d3(2023, 6, 1, 10, 0, 0);

struct OrderCase {
  const char* what;
  int32_t fileArrangement;
  bool descending;
  QStringList expected;
};
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.what; }

class Orders : public testing::TestWithParam<OrderCase> {};

// Dropped in the order b, a, e, D, c with modification dates d2, d2, d1, d3, d1: before ordering
// the list holds the drag's order.
TEST_P(Orders, ApplyTheChosenFileOrder) {
  const OrderCase& c = GetParam();
  testsupport::TempDir dir;
  const QStringList names = {"b.jpg", "a.jpg", "e.png", "D.tif", "c.psd"};
  const QList<Date> dates = {d2, d2, d1, d3, d1};
  QStringList paths;
  for (int i = 0; i < names.size(); ++i) {
    paths.append(MakeFile(dir.qpath(), names[i]));
    SetModified(paths.last(), dates[i]);
  }
  IntakeRig rig;
  rig.settings.FileArrangement = c.fileArrangement;
  rig.settings.DateSorterDesc = c.descending;
  rig.intake.Event_DropObject(Items(paths));
  EXPECT_EQ(Names(rig.jobs), c.expected) << c.what;
  for (int i = 0; i < rig.jobs.AnzahlDatei(); ++i) {
    const int was = static_cast<int>(names.indexOf(rig.jobs.DateiNameListeArray[i]));
    EXPECT_EQ(rig.jobs.DateiPfadListeArray[i], paths[was]);
    EXPECT_EQ(rig.jobs.DateiDateMListeArray[i], dates[was]);
  }
}

INSTANTIATE_TEST_SUITE_P(
    FiveFiles, Orders,
    testing::Values(
        OrderCase{"unordered", 3, false, {"b.jpg", "a.jpg", "e.png", "D.tif", "c.psd"}},
        OrderCase{"unordered, any other value", -1, true, {"b.jpg", "a.jpg", "e.png", "D.tif", "c.psd"}},
        OrderCase{"by name, ignoring case", 0, false, {"a.jpg", "b.jpg", "c.psd", "D.tif", "e.png"}},
        OrderCase{"by name, descending has no effect", 0, true, {"a.jpg", "b.jpg", "c.psd", "D.tif", "e.png"}},
        // The exchange sort's own order among equal dates.
        OrderCase{"modification date ascending", 2, false, {"e.png", "c.psd", "b.jpg", "a.jpg", "D.tif"}},
        OrderCase{"modification date descending", 2, true, {"D.tif", "b.jpg", "a.jpg", "e.png", "c.psd"}}));

TEST(IntakeOrder, DateOrdersEqualTheExchangeSortOfTheDroppedList) {
  testsupport::TempDir dir;
  QStringList paths, names;
  for (int i = 0; i < 12; ++i) {
    names.append(QStringLiteral("f%1.jpg").arg(i));
    paths.append(MakeFile(dir.qpath(), names.last()));
    SetModified(paths.last(), Date(2020, 1, 1 + (i * 7) % 3, 0, 0, 0));
  }
  for (int32_t arrangement : {1, 2})
    for (bool descending : {false, true}) {
      IntakeRig rig;
      rig.settings.FileArrangement = arrangement;
      rig.settings.DateSorterDesc = descending;
      rig.intake.Event_DropObject(Items(paths));
      QList<Date> keys;
      for (const QString& path : paths)
        keys.append(arrangement == 1 ? FolderItem(path).CreationDate() : FolderItem(path).ModificationDate());
      QStringList expected = names;
      ReferenceExchangeSort(keys, expected, descending);
      EXPECT_EQ(Names(rig.jobs), expected) << "order " << arrangement << (descending ? " descending" : "");
    }
}

// A long list is ordered with the event loop let run every few milliseconds, and changes in one
// step at the end: the loop never sees it half sorted.
TEST(IntakeOrder, ALongSortLetsTheEventLoopRunAndReordersInOneStep) {
  constexpr int kImages = 200000;
  JobList unordered;
  for (int i = 0; i < kImages; ++i) {
    const int shuffled = int(int64_t(i) * 7919 % kImages);
    const QString name = QStringLiteral("img_%1.jpg").arg(shuffled, 6, 10, QChar('0'));
    unordered.Insert({name, "/" + name, Date(2020, 1, 1, 0, 0, shuffled), Date()});
  }
  for (int32_t arrangement : {0, 1}) {
    JobList jobs = unordered;
    int yields = 0;
    bool untouched = true;
    OrderJobList(jobs, arrangement, false, [&] {
      ++yields;
      untouched = untouched && jobs.DateiNameListeArray.isSharedWith(unordered.DateiNameListeArray) &&
                  jobs.DateiDateCListeArray.isSharedWith(unordered.DateiDateCListeArray);
    });
    EXPECT_GT(yields, 0) << "order " << arrangement;
    EXPECT_TRUE(untouched) << "order " << arrangement;
    const QStringList& names = jobs.DateiNameListeArray;
    const QList<Date>& dates = jobs.DateiDateCListeArray;
    EXPECT_TRUE(arrangement == 0 ? std::is_sorted(names.begin(), names.end())
                                 : std::is_sorted(dates.begin(), dates.end()));
    int apart = 0;  // paths no longer beside their names
    for (int i = 0; i < kImages; ++i)
      apart += jobs.DateiPfadListeArray.at(i).mid(1) != names.at(i) ? 1 : 0;
    EXPECT_EQ(apart, 0);
  }
}

TEST(IntakeOrder, AnEmptyDropOrdersTheListAgain) {
  testsupport::TempDir dir;
  IntakeRig rig;
  rig.settings.FileArrangement = 2;
  // Already ascending, yet the exchange sort turns the two equal dates round.
  rig.jobs.Insert({"c", "/c", d1, d2});
  rig.jobs.Insert({"b", "/b", d1, d1});
  rig.jobs.Insert({"a", "/a", d1, d1});
  rig.intake.Event_DropObject({FolderItem()});
  EXPECT_EQ(Names(rig.jobs), QStringList({"b", "a", "c"}));
  EXPECT_EQ(rig.display.resizeEnabled, true);
  EXPECT_TRUE(rig.display.statusTexts.isEmpty());
}

}  // namespace
