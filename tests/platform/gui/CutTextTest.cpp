// A long text edited as it is shown cut: each edit of the shown text is made on the whole text,
// undo and redo step through whole texts, and a selection stands for the whole part it shows.
#include "platform/gui/CutText.h"
#include "tests/platform/QStringPrint.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

const QString kEllipsis(QChar(0x2026));

// A line cut in its middle and a short one: shown as the head, "…", the tail, a line end, "short".
struct LongText {
  QString head = QString(kLongestShownLine / 2, u'a');
  QString middle = QString(100000, u'm');
  QString tail = QString(kLongestShownLine / 2, u'z');
  QString whole = head + middle + tail + "\nshort";
  qsizetype ellipsis = head.size();             // where the "…" is shown
  qsizetype shownSize = ellipsis + 1 + tail.size() + 6;
};

// Typing inserts at the insertion point and leaves it after what was typed; a deletion leaves it
// where the text went.
bool Type(CutText& cut, qsizetype at, const QString& typed) {
  return cut.Edit(QString(cut.Shown()).insert(at, typed), at + typed.size());
}
bool Remove(CutText& cut, qsizetype from, qsizetype to) {
  return cut.Edit(QString(cut.Shown()).remove(from, to - from), from);
}
// Typed letter by letter, as keys arrive.
bool TypeKeys(CutText& cut, qsizetype at, const QString& typed) {
  for (qsizetype i = 0; i < typed.size(); ++i)
    if (!Type(cut, at + i, typed.sliced(i, 1))) return false;
  return true;
}

}  // namespace

// The user edits the text as shown: each edit is made on the whole text, where the text shown is a
// copy of it; one that would take a "…" is refused, unless it replaces all that is shown.
TEST(CutText, EditsOfTheShownTextAreMadeOnTheWholeText) {
  const QString head = QString(kLongestShownLine / 2, u'a');
  const QString tail = QString(kLongestShownLine / 2, u'z');
  const QString line = head + QString(100000, u'm') + tail;
  const QString whole = line + "\nshort";  // shown: head, "…", tail, a line end, "short"
  const qsizetype ellipsis = head.size();
  const qsizetype shownSize = ellipsis + 1 + tail.size() + 6;
  struct Case {
    const char* label;
    QString text;
    std::function<bool(CutText&)> edit;
    bool taken;
    QString after;
  };
  const QString many = QString("line\n").repeated(2000);  // shown: the first lines, then "…"
  const Case cases[] = {
      {"typed at the start", whole, [&](CutText& c) { return Type(c, 0, "x"); }, true, "x" + whole},
      {"typed at the end", whole, [&](CutText& c) { return Type(c, shownSize, "x"); }, true, whole + "x"},
      {"typed right before the …", whole, [&](CutText& c) { return Type(c, ellipsis, "x"); }, true,
       head + "x" + line.sliced(head.size()) + "\nshort"},
      {"typed right after the …", whole, [&](CutText& c) { return Type(c, ellipsis + 1, "x"); }, true,
       line.chopped(tail.size()) + "x" + tail + "\nshort"},
      {"a letter deleted in the tail", whole, [&](CutText& c) { return Remove(c, shownSize - 5, shownSize - 4); },
       true, line + "\nhort"},
      {"two edits: the first moves the second's place", whole,
       [&](CutText& c) { return Type(c, 0, "12") && Type(c, ellipsis + 3, "y") && Remove(c, 0, 1); }, true,
       "2" + line.chopped(tail.size()) + "y" + tail + "\nshort"},
      {"the … deleted alone", whole, [&](CutText& c) { return Remove(c, ellipsis, ellipsis + 1); }, false, whole},
      {"a stretch across the … deleted", whole, [&](CutText& c) { return Remove(c, 10, ellipsis + 10); }, false,
       whole},
      {"all that is shown replaced", whole, [&](CutText& c) { return c.Edit("new", 3); }, true, "new"},
      {"all that is shown deleted", whole, [&](CutText& c) { return c.Edit(QString(), 0); }, true, QString()},
      {"all that is shown selected and typed over with its own first letter", whole,
       [&](CutText& c) { return c.Edit("a", 1, {0, c.Shown().size()}); }, true, "a"},
      {"a \u2026 typed, then deleted as any letter", whole,
       [&](CutText& c) { return Type(c, 3, kEllipsis) && Remove(c, 3, 4); }, true, whole},
      {"nothing changed, a stretch across the \u2026 selected", whole,
       [&](CutText& c) { return c.Takes(c.Shown(), 3, {2, ellipsis + 2}) && c.Edit(c.Shown(), 3, {2, ellipsis + 2}); },
       true, whole},
      {"typed after the … that ends the lines shown", many,
       [&](CutText& c) { return Type(c, c.Shown().size(), "x"); }, true, many + "x"},
      {"the … that ends the lines shown deleted", many,
       [&](CutText& c) { return Remove(c, c.Shown().size() - 1, c.Shown().size()); }, false, many},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CutText cut(c.text);
    ASSERT_EQ(cut.Shown(), ShownText(c.text));
    const QString shownBefore = cut.Shown();
    EXPECT_EQ(c.edit(cut), c.taken);
    EXPECT_EQ(cut.Whole().size(), c.after.size());
    EXPECT_TRUE(cut.Whole() == c.after);
    if (!c.taken) {
      EXPECT_TRUE(cut.Shown() == shownBefore);
    }
  }
}

