#include "engine/LimitFilter.h"

#include <gtest/gtest.h>

using engine::ApplyLimitFilter;
using engine::FileDates;
using engine::LimitSettings;
using engine::SkipCause;
using engine::SkipReason;

namespace {

FileDates NoDates() {
  return {[]() -> Date { ADD_FAILURE() << "creation date read"; return Date(); },
          []() -> Date { ADD_FAILURE() << "modification date read"; return Date(); }};
}

std::optional<SkipReason> SizeFilter(int rule, int w, int h) {
  LimitSettings s;
  s.rule = rule;
  s.limitWidth = 800;
  s.limitHeight = 600;
  return ApplyLimitFilter(s, w, h, NoDates());
}

// Stands for "no skip" in the tables (no rule reports a missed width of -1).
const SkipReason kPass{SkipCause::UnderLimit, -1, std::nullopt};

SkipReason Because(SkipCause cause) { return {cause, std::nullopt, std::nullopt}; }

}  // namespace

TEST(LimitFilter, SizeAndOrientationRules) {
  const auto under = SkipCause::UnderLimit;
  const std::nullopt_t none = std::nullopt;
  struct {
    int rule, w, h;
    SkipReason expected;
  } cases[] = {
      {2, 800, 1, kPass},
      {2, 799, 5000, {under, 800, none}},
      {3, 1, 600, kPass},
      {3, 5000, 599, {under, none, 600}},
      {4, 800, 600, kPass},
      {4, 799, 599, {under, 800, 600}},
      {4, 900, 599, {under, none, 600}},
      {4, 799, 700, {under, 800, none}},
      {6, 500, 500, kPass},
      {6, 640, 480, kPass},
      {6, 480, 640, Because(SkipCause::NotLandscape)},
      {7, 500, 500, kPass},
      {7, 480, 640, kPass},
      {7, 640, 480, Because(SkipCause::NotPortrait)},
      {8, 500, 500, kPass},
      {8, 640, 480, Because(SkipCause::NotSquare)},
      // Values without a rule let everything through.
      {0, 1, 1, kPass},
      {1, 1, 1, kPass},
      {5, 1, 1, kPass},
      {9, 1, 1, kPass},
      {15, 1, 1, kPass},
      {-1, 1, 1, kPass},
  };
  for (const auto& c : cases) {
    auto r = SizeFilter(c.rule, c.w, c.h);
    EXPECT_EQ(r.value_or(kPass), c.expected) << "rule " << c.rule << " " << c.w << "x" << c.h;
  }
}

TEST(LimitFilter, ZeroLimitSkipsNothing) {
  LimitSettings s;
  s.rule = 4;
  EXPECT_FALSE(ApplyLimitFilter(s, 1, 1, NoDates()));
}

TEST(DateLimits, SingleLimitModes) {
  // Factory limit 10 October 2010; the file dates carry a time of day of their own.
  struct {
    Date file;
    bool skipped[5];  // modes 0..4
  } cases[] = {
      {Date(2010, 10, 10, 0, 0, 0), {false, true, true, false, false}},
      {Date(2010, 10, 10, 23, 59, 59), {false, true, true, false, false}},
      {Date(2010, 10, 9, 12, 0, 0), {true, true, false, true, false}},
      {Date(2010, 10, 11, 1, 0, 0), {true, false, true, false, true}},
  };
  for (const auto& c : cases) {
    for (int mode = 0; mode < 5; ++mode) {
      LimitSettings s;
      s.rule = 10;
      s.creationLimit = "10102010";
      s.creationMode = mode;
      auto r = ApplyLimitFilter(s, 1, 1, {[&] { return c.file; }, NoDates().modification});
      EXPECT_EQ(r.has_value(), c.skipped[mode]) << c.file.SQLDateTime().toStdString() << " mode "
                                                << mode;
      if (r) {
        EXPECT_EQ(*r, Because(SkipCause::DateLimit));
      }
    }
  }
  // Modes outside 0..4 never skip.
  for (int mode : {5, -1}) {
    EXPECT_FALSE(engine::TestDateLimit(mode, Date(2000, 1, 1), Date(2020, 1, 1)));
  }
}

TEST(DateLimits, ModificationRuleReadsModificationDate) {
  LimitSettings s;
  s.rule = 11;
  s.modificationLimit = "01022003";
  s.modificationMode = 0;
  EXPECT_FALSE(ApplyLimitFilter(s, 1, 1, {NoDates().creation, [] { return Date(2003, 2, 1, 9); }}));
  EXPECT_TRUE(ApplyLimitFilter(s, 1, 1, {NoDates().creation, [] { return Date(2003, 2, 2, 9); }}));
}

