#pragma once
// A text shown cut (ShownText) that the user edits as shown: each edit of the shown text is made
// on the whole text. The shown text is pieces copied from the whole text with a "…" between two
// pieces (the middle of a long line) or after the last (the lines left out); an edit that falls
// within a piece, or inserts beside a "…", changes the whole text there. An edit that takes a "…"
// would drop what the user cannot see, so it is refused, unless it replaces all that is shown:
// then the whole text is replaced. Undo and redo step through whole texts, each with the shown
// text it had, so the shown copy never becomes the text.
#include "platform/gui/ShownText.h"

#include <QString>
#include <vector>

// The most characters a cut text shows: kLongestShownText, one more line cut in its middle, its
// line end and the "…" for the lines left out.
inline constexpr qsizetype kLongestCutShown = kLongestShownText + kLongestShownLine + 2;

// A stretch [from, to) of a shown text; an empty one is an insertion point.
struct ShownRange {
  qsizetype from = 0;
  qsizetype to = 0;
  bool Empty() const { return from == to; }
  bool operator==(const ShownRange&) const = default;
};

class CutText {
public:
  explicit CutText(const QString& whole);
  const QString& Whole() const { return whole_; }
  const QString& Shown() const { return shown_; }

  // The part of the whole text that `range` of the shown text stands for: what it shows, and for
  // each "…" in it what that leaves out; the whole text for all that is shown.
  QString WholePart(ShownRange range) const;
  // Whether an edit may replace `range`: it takes no "…", or it is all that is shown.
  bool Replaceable(ShownRange range) const;

  // Whether Edit takes the shown text edited into `edited`, the insertion point at `cursor` (the
  // end of what was typed or pasted, the place of what was deleted), where the edit replaced what
  // was `selected` (nothing: an empty range).
  bool Takes(const QString& edited, qsizetype cursor, ShownRange selected = {}) const;
  // Makes that edit on the whole text; refused (false), nothing changes. The edit joins the last
  // step of the history where it types or deletes on from it, else (and where it replaces a
  // selection) it starts a step of its own.
  bool Edit(const QString& edited, qsizetype cursor, ShownRange selected = {});
  // The next edit starts a step of its own (a paste, a cut, the insertion point moved away from
  // where the last edit left it).
  void EndStep() { stepOpen_ = false; }

  bool CanUndo() const { return done_ > 0; }
  bool CanRedo() const { return done_ < steps_.size(); }
  // Takes back the last step, or makes again the last one taken back: the whole text and the
  // shown text as they were then. False when there is none.
  bool Undo();
  bool Redo();
  // What to select in the shown text after an edit (the insertion point after it), an undo (what
  // was selected before the step, or where it was made) or a redo (as after the edit).
  ShownRange Selection() const { return selection_; }

  // Shows the whole text cut afresh where the shown text grew longer than a cut shows (a long
  // text pasted); the selection stays where it was in the whole text, or after the "…" that now
  // hides it. Whether it did.
  bool Recut();

private:
  // A run of the shown text copied from the whole text.
  struct Piece {
    qsizetype shownFrom;
    qsizetype wholeFrom;
    qsizetype length;
  };
  // What an edit replaced in the shown text: [from, to) by `inserted`.
  struct Change {
    qsizetype from;
    qsizetype to;
    QString inserted;
  };
  // The shown text as it was at a step.
  struct View {
    QString shown;
    std::vector<Piece> pieces;
    ShownRange selection;
  };
  // A step of the history: the whole text's [at, at + removed.size()) became `inserted`.
  struct Step {
    qsizetype at;
    QString removed;
    QString inserted;
    bool deleting;  // began by deleting: goes on with further deletions, else with further typing
    View before;
    View after;  // taken when the step is undone
  };

  void CutWhole();
  void Copy(qsizetype wholeFrom, qsizetype length);
  Change ChangeTo(const QString& edited, qsizetype cursor, ShownRange selected) const;
  bool IsAll(ShownRange range) const { return range.from == 0 && range.to == shown_.size(); }
  // The piece a range falls in (pieces_.size() for an insertion after a "…" that ends the text),
  // or -1 when it takes a "…".
  qsizetype PieceOf(ShownRange range) const;
  qsizetype WholeAt(qsizetype shownAt) const;
  qsizetype ShownAt(qsizetype wholeAt) const;
  ShownRange Clamped(ShownRange range) const;
  void Record(qsizetype at, QString removed, const QString& inserted, View before);
  void Show(const View& view);

  QString whole_;
  QString shown_;
  std::vector<Piece> pieces_;
  ShownRange selection_;
  std::vector<Step> steps_;
  size_t done_ = 0;  // steps_[0, done_) are made, the rest taken back
  bool stepOpen_ = false;
};