// Undo takes back a step of edits and redo makes it again, each to the whole text and the shown
// text as they were: all of a long text typed over and undone is the long text again, never the
// copy that was shown. Typing or deleting on from where the last edit stopped is one step.
TEST(CutText, UndoAndRedoStepThroughWholeTexts) {
  const LongText t;
  const qsizetype all = t.shownSize;
  struct Case {
    const char* label;
    std::function<bool(CutText&)> edits;
    int undos;
    QString afterUndos;
  };
  const Case cases[] = {
      {"all selected and typed over", [&](CutText& c) { return c.Edit("n", 1, {0, all}) && TypeKeys(c, 1, "ew"); },
       1, t.whole},
      {"all selected and deleted", [&](CutText& c) { return c.Edit({}, 0, {0, all}); }, 1, t.whole},
      {"typed on in one place: one step", [&](CutText& c) { return TypeKeys(c, t.ellipsis + 1, "xyz"); }, 1,
       t.whole},
      {"typed in two places: two steps", [&](CutText& c) { return Type(c, 0, "x") && Type(c, all + 1, "y"); }, 1,
       "x" + t.whole},
      {"Backspace held, then Delete: one step",
       [&](CutText& c) { return Remove(c, 4, 5) && Remove(c, 3, 4) && Remove(c, 3, 4); }, 1, t.whole},
      {"a selection typed over after typing: two steps",
       [&](CutText& c) { return Type(c, 0, "x") && c.Edit("y" + c.Shown().sliced(2), 1, {0, 2}); }, 1,
       "x" + t.whole},
      {"typing parted by EndStep: two steps",
       [&](CutText& c) {
         const bool typed = Type(c, 0, "x");
         c.EndStep();
         return typed && Type(c, 1, "y");
       },
       1, "x" + t.whole},
      {"a paste after typing, undone twice", [&](CutText& c) {
         const bool typed = Type(c, all, "x");
         c.EndStep();
         return typed && Type(c, all + 1, "pasted");
       },
       2, t.whole},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CutText cut(t.whole);
    const QString shownBefore = cut.Shown();
    ASSERT_TRUE(c.edits(cut));
    const QString edited = cut.Whole();
    const QString shownEdited = cut.Shown();
    for (int i = 0; i < c.undos; ++i) EXPECT_TRUE(cut.Undo());
    EXPECT_EQ(cut.Whole().size(), c.afterUndos.size());
    EXPECT_TRUE(cut.Whole() == c.afterUndos);
    if (c.afterUndos == t.whole) {
      EXPECT_TRUE(cut.Shown() == shownBefore);
      EXPECT_FALSE(cut.CanUndo());
    }
    while (cut.Redo()) {
    }
    EXPECT_TRUE(cut.Whole() == edited);
    EXPECT_TRUE(cut.Shown() == shownEdited);
  }
}

