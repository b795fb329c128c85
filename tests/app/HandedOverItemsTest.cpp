// Which items handed over by later starts a signal or a quit would leave undone: those on their
// way in, and those no job has finished since they reached the job list (held during a job, they
// wait for the next one).
#include "app/HandedOverItems.h"

#include <gtest/gtest.h>
#include <vector>

TEST(HandedOverItems, UndoneUntilAJobStartedAfterThemHasEnded) {
  struct Step {
    const char* what;
    QStringList taken;  // handed over now (as ticket A, B, C in turn)
    int listed;         // the hand-over taken in now (0: A, 1: B, ...); -1: none
    int jobsStarted;
    bool jobRunning;
    QStringList undone;
  };
  const Step steps[] = {
      {"A taken, its message up", {"/a.jpg", "/a folder"}, -1, 0, false, {"/a.jpg", "/a folder"}},
      {"A in the job list", {}, 0, 0, false, {"/a.jpg", "/a folder"}},
      {"the job with A runs", {}, -1, 1, true, {"/a.jpg", "/a folder"}},
      {"B taken and held during it", {"/b.jpg"}, 1, 1, true, {"/a.jpg", "/a folder", "/b.jpg"}},
      {"the job with A has ended", {}, -1, 1, false, {"/b.jpg"}},
      {"C taken, its message up", {"/c.jpg"}, -1, 1, false, {"/b.jpg", "/c.jpg"}},
      {"C in the job list", {}, 2, 1, false, {"/b.jpg", "/c.jpg"}},
      {"the job with B and C runs", {}, -1, 2, true, {"/b.jpg", "/c.jpg"}},
      {"and has ended", {}, -1, 2, false, {}},
  };
  HandedOverItems items;
  std::vector<int> tickets;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (!step.taken.isEmpty()) tickets.push_back(items.Taken(step.taken));
    if (step.listed >= 0) items.Listed(tickets.at(step.listed), step.jobsStarted);
    EXPECT_EQ(items.Undone(step.jobsStarted, step.jobRunning), step.undone);
    items.ForgetDone(step.jobsStarted, step.jobRunning);
    EXPECT_EQ(items.Undone(step.jobsStarted, step.jobRunning), step.undone) << "forgot one not done";
  }
}

// The items undone are named once, by whichever end comes first (a quit, a signal during it).
TEST(HandedOverItems, UndoneAreTakenOnce) {
  HandedOverItems items;
  items.Listed(items.Taken({"/a.jpg", "/a folder"}), 0);
  items.Taken({"/b.jpg"});
  EXPECT_EQ(items.TakeUndone(0, false), QStringList({"/a.jpg", "/a folder", "/b.jpg"}));
  EXPECT_EQ(items.TakeUndone(0, false), QStringList());
  EXPECT_EQ(items.Undone(0, false), QStringList());
}

// A job that ends at its set-up, before its images, does none of them: those it leaves in the job
// list wait for the next job; those it lets go with the list (its folder question cancelled) stay
// undone, named also where no images wait; the items of a start that gave up before it heard that
// they were taken are let go, and so are those that gave no image, also once listed.
TEST(HandedOverItems, AJobEndedAtItsSetUpDoesNone) {
  HandedOverItems items;
  items.Listed(items.Taken({"/a.jpg"}), 0);
  items.JobEndedEarly(1, true);  // its watermark picture missing: A still in the list
  EXPECT_EQ(items.Undone(1, false), QStringList({"/a.jpg"}));
  EXPECT_EQ(items.Undone(1, false, false), QStringList()) << "A waits in the list, which holds no image";
  items.JobEndedEarly(2, false);  // the next one's folder question cancelled: A let go
  EXPECT_EQ(items.Undone(2, false, false), QStringList({"/a.jpg"}));
  const int b = items.Taken({"/b.jpg"});
  EXPECT_EQ(items.Undone(2, false), QStringList({"/a.jpg", "/b.jpg"}));
  items.LetGo(b, {0});  // its start gave up before it heard that it was taken
  EXPECT_EQ(items.Undone(2, false), QStringList({"/a.jpg"}));
  items.Listed(b, 2);
  EXPECT_EQ(items.Undone(2, false), QStringList({"/a.jpg"})) << "listed once let go";
  const int empty = items.Taken({"/empty folder"});
  items.Listed(empty, 2);
  items.LetGo(empty, {0});
  EXPECT_EQ(items.Undone(2, false), QStringList({"/a.jpg"})) << "let go once listed";
  items.Listed(items.Taken({"/c.jpg"}), 2);
  EXPECT_EQ(items.ForgetDone(3, false).size(), 1) << "C done by the third job";
  EXPECT_EQ(items.TakeUndone(3, false, false), QStringList({"/a.jpg"}));
}

