#include "platform/gui/ShownText.h"

#include "platform/files/NativePath.h"

#include <QPainter>
#include <QStyle>
#include <algorithm>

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

QString ShownText(const QString& text) { return IsShownWhole(text) ? text : CutText(text).Shown(); }

CutText::CutText(const QString& whole) : whole_(whole) {
  if (IsShownWhole(whole_)) {
    Copy(0, whole_.size());
    return;
  }
  shown_.reserve(kLongestShownText + kLongestShownLine + 2);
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

// The shortest change that ends where the insertion point is: what the two texts share at their
// start and at their end is left out.
CutText::Change CutText::ChangeTo(const QString& edited, qsizetype cursor) const {
  cursor = std::clamp<qsizetype>(cursor, 0, edited.size());
  const qsizetype shorter = std::min(shown_.size(), edited.size());
  qsizetype end = 0;
  while (end < shorter && end < edited.size() - cursor &&
         shown_[shown_.size() - 1 - end] == edited[edited.size() - 1 - end])
    ++end;
  qsizetype start = 0;
  while (start < shorter - end && start < cursor && shown_[start] == edited[start]) ++start;
  return {start, shown_.size() - end, edited.sliced(start, edited.size() - end - start)};
}

qsizetype CutText::PieceOf(const Change& change) const {
  for (qsizetype i = 0; i < qsizetype(pieces_.size()); ++i) {
    const Piece& piece = pieces_[size_t(i)];
    if (piece.shownFrom <= change.from && change.to <= piece.shownFrom + piece.length) return i;
  }
  // Typed after a "…" that ends the text: added at the end of the whole text.
  if (change.from == change.to && change.from == shown_.size()) return qsizetype(pieces_.size());
  return -1;
}

bool CutText::Takes(const QString& edited, qsizetype cursor) const {
  const Change change = ChangeTo(edited, cursor);
  return (change.from == 0 && change.to == shown_.size()) || PieceOf(change) >= 0;
}

bool CutText::Edit(const QString& edited, qsizetype cursor) {
  const Change change = ChangeTo(edited, cursor);
  if (change.from == 0 && change.to == shown_.size()) {  // all of it: the text is what was typed
    whole_ = shown_ = change.inserted;
    pieces_.assign(1, {0, 0, whole_.size()});
    return true;
  }
  const qsizetype at = PieceOf(change);
  if (at < 0) return false;
  const qsizetype grown = change.inserted.size() - (change.to - change.from);
  if (at == qsizetype(pieces_.size())) pieces_.push_back({change.from, whole_.size(), 0});
  Piece& piece = pieces_[size_t(at)];
  const qsizetype wholeFrom = piece.wholeFrom + (change.from - piece.shownFrom);
  whole_.replace(wholeFrom, change.to - change.from, change.inserted);
  piece.length += grown;
  for (size_t later = size_t(at) + 1; later < pieces_.size(); ++later) {
    pieces_[later].shownFrom += grown;
    pieces_[later].wholeFrom += grown;
  }
  shown_ = edited;
  return true;
}

QString ShownWrappedText(const QString& text, const QFontMetrics& metrics, int widest) {
  QString shown = ShownText(text);
  for (qsizetype at = 0; at < shown.size();) {
    qsizetype end = at;
    while (end < shown.size() && shown[end] != u' ' && shown[end] != u'\n') ++end;
    const QString word = shown.sliced(at, end - at);
    if (metrics.horizontalAdvance(word) > widest) {
      const QString elided = metrics.elidedText(word, Qt::ElideMiddle, widest);
      shown.replace(at, end - at, elided);
      end = at + elided.size();
    }
    at = end + 1;
  }
  return shown;
}

QVariant KeptText(const QString& text) { return nativepath::IsText(text) ? QVariant() : QVariant(text); }

void ElidingLabel::paintEvent(QPaintEvent* event) {
  const QRect room = contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
  const QFontMetrics metrics = fontMetrics();
  if (wordWrap() || metrics.horizontalAdvance(text()) <= room.width()) {
    QLabel::paintEvent(event);
    return;
  }
  QPainter painter(this);
  drawFrame(&painter);
  style()->drawItemText(&painter, room, int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                        isEnabled(), metrics.elidedText(text(), Qt::ElideRight, room.width()), foregroundRole());
}