TEST(DateLimits, BothLimitsReadModificationOnlyWhenCreationPasses) {
  LimitSettings s;
  s.rule = 12;
  s.creationLimit = "10102010";
  s.modificationLimit = "10102010";
  s.creationMode = 3;      // on or after
  s.modificationMode = 4;  // on or before
  int modificationReads = 0;
  auto dates = [&](Date creation, Date modification) {
    return FileDates{[=] { return creation; }, [=, &modificationReads] {
                       ++modificationReads;
                       return modification;
                     }};
  };
  EXPECT_TRUE(ApplyLimitFilter(s, 1, 1, dates(Date(2009, 1, 1), Date(2009, 1, 1))));
  EXPECT_EQ(modificationReads, 0);
  EXPECT_TRUE(ApplyLimitFilter(s, 1, 1, dates(Date(2010, 10, 10), Date(2011, 1, 1))));
  EXPECT_FALSE(ApplyLimitFilter(s, 1, 1, dates(Date(2010, 10, 10), Date(2010, 10, 10, 22))));
  EXPECT_EQ(modificationReads, 2);
  // A creation mode outside 0..4 leaves the decision to the modification test.
  s.creationMode = 9;
  EXPECT_FALSE(ApplyLimitFilter(s, 1, 1, dates(Date(1990, 1, 1), Date(2010, 10, 9))));
}

TEST(DateLimits, RangesIncludeBothEnds) {
  struct {
    Date file;
    bool skipped;
  } cases[] = {
      {Date(2010, 10, 10, 0, 0, 1), false}, {Date(2011, 11, 11, 23, 59, 59), false},
      {Date(2011, 1, 31, 12), false},       {Date(2010, 10, 9, 23, 59, 59), true},
      {Date(2011, 11, 12, 0, 0, 0), true},
  };
  for (const auto& c : cases) {
    LimitSettings s;
    s.rule = 13;
    s.creationRange = "1010201011112011";
    auto r = ApplyLimitFilter(s, 1, 1, {[&] { return c.file; }, NoDates().modification});
    EXPECT_EQ(r.has_value(), c.skipped) << c.file.SQLDateTime().toStdString();
    if (r) {
      EXPECT_EQ(*r, Because(SkipCause::CreationDateRange));
    }

    s.rule = 14;
    s.modificationRange = s.creationRange;
    r = ApplyLimitFilter(s, 1, 1, {NoDates().creation, [&] { return c.file; }});
    EXPECT_EQ(r.has_value(), c.skipped) << c.file.SQLDateTime().toStdString();
    if (r) {
      EXPECT_EQ(*r, Because(SkipCause::ModificationRange));
    }
  }
  LimitSettings reversed;
  reversed.rule = 13;
  reversed.creationRange = "1111201110102010";
  EXPECT_TRUE(ApplyLimitFilter(reversed, 1, 1, {[] { return Date(2011, 1, 1); }, {}}));
}

TEST(DateLimits, LimitDateIsTheNamedDayAtTheFilesTime) {
  // The file's own day (the 31st) never pushes the limit into the next month.
  const Date file(2020, 1, 31, 13, 45, 10);
  const Date limit = engine::MakeLimitDate(file, "10", "11", "2010");
  EXPECT_EQ(limit, Date(2010, 11, 10, 13, 45, 10));
  const Date leap = engine::MakeLimitDate(Date(2016, 2, 29, 8), "01", "03", "2015");
  EXPECT_EQ(leap, Date(2015, 3, 1, 8));
  // Pieces without a number read as 0, and the date type settles them.
  const Date empty = engine::MakeLimitDate(file, "", "", "");
  EXPECT_EQ(empty.Hour(), 13);
  const Date letters = engine::MakeLimitDate(file, "ab", "11", "2010");
  EXPECT_EQ(letters, Date(2010, 11, 0, 13, 45, 10));  // day 0: the last day of October
  EXPECT_EQ(letters.Day(), 31);
}

TEST(DateLimits, OddLengthTexts) {
  // A single limit longer than eight characters takes its year from its last four characters.
  LimitSettings s;
  s.rule = 10;
  s.creationLimit = "1010xx2012";
  s.creationMode = 0;
  EXPECT_FALSE(ApplyLimitFilter(s, 1, 1, {[] { return Date(2012, 10, 10, 5); }, {}}));
  // A range of eight characters: end day and month 0 in the start's year, which the date type
  // settles before the start, so the range holds no day.
  s.rule = 13;
  s.creationRange = "10102010";
  EXPECT_TRUE(ApplyLimitFilter(s, 1, 1, {[] { return Date(2010, 10, 10, 5); }, {}}));
}