// A job that ends early at an image (one it cannot read, a stop) has let its list go: its handed
// items stay undone, named also where no images wait, and the jobs after it do not do them; the
// items held back during it wait for the next job as ever.
TEST(HandedOverItems, AJobEndedEarlyAtAnImageLeavesItsItemsUndone) {
  HandedOverItems items;
  items.Listed(items.Taken({"/damaged.jpg", "/a.jpg"}), 0);
  items.Listed(items.Taken({"/held.jpg"}), 1);  // during the job
  items.JobEndedEarly(1, false);
  EXPECT_TRUE(items.ForgetDone(1, false).isEmpty());
  EXPECT_EQ(items.Undone(1, false), QStringList({"/damaged.jpg", "/a.jpg", "/held.jpg"}));
  EXPECT_EQ(items.Undone(1, false, false), QStringList({"/damaged.jpg", "/a.jpg"}));
  const QList<HandedOverItems::Item> done = items.ForgetDone(2, false);
  EXPECT_EQ(done.size(), 1) << "the held one, by the next job";
  EXPECT_EQ(items.Undone(2, false), QStringList({"/damaged.jpg", "/a.jpg"}));
  EXPECT_TRUE(items.ForgetDone(5, false).isEmpty());
  EXPECT_EQ(items.TakeUndone(5, false, false), QStringList({"/damaged.jpg", "/a.jpg"}));
}

// The items of one start are let go one by one: of an empty folder, a folder of other files and an
// image, only the image waits for a job once their step has looked at them (all three before);
// one gone by its step stays undone, named also where no images wait, whatever job ends: no job
// will do it. Of those let go or refused, none is stranded.
TEST(HandedOverItems, ItemsAreLetGoOneByOne) {
  HandedOverItems items;
  const int start = items.Taken({"/empty", "/texts", "/hh.jpg", "/x.jpg", "/refused.txt"});
  items.LetGo(start, {4});
  items.Listed(start, 1);  // held during the first job
  EXPECT_EQ(items.Undone(1, true), QStringList({"/empty", "/texts", "/hh.jpg", "/x.jpg"}));
  items.LetGo(start, {0, 1});
  EXPECT_TRUE(items.Stranded(start, 3));
  EXPECT_FALSE(items.Stranded(start, 4)) << "refused";
  EXPECT_FALSE(items.Stranded(start, 0)) << "let go";
  EXPECT_EQ(items.Undone(1, false), QStringList({"/hh.jpg", "/x.jpg"}));
  EXPECT_EQ(items.Undone(1, false, false), QStringList({"/x.jpg"}));
  const QList<HandedOverItems::Item> done = items.ForgetDone(2, false);
  EXPECT_EQ(done, QList<HandedOverItems::Item>({{start, 2}})) << "the image, by the job after";
  EXPECT_EQ(items.Undone(2, false), QStringList({"/x.jpg"}));
  EXPECT_TRUE(items.ForgetDone(3, false).isEmpty());
  EXPECT_EQ(items.TakeUndone(3, false, false), QStringList({"/x.jpg"}));
}

// Items whose images the job list let go before a job had them (a later start's items or a drop
// took their place, the list emptied) are done by no job, also when one does what took their
// place: named also where no images wait. So those whose images the list did not take (a start
// launched later kept). Items not yet in the list (their message up, held behind a job), and
// those a job has done, are not let go with it.
TEST(HandedOverItems, ItemsLetGoWithTheJobListAreDoneByNone) {
  HandedOverItems items;
  const int a = items.Taken({"/a.jpg"});
  items.StepRan(a, true, {{"/a.jpg"}});
  items.Listed(a, 0);
  const int b = items.Taken({"/b.jpg"});
  const int onItsWay = items.Taken({"/c.jpg"});
  items.ListLetGo(0, false);  // B's step: its images take A's place
  items.StepRan(b, true, {{"/b.jpg"}});
  items.Listed(b, 0);
  EXPECT_EQ(items.Undone(0, false), QStringList({"/a.jpg", "/b.jpg", "/c.jpg"}));
  items.JobStarted({"/b.jpg"}, 1);
  EXPECT_EQ(items.ForgetDone(1, false), QList<HandedOverItems::Item>({{b, 0}})) << "by the job that had it";
  EXPECT_EQ(items.Undone(1, false), QStringList({"/a.jpg", "/c.jpg"})) << "C not yet listed";
  EXPECT_EQ(items.Undone(1, false, false), QStringList({"/a.jpg"}));
  const int notTaken = items.Taken({"/d.jpg", "/empty"});
  items.LetGo(notTaken, {1});
  items.StepRan(notTaken, false, {{"/d.jpg"}, {}});
  items.Listed(notTaken, 1);
  items.StepRan(onItsWay, true, {{"/c.jpg"}});
  items.Listed(onItsWay, 1);
  items.JobStarted({"/c.jpg"}, 2);
  const int during = items.Taken({"/e.jpg"});
  items.Listed(during, 2);  // held behind the second job, which does C
  items.ListLetGo(2, false);  // the second job over, not yet forgotten; E's step not yet run
  EXPECT_EQ(items.ForgetDone(2, false), QList<HandedOverItems::Item>({{onItsWay, 0}}));
  EXPECT_EQ(items.Undone(2, false), QStringList({"/a.jpg", "/d.jpg", "/e.jpg"}));
  items.StepRan(during, true, {{"/e.jpg"}});
  items.ListLetGo(2, false);  // emptied by its key
  items.JobStarted({"/f.jpg"}, 3);
  EXPECT_EQ(items.ForgetDone(3, false).size(), 0);
  EXPECT_EQ(items.TakeUndone(3, false, false), QStringList({"/a.jpg", "/d.jpg", "/e.jpg"}));
}