// Undo selects again what the step replaced; redo puts the insertion point after it. An edit
// after an undo drops what was taken back.
TEST(CutText, UndoSelectsWhatItPutBackAndANewEditEndsRedo) {
  const LongText t;
  CutText cut(t.whole);
  ASSERT_TRUE(cut.Edit("new", 3, {0, t.shownSize}));
  ASSERT_TRUE(cut.Undo());
  EXPECT_EQ(cut.Selection(), (ShownRange{0, t.shownSize}));
  ASSERT_TRUE(cut.Redo());
  EXPECT_EQ(cut.Selection(), (ShownRange{3, 3}));
  ASSERT_TRUE(cut.Undo());
  ASSERT_TRUE(Type(cut, 0, "x"));
  EXPECT_FALSE(cut.CanRedo());
  EXPECT_FALSE(cut.Redo());
  EXPECT_TRUE(cut.Whole() == "x" + t.whole);
  ASSERT_TRUE(cut.Undo());
  EXPECT_TRUE(cut.Whole() == t.whole);
  EXPECT_FALSE(cut.Undo());
}

// A selection of the shown text stands for the whole text's part it shows, each "…" in it for
// what that leaves out: what cut and copy hand on. Only a part without a "…", or all, is replaced.
TEST(CutText, ASelectionStandsForTheWholePartItShows) {
  const LongText t;
  const QString many = QString("line\n").repeated(2000);  // shown: the first lines, then "…"
  const CutText cut(t.whole);
  const CutText lines(many);
  const qsizetype linesEnd = lines.Shown().size();
  struct Case {
    const char* label;
    const CutText& cut;
    ShownRange range;
    QString part;
    bool replaceable;
  };
  const Case cases[] = {
      {"all", cut, {0, t.shownSize}, t.whole, true},
      {"within the head", cut, {1, 4}, "aaa", true},
      {"across the \u2026", cut, {t.ellipsis - 2, t.ellipsis + 3}, "aa" + t.middle + "zz", false},
      {"the \u2026 alone", cut, {t.ellipsis, t.ellipsis + 1}, t.middle, false},
      {"right before the \u2026", cut, {t.ellipsis, t.ellipsis}, {}, true},
      {"right after the \u2026", cut, {t.ellipsis + 1, t.ellipsis + 1}, {}, true},
      {"from the tail to the end", cut, {t.shownSize - 7, t.shownSize}, "z\nshort", true},
      {"the \u2026 that ends the lines shown", lines, {linesEnd - 1, linesEnd}, many.sliced(linesEnd - 1), false},
      {"after that \u2026", lines, {linesEnd, linesEnd}, {}, true},
      {"all the lines", lines, {0, linesEnd}, many, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.cut.WholePart(c.range).size(), c.part.size());
    EXPECT_TRUE(c.cut.WholePart(c.range) == c.part);
    EXPECT_EQ(c.cut.Replaceable(c.range), c.replaceable);
  }
}

// A long text pasted makes the shown text longer than a cut shows: it is shown cut afresh, the
// insertion point after the "…" that hides the end of the paste; undo brings back the text and
// the shown text before it. A short paste is shown as pasted.
TEST(CutText, ALongTextPutInIsShownCutAfresh) {
  const LongText t;
  const QString pasted = QString(60000, u'p') + "|";
  CutText cut(t.whole);
  ASSERT_TRUE(Type(cut, 0, "short paste"));
  EXPECT_FALSE(cut.Recut());
  EXPECT_TRUE(cut.Shown().startsWith("short paste"));
  cut.EndStep();
  const QString shownBefore = cut.Shown();
  const QString wholeBefore = cut.Whole();
  ASSERT_TRUE(cut.Edit(pasted, pasted.size(), {0, cut.Shown().size()}));
  cut.EndStep();
  ASSERT_TRUE(cut.Recut());
  EXPECT_TRUE(cut.Whole() == pasted);
  EXPECT_TRUE(cut.Shown() == ShownText(pasted));
  EXPECT_EQ(cut.Selection(), (ShownRange{cut.Shown().size(), cut.Shown().size()}));
  ASSERT_TRUE(Type(cut, cut.Shown().size(), "!"));  // typed at the end of the whole text
  EXPECT_TRUE(cut.Whole() == pasted + "!");
  ASSERT_TRUE(cut.Undo());
  ASSERT_TRUE(cut.Undo());
  EXPECT_TRUE(cut.Whole() == wholeBefore);
  EXPECT_TRUE(cut.Shown() == shownBefore);
  ASSERT_TRUE(cut.Redo());
  EXPECT_TRUE(cut.Shown() == ShownText(pasted));
}
