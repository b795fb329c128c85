/*
 * Prepares texts for Qt's layout and draws labels whose line is wider than they are. A text to be
 * wrapped is first cut to its shown length and then scanned word by word, so widths are measured
 * on the cut text only, and just the words wider than the limit get break marks. The label elides
 * while painting, so the text it holds stays untouched.
 */
#include "platform/gui/ShownText.h"

#include "platform/files/NativePath.h"
#include "platform/gui/CutText.h"

#include <QPainter>
#include <QTextBoundaryFinder>
#include <QStyle>

QString ShownText(const QString& text) { return IsShownWhole(text) ? text : CutText(text).Shown(); }

namespace {

// The word with a break wherever the next character would take its line past `widest`: after
// the line's last "/", else before that character (never inside one).
QString BrokenToFit(const QString& word, const QFontMetrics& metrics, int widest) {
  QString broken;
  QString line;
  qsizetype afterSlash = 0;  // in line; 0: none
  QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, word);
  for (qsizetype from = 0, to = characters.toNextBoundary(); to != -1; from = to, to = characters.toNextBoundary()) {
    const QString character = word.sliced(from, to - from);
    // Loops because a cut after a slash can leave a rest that is still too wide; with no slash
    // left the whole line goes, which ends the loop. With room for six equally wide characters,
    // "ab/cdefg" overflows at "f", breaks after "ab/" and carries on with "cde".
    while (!line.isEmpty() && metrics.horizontalAdvance(line + character) > widest) {
      const qsizetype cut = afterSlash > 0 ? afterSlash : line.size();
      broken += line.first(cut) + kWordBreak;
      line.remove(0, cut);
      afterSlash = 0;
    }
    line += character;
    if (character == u"/") afterSlash = line.size();
  }
  return broken + line;
}

}  // namespace

QString ShownWrappedText(const QString& text, const QFontMetrics& metrics, int widest) {
  QString shown = ShownText(text);
  for (qsizetype at = 0; at < shown.size();) {
    qsizetype end = at;
    while (end < shown.size() && shown[end] != u' ' && shown[end] != u'\n') ++end;
    const QString word = shown.sliced(at, end - at);
    if (metrics.horizontalAdvance(word) > widest) {
      const QString broken = BrokenToFit(word, metrics, widest);
      shown.replace(at, end - at, broken);
      // The word has grown by its breaks, so the scan must go on behind its new end.
      end = at + broken.size();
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
