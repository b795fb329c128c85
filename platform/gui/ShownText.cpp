#include "platform/gui/ShownText.h"

#include "platform/files/NativePath.h"
#include "platform/gui/CutText.h"

#include <QPainter>
#include <QStyle>

QString ShownText(const QString& text) { return IsShownWhole(text) ? text : CutText(text).Shown(); }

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
