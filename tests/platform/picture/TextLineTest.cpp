// A long line of text: where it may be cut into pieces, and that the pieces drawn side by side
// are the line Qt draws whole.
#include "platform/picture/Graphics.h"
#include "platform/picture/TextLine.h"
#include "platform/picture/TextPieces.h"

#include <QFontMetricsF>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

QString repeated(const QString& unit, qsizetype atLeast) {
  QString text;
  while (text.size() < atLeast) text += unit;
  return text;
}

}  // namespace

TEST(TextPieces, CutsOnlyWhereTheLineIsLaidOutAlikeOnBothSides) {
  // `|` marks the place asked about.
  struct {
    const char* text;
    bool rightToLeft;
    bool may;
  } cases[] = {
      {"ab|c", false, true},
      {"word |next", false, true},
      {"word| next", false, false},             // before a space
      {"a|\u0301", false, false},               // before a combining mark
      {"\u0915\u094D|\u0937", false, false},    // after a virama: a conjunct
      {"\u0915|\u093E", false, false},          // before a spacing vowel sign
      {"a\u200D|b", false, false},              // after a joiner
      {"\u0E01|\u0E33", false, false},          // Thai SARA AM reaches over the consonant
      {"\u1100|\u1161", false, false},          // conjoining Hangul jamo
      {"\U0001F642|a", false, true},            // after a whole pair
      {"ab|\U0001D400", false, false},          // before a pair
      {"abc |\u05E9", false, false},            // before a right-to-left letter in a left-to-right line
      {"\u05E9\u05DC|\u05D5", true, true},      // Hebrew letters do not join
      {"\u05E9 |a", true, false},               // before a left-to-right letter in a right-to-left line
      {"\u0645\u0631|\u062D", true, false},     // joining Arabic letters
      {"\u0645\u0631 |\u062D", true, true},     // an Arabic word after a space
      {"12|34", false, false},                  // numbers are not strong
  };
  for (const auto& c : cases) {
    QString text = QString::fromUtf8(c.text);
    const qsizetype at = text.indexOf(u'|');
    text.remove(at, 1);
    EXPECT_EQ(MayCutBefore(text, c.rightToLeft, at), c.may) << c.text;
  }
}

TEST(TextPieces, PiecesAreCutAfterSpacesOrWhereTheyMustBe) {
  // A line of at most `length` characters is whole.
  EXPECT_EQ(TextPieceStarts(QString(100, u'a'), false, 100, 1000), std::vector<qsizetype>{0});
  // Words: every piece after a space, between half the length and the length.
  const QString words = repeated("Watermark text, ", 5000);
  const std::vector<qsizetype> starts = TextPieceStarts(words, false, 100, 1000);
  ASSERT_GT(starts.size(), 50u);
  for (size_t k = 1; k < starts.size(); ++k) {
    EXPECT_EQ(words[starts[k] - 1], u' ') << starts[k];
    EXPECT_GE(starts[k] - starts[k - 1], 50);
    EXPECT_LE(starts[k] - starts[k - 1], 100);
  }
  // No place to cut: at most `most` characters a piece, never inside a pair.
  const QString emoji = repeated(QString::fromUtf8("\U0001F642"), 5001);
  const std::vector<qsizetype> forced = TextPieceStarts(emoji, false, 100, 1001);
  ASSERT_EQ(forced.size(), 5u);
  for (size_t k = 1; k < forced.size(); ++k) {
    EXPECT_FALSE(emoji[forced[k]].isLowSurrogate()) << forced[k];
    EXPECT_LE(forced[k] - forced[k - 1], 1002);
  }
  // Inside an explicit override there is no place to cut until it is closed.
  const QString overridden = QString(u'\u202E') + QString(300, u'a') + QString(u'\u202C') + QString(300, u'b');
  EXPECT_EQ(TextPieceStarts(overridden, false, 100, 1000), (std::vector<qsizetype>{0, 303, 403, 503}));
}

TEST(TextLine, ALongLineDrawnInPiecesIsTheWholeLine) {
  // Lines of a few thousand characters, within what Qt lays out whole, of several scripts and
  // directions; drawn whole and in pieces at places that show their start, middle and end.
  const QString units[] = {
      "The quick brown fox jumps over the lazy dog; AVAWAY Tj fi. ",
      QString::fromUtf8("Wörter und שלום עולם 123 und مرحبا بالعالم ok "),
      QString::fromUtf8("שלום עולם 123 hello, ok. "),
      QString::fromUtf8("مرحبا بالعالم لا 12 ok "),
      QString::fromUtf8("水印テスト e\u0301 \u0915\u094D\u0937 \u0E01\u0E33 "),
  };
  for (const QString& unit : units) {
    for (int size : {7, 40}) {
      const QString text = repeated(unit, 3000);
      const QFont font = ResolveFont("", size, false, size > 20);
      const TextLine line(text, font);
      ASSERT_GT(line.Pieces(), 1);
      const double width = QFontMetricsF(font).horizontalAdvance(text);
      EXPECT_DOUBLE_EQ(line.Width(), width);
      for (double share : {0.0, 0.5, 1.0}) {
        const QPointF origin(-(width - 400) * share + 0.25, 60);
        QImage whole(400, 90, QImage::Format_RGB32), pieces(400, 90, QImage::Format_RGB32);
        whole.fill(Qt::white);
        pieces.fill(Qt::white);
        for (QImage* image : {&whole, &pieces}) {
          QPainter painter(image);
          painter.setRenderHint(QPainter::TextAntialiasing);
          painter.setFont(font);
          if (image == &whole) painter.drawText(origin, text);
          else line.Draw(painter, origin);
        }
        EXPECT_EQ(pieces, whole) << unit.toStdString() << " at " << size << " px, " << share;
      }
    }
  }
}

TEST(TextLine, ALineBeyondQtsReachHasItsWholeWidth) {
  // 2^25 pixels is as far as Qt's 26.6 fixed-point advances reach; its own measure of this line
  // of 2^26 pixels wraps around to a width below zero.
  const QString unit = "Watermark ";
  const QFont font = ResolveFont("", 400, false, false);
  const QFontMetricsF metrics(font);
  const double unitWidth = metrics.horizontalAdvance(unit + unit) - metrics.horizontalAdvance(unit);
  const qsizetype repeats = qsizetype((1 << 26) / unitWidth);
  const TextLine line(repeated(unit, repeats * unit.size()), font);
  EXPECT_NEAR(line.Width(), repeats * unitWidth, 1e-6 * repeats * unitWidth);
  EXPECT_GT(line.Width(), 1 << 25);
}
