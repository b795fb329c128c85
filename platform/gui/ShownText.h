#pragma once
// What the controls hand to Qt's text layout. Laying out a text costs time and memory for its
// whole length (a 20 MB text held a window for minutes, 200 MB crashed inside Qt), while a control
// shows at most a screen's width of each line. So every control shows a long text cut, and a
// one-line label ends a text wider than itself with "…"; what the control holds stays whole.
#include <QFontMetrics>
#include <QLabel>
#include <QString>
#include <QVariant>
#include <vector>

// The most characters a text may have to be shown as it is.
inline constexpr qsizetype kLongestShownText = 4096;
// The most characters of one line of a longer text that are shown: wider than any screen in any
// font size the program uses.
inline constexpr qsizetype kLongestShownLine = 1024;

// The text as a control shows it: a text of up to kLongestShownText characters as it is; a longer
// one line by line, a line of more than kLongestShownLine characters as its start, "…" and its
// end (never cut inside a character), up to about kLongestShownText characters in all, the rest
// as "…".
QString ShownText(const QString& text);
// Whether ShownText leaves the text as it is.
inline bool IsShownWhole(const QString& text) { return text.size() <= kLongestShownText; }

// A text shown cut (ShownText) that the user edits as shown: each edit of the shown text is made
// on the whole text. The shown text is pieces copied from the whole text with a "…" between two
// pieces (the middle of a long line) or after the last (the lines left out); an edit that falls
// within a piece, or inserts beside a "…", changes the whole text there. An edit that takes a "…"
// would drop what the user cannot see, so it is refused, unless it replaces all that is shown:
// then the whole text is replaced.
class CutText {
public:
  explicit CutText(const QString& whole);
  const QString& Whole() const { return whole_; }
  const QString& Shown() const { return shown_; }
  // Whether Edit takes the shown text edited into `edited`, the insertion point at `cursor` (the
  // end of what was typed or pasted, the place of what was deleted).
  bool Takes(const QString& edited, qsizetype cursor) const;
  // Makes that edit on the whole text; refused (false), nothing changes.
  bool Edit(const QString& edited, qsizetype cursor);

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
  Change ChangeTo(const QString& edited, qsizetype cursor) const;
  // The piece the change falls in (pieces_.size() for an insertion after the last "…"), or -1
  // when it takes a "…".
  qsizetype PieceOf(const Change& change) const;
  void Copy(qsizetype wholeFrom, qsizetype length);

  QString whole_;
  QString shown_;
  std::vector<Piece> pieces_;
};

// A text for a label that wraps its lines at most `widest` pixels wide (a message box): ShownText,
// and each word wider than that elided in its middle, so that a long path or name shows its start
// and its end instead of running past the label's edge.
QString ShownWrappedText(const QString& text, const QFontMetrics& metrics, int widest);

// An item of a list or a popup shows its text as text (nativepath::Shown: a name that is not UTF-8
// with U+FFFD for each byte kept) and gives back the text it was given, which it keeps under
// kKeptTextRole where the two differ.
inline constexpr int kKeptTextRole = Qt::UserRole + 1;
// What an item keeps under kKeptTextRole for its text: the text where it is shown otherwise, else
// nothing (an invalid QVariant).
QVariant KeptText(const QString& text);
// The text an item was given, from what it keeps and what it shows.
inline QString GivenText(const QVariant& kept, const QString& shown) { return kept.isValid() ? kept.toString() : shown; }

// A label whose one line ends in "…" where it is wider than the label (a wrapped label draws as
// QLabel does).
class ElidingLabel : public QLabel {
protected:
  void paintEvent(QPaintEvent* event) override;
};
