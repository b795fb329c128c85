#include "platform/gui/ShownText.h"

#include "platform/NativePath.h"

#include <QPainter>
#include <QStyle>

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

QString ShownText(const QString& text) {
  if (IsShownWhole(text)) return text;
  QString shown;
  shown.reserve(kLongestShownText + kLongestShownLine + 2);
  for (qsizetype from = 0; from <= text.size();) {
    if (shown.size() >= kLongestShownText) {
      shown += kEllipsis;
      break;
    }
    qsizetype end = text.indexOf(u'\n', from);
    if (end < 0) end = text.size();
    const QStringView line = QStringView(text).sliced(from, end - from);
    if (line.size() <= kLongestShownLine)
      shown += line;
    else
      shown.append(Head(line, kLongestShownLine / 2)).append(kEllipsis).append(Tail(line, kLongestShownLine / 2));
    if (end == text.size()) break;
    shown += u'\n';
    from = end + 1;
  }
  return shown;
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