// An item whose images left the job list before its job, or never went in, is done by that job
// when they are all in its list as it starts: the same file or folder handed over or dropped
// again, also after the list was emptied, and the same file of two starts raced. One whose images
// are not all there waits for a later job that holds them all, and is done by none without one; of
// a folder, the images that matter are those its step found, a link's by its target's path.
TEST(HandedOverItems, ItemsWhoseImagesAreBackWhenTheirJobStartsAreDoneByIt) {
  const QStringList folder = {"/F/x.jpg", "/F/y.jpg"};
  const struct {
    const char* what;
    QStringList paths;           // handed over by one start
    QList<QStringList> images;   // by place, those its step found
    bool listed;                 // its images went into the job list, to be let go with it
    QList<QStringList> jobs;     // the job lists of the jobs started after
    QStringList undone;          // once they have ended
  } cases[] = {
      {"the same file again", {"/x.jpg"}, {{"/x.jpg"}}, true, {{"/x.jpg"}}, {}},
      {"the same folder again", {"/F"}, {folder}, true, {{"/F/y.jpg", "/F/x.jpg", "/z.jpg"}}, {}},
      {"of two, one again", {"/x.jpg", "/y.jpg"}, {{"/x.jpg"}, {"/y.jpg"}}, true, {{"/y.jpg"}}, {"/x.jpg"}},
      {"a folder, one of its images again", {"/F"}, {folder}, true, {{"/F/x.jpg"}}, {"/F"}},
      {"a folder of a link, others in its place", {"/F"}, {{"/E/z.jpg"}}, true, {{"/F/x.jpg"}}, {"/F"}},
      {"a folder of a link again", {"/F"}, {{"/E/z.jpg"}}, true, {{"/E/z.jpg"}}, {}},
      {"others in its place", {"/x.jpg"}, {{"/x.jpg"}}, true, {{"/b.jpg"}}, {"/x.jpg"}},
      {"back for the job after its own", {"/x.jpg"}, {{"/x.jpg"}}, true, {{"/b.jpg"}, {"/x.jpg"}}, {}},
      {"not taken, the same file in the list", {"/x.jpg"}, {{"/x.jpg"}}, false, {{"/x.jpg"}}, {}},
      {"not taken, others in the list", {"/x.jpg"}, {{"/x.jpg"}}, false, {{"/b.jpg"}}, {"/x.jpg"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HandedOverItems items;
    const int ticket = items.Taken(c.paths);
    items.StepRan(ticket, c.listed, c.images);
    items.Listed(ticket, 0);
    if (c.listed) items.ListLetGo(0, false);
    EXPECT_EQ(items.Undone(0, false, false), c.paths) << "named where no images wait";
    int jobs = 0;
    for (const QStringList& list : c.jobs) {
      items.JobStarted(list, ++jobs);
      items.ForgetDone(jobs, false);
    }
    EXPECT_EQ(items.TakeUndone(jobs, false, false), c.undone);
  }
  // Back for a job after its own, an item waits for that job's end: a signal during it names it.
  HandedOverItems items;
  const int ticket = items.Taken({"/x.jpg"});
  items.StepRan(ticket, true, {{"/x.jpg"}});
  items.Listed(ticket, 0);
  items.ListLetGo(0, false);
  items.JobStarted({"/b.jpg"}, 1);
  items.ForgetDone(1, false);
  items.JobStarted({"/x.jpg"}, 2);
  EXPECT_TRUE(items.ForgetDone(2, true).isEmpty());
  EXPECT_EQ(items.Undone(2, true), QStringList({"/x.jpg"}));
  EXPECT_EQ(items.ForgetDone(2, false), QList<HandedOverItems::Item>({{ticket, 0}}));
}
