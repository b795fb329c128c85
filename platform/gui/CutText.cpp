#include "platform/gui/CutText.h"

#include <algorithm>
#include <utility>

namespace {

const QChar kEllipsis(0x2026);

// The first and the last `length` UTF-16 units of text, one fewer where a character would be
// cut in half.
QStringView Head(QStringView text, qsizetype length) {
  if (length > 0 && text[length - 1].isHighSurrogate()) --length;
  return text.first(length);
}
QStringView Tail(QStringView text, qsizetype length) {
  if (length > 0 && text[text.size() - length].isLowSurrogate()) --length;
  return text.last(length);
}

}  // namespace

CutText::CutText(const QString& whole) : whole_(whole) { CutWhole(); }

void CutText::CutWhole() {
  shown_.clear();
  pieces_.clear();
  if (IsShownWhole(whole_)) {
    Copy(0, whole_.size());
    return;
  }
  shown_.reserve(kLongestCutShown);
  for (qsizetype from = 0; from <= whole_.size();) {
    if (shown_.size() >= kLongestShownText) {
      shown_ += kEllipsis;
      break;
    }
    qsizetype end = whole_.indexOf(u'\n', from);
    if (end < 0) end = whole_.size();
    const QStringView line = QStringView(whole_).sliced(from, end - from);
    if (line.size() <= kLongestShownLine) {
      Copy(from, line.size());
    } else {
      const qsizetype tail = Tail(line, kLongestShownLine / 2).size();
      Copy(from, Head(line, kLongestShownLine / 2).size());
      shown_ += kEllipsis;
      Copy(end - tail, tail);
    }
    if (end == whole_.size()) break;
    Copy(end, 1);  // the line end
    from = end + 1;
  }
}

// Appends whole_[wholeFrom, +length) to the shown text, as part of the last piece where it goes on
// from it in both texts.
void CutText::Copy(qsizetype wholeFrom, qsizetype length) {
  if (length == 0) return;
  if (!pieces_.empty() && pieces_.back().shownFrom + pieces_.back().length == shown_.size() &&
      pieces_.back().wholeFrom + pieces_.back().length == wholeFrom)
    pieces_.back().length += length;
  else
    pieces_.push_back({shown_.size(), wholeFrom, length});
  shown_ += QStringView(whole_).sliced(wholeFrom, length);
}

ShownRange CutText::Clamped(ShownRange range) const {
  range.from = std::clamp<qsizetype>(range.from, 0, shown_.size());
  range.to = std::clamp<qsizetype>(range.to, 0, shown_.size());
  if (range.to < range.from) std::swap(range.from, range.to);
  return range;
}

// The shortest change that ends where the insertion point is (what the two texts share at their
// start and at their end is left out), widened to what was selected: an edit replaces all of the
// selection, also where what it put in begins or ends as the selection did ("a…z" selected, "a"
// typed).
CutText::Change CutText::ChangeTo(const QString& edited, qsizetype cursor, ShownRange selected) const {
  cursor = std::clamp<qsizetype>(cursor, 0, edited.size());
  const qsizetype shorter = std::min(shown_.size(), edited.size());
  qsizetype end = 0;
  while (end < shorter && end < edited.size() - cursor &&
         shown_[shown_.size() - 1 - end] == edited[edited.size() - 1 - end])
    ++end;
  qsizetype start = 0;
  while (start < shorter - end && start < cursor && shown_[start] == edited[start]) ++start;
  qsizetype from = start;
  qsizetype to = shown_.size() - end;
  if (!selected.Empty()) {
    selected = Clamped(selected);
    from = std::min(from, selected.from);
    to = std::max(to, selected.to);
  }
  return {from, to, edited.sliced(from, edited.size() - (shown_.size() - to) - from)};
}

qsizetype CutText::PieceOf(ShownRange range) const {
  for (qsizetype i = 0; i < qsizetype(pieces_.size()); ++i) {
    const Piece& piece = pieces_[size_t(i)];
    if (piece.shownFrom <= range.from && range.to <= piece.shownFrom + piece.length) return i;
  }
  // Typed after a "…" that ends the text: added at the end of the whole text.
  if (range.Empty() && range.from == shown_.size()) return qsizetype(pieces_.size());
  return -1;
}

// The place in the whole text of a place in the shown text; right after a "…", the place after
// what it leaves out.
qsizetype CutText::WholeAt(qsizetype shownAt) const {
  for (const Piece& piece : pieces_) {
    if (shownAt < piece.shownFrom) return piece.wholeFrom;
    if (shownAt <= piece.shownFrom + piece.length) return piece.wholeFrom + (shownAt - piece.shownFrom);
  }
  return whole_.size();
}

