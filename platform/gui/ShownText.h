#pragma once
// What the controls hand to Qt's text layout. Laying out a text costs time and memory for its
// whole length (a 20 MB text held a window for minutes, 200 MB crashed inside Qt), while a control
// shows at most a screen's width of each line. So every control shows a long text cut, and a
// one-line label ends a text wider than itself with "…"; what the control holds stays whole.
#include <QFontMetrics>
#include <QLabel>
#include <QString>
#include <QVariant>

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

// A text for a label that wraps its lines at most `widest` pixels wide (a message box): ShownText,
// with places to break (kWordBreak) in each word wider than that, after a "/" where one falls on
// the line, so that a long path or name is shown whole over several lines: a label wraps only
// between words, and would run a longer one past its edge. What is copied from the label is to
// be the text itself.
QString ShownWrappedText(const QString& text, const QFontMetrics& metrics, int widest);
// A place where a line may break, which shows nothing (ZERO WIDTH SPACE).
inline constexpr QChar kWordBreak(0x200B);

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