// The place in the shown text of a place in the whole text; one that a "…" leaves out, right
// after that "…".
qsizetype CutText::ShownAt(qsizetype wholeAt) const {
  for (const Piece& piece : pieces_) {
    if (wholeAt < piece.wholeFrom) return piece.shownFrom;
    if (wholeAt <= piece.wholeFrom + piece.length) return piece.shownFrom + (wholeAt - piece.wholeFrom);
  }
  return shown_.size();
}

QString CutText::WholePart(ShownRange range) const {
  range = Clamped(range);
  const qsizetype from = WholeAt(range.from);
  return whole_.sliced(from, WholeAt(range.to) - from);
}

bool CutText::Replaceable(ShownRange range) const {
  range = Clamped(range);
  return IsAll(range) || PieceOf(range) >= 0;
}

bool CutText::Takes(const QString& edited, qsizetype cursor, ShownRange selected) const {
  if (edited == shown_) return true;  // nothing changed (the line edit checks its text as it is)
  const Change change = ChangeTo(edited, cursor, selected);
  return Replaceable({change.from, change.to});
}

bool CutText::Edit(const QString& edited, qsizetype cursor, ShownRange selected) {
  if (edited == shown_) {  // nothing changed (a selection typed over with itself)
    if (!selected.Empty()) EndStep();
    cursor = std::clamp<qsizetype>(cursor, 0, shown_.size());
    selection_ = {cursor, cursor};
    return true;
  }
  const Change change = ChangeTo(edited, cursor, selected);
  const ShownRange replaced{change.from, change.to};
  const bool all = IsAll(replaced);
  const qsizetype at = all ? 0 : PieceOf(replaced);
  if (at < 0) return false;
  // An undo selects again what the edit replaced where it was selected, else puts the insertion
  // point where typing began or after what was deleted.
  const qsizetype undoneAt = change.inserted.isEmpty() ? change.to : change.from;
  View before{shown_, pieces_, selected.Empty() ? ShownRange{undoneAt, undoneAt} : replaced};
  qsizetype wholeAt = 0;
  QString removed;
  if (all) {  // all of it: the text is what was typed
    removed = std::exchange(whole_, change.inserted);
    pieces_.assign(1, {0, 0, whole_.size()});
  } else {
    if (at == qsizetype(pieces_.size())) pieces_.push_back({change.from, whole_.size(), 0});
    Piece& piece = pieces_[size_t(at)];
    wholeAt = piece.wholeFrom + (change.from - piece.shownFrom);
    removed = whole_.sliced(wholeAt, change.to - change.from);
    whole_.replace(wholeAt, change.to - change.from, change.inserted);
    const qsizetype grown = change.inserted.size() - (change.to - change.from);
    piece.length += grown;
    for (size_t later = size_t(at) + 1; later < pieces_.size(); ++later) {
      pieces_[later].shownFrom += grown;
      pieces_[later].wholeFrom += grown;
    }
  }
  shown_ = edited;
  const qsizetype after = change.from + change.inserted.size();
  selection_ = {after, after};
  if (!selected.Empty()) EndStep();  // what replaces a selection begins a step
  Record(wholeAt, std::move(removed), change.inserted, std::move(before));
  return true;
}

void CutText::Record(qsizetype at, QString removed, const QString& inserted, View before) {
  steps_.erase(steps_.begin() + qsizetype(done_), steps_.end());
  if (stepOpen_ && !steps_.empty()) {
    Step& last = steps_.back();
    if (!last.deleting && removed.isEmpty() && at == last.at + last.inserted.size()) {  // typed on
      last.inserted += inserted;
      return;
    }
    if (last.deleting && inserted.isEmpty() && at + removed.size() == last.at) {  // Backspace again
      last.at = at;
      last.removed.prepend(removed);
      return;
    }
    if (last.deleting && inserted.isEmpty() && at == last.at) {  // Delete again
      last.removed += removed;
      return;
    }
  }
  steps_.push_back({at, std::move(removed), inserted, inserted.isEmpty(), std::move(before), {}});
  done_ = steps_.size();
  stepOpen_ = true;
}

void CutText::Show(const View& view) {
  shown_ = view.shown;
  pieces_ = view.pieces;
  selection_ = view.selection;
}

bool CutText::Undo() {
  if (!CanUndo()) return false;
  Step& step = steps_[--done_];
  step.after = {shown_, pieces_, selection_};
  whole_.replace(step.at, step.inserted.size(), step.removed);
  Show(step.before);
  stepOpen_ = false;
  return true;
}

bool CutText::Redo() {
  if (!CanRedo()) return false;
  Step& step = steps_[done_++];
  whole_.replace(step.at, step.removed.size(), step.inserted);
  Show(step.after);
  stepOpen_ = false;
  return true;
}

bool CutText::Recut() {
  if (shown_.size() <= kLongestCutShown) return false;
  const qsizetype from = WholeAt(selection_.from);
  const qsizetype to = WholeAt(selection_.to);
  CutWhole();
  selection_ = {ShownAt(from), ShownAt(to)};
  return true;
}
