// A text field that shows a long text cut, edited at random on every road a user has (typing and
// deleting keys, a selection typed over, cut, copy and paste by the keys and the Edit menu,
// drops, undo and redo), checked after each step against what the edits do to the whole text.
#include "GuiTestSupport.h"
#include "doubles/ScriptedDialogs.h"
#include "platform/gui/CutText.h"
#include "platform/gui/EditCommands.h"
#include "platform/gui/TextControls.h"
#include "support/EventWait.h"
#include "tests/platform/QStringPrint.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <sstream>

namespace {

const QChar kEllipsis(0x2026);

// What the field shows, each "…" in it standing for hidden[k], the k-th part of the whole text it
// leaves out. The edits bring no "…" of their own.
struct Expected {
  QString shown;
  QStringList hidden;

  // A whole text as a field shows it: line by line, a "…" in a line for what its start and its
  // end leave out, a last line of "…" for the lines left out.
  static Expected Of(const QString& whole) {
    Expected e{ShownText(whole), {}};
    const QStringList shownLines = e.shown.split(u'\n');
    const QStringList wholeLines = whole.split(u'\n');
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < shownLines.size(); ++i) {
      const QString& line = shownLines[i];
      if (i + 1 == shownLines.size() && line == QString(kEllipsis) && e.shown.size() > 1) {
        e.hidden << whole.sliced(lineStart);
        break;
      }
      if (const qsizetype dot = line.indexOf(kEllipsis); dot >= 0)
        e.hidden << wholeLines[i].sliced(dot, wholeLines[i].size() - (line.size() - 1));
      lineStart += wholeLines[i].size() + 1;
    }
    return e;
  }

  QString Part(qsizetype from, qsizetype to) const {
    QString part;
    qsizetype k = QStringView(shown).first(from).count(kEllipsis);
    for (qsizetype i = from; i < to; ++i) part += shown[i] == kEllipsis ? hidden[k++] : QString(shown[i]);
    return part;
  }
  QString Whole() const { return Part(0, shown.size()); }
  bool IsAll(qsizetype from, qsizetype to) const { return from == 0 && to == shown.size(); }
  bool Replaceable(qsizetype from, qsizetype to) const {
    return IsAll(from, to) || !QStringView(shown).sliced(from, to - from).contains(kEllipsis);
  }
  void Replace(qsizetype from, qsizetype to, const QString& text) {
    if (IsAll(from, to)) hidden.clear();
    shown.replace(from, to - from, text);
    if (shown.size() > kLongestCutShown) *this = Of(Whole());  // a long text put in: shown cut afresh
  }
};

// What the edits should do: the text with each accepted edit made, the history of steps to undo
// (typing or deleting on from where the last edit left the insertion point is one step), the
// clipboard, the refusals told.
class Oracle {
public:
  enum class Join { Alone, Typing, Deleting };

  explicit Oracle(const QString& whole) : states_{Expected::Of(whole)} {}
  const Expected& Now() const { return states_[at_]; }

  // The insertion point put somewhere: typing on there continues the step only where the last
  // edit left it.
  void Place(qsizetype cursor) {
    if (cursor != lastEnd_) open_ = false;
  }
  // [from, to) of the shown text replaced by `text`; refused (and told) where it takes a "…". A
  // paste, a cut or a drop (`ownStep`) is a step of its own.
  bool Edit(qsizetype from, qsizetype to, const QString& text, Join join, bool ownStep = false) {
    // What changes nothing is no step: a paste that puts back what was there, a key that types
    // over a selection of that one letter.
    const QStringView replaced = QStringView(Now().shown).sliced(from, to - from);
    if (ownStep ? replaced == text : join == Join::Alone && text.size() == 1 && replaced == text) {
      open_ = false;
      lastEnd_ = from + text.size();
      return true;
    }
    if (!Now().Replaceable(from, to)) {
      ++refusals;
      return false;
    }
    const Join kind = text.isEmpty() ? Join::Deleting : Join::Typing;
    Expected next = Now();
    next.Replace(from, to, text);
    if (open_ && join != Join::Alone && join == kind_) {
      states_[at_] = next;
    } else {
      states_.resize(at_ + 1);
      states_.push_back(next);
      ++at_;
    }
    open_ = !ownStep;
    kind_ = kind;
    lastEnd_ = from + text.size();
    return true;
  }
  void Undo() {
    if (at_ == 0) return;
    --at_;
    open_ = false;
  }
  void Redo() {
    if (at_ + 1 == states_.size()) return;
    ++at_;
    open_ = false;
  }

  QString clipboard;
  qsizetype refusals = 0;

private:
  std::vector<Expected> states_;
  size_t at_ = 0;
  bool open_ = false;
  Join kind_ = Join::Alone;
  qsizetype lastEnd_ = -1;
};

using Rng = std::mt19937;

qsizetype Uniform(Rng& rng, qsizetype low, qsizetype high) {
  return std::uniform_int_distribution<qsizetype>(low, high)(rng);
}

QString Letters(Rng& rng, qsizetype length) {
  static const QString alphabet = "abz";  // few letters: edits that look alike at their ends
  QString text;
  for (qsizetype i = 0; i < length; ++i) text += alphabet[Uniform(rng, 0, alphabet.size() - 1)];
  return text;
}

// Lines, most of them too long to be shown whole; sometimes so many that the last are left out.
QString LongText(Rng& rng) {
  QStringList lines;
  while (lines.size() < 2 || lines.join(u'\n').size() <= kLongestShownText)
    lines << Letters(rng, Uniform(rng, 0, 9) < 6 ? Uniform(rng, 1100, 5000) : Uniform(rng, 0, 40));
  return lines.join(u'\n');
}

// A place in the shown text, often beside or on a "…" or at an end.
qsizetype Place(Rng& rng, const QString& shown) {
  std::vector<qsizetype> near;
  for (qsizetype i = 0; i < shown.size(); ++i)
    if (shown[i] == kEllipsis)
      for (qsizetype d : {-1, 0, 1, 2}) near.push_back(std::clamp<qsizetype>(i + d, 0, shown.size()));
  const qsizetype roll = Uniform(rng, 0, 9);
  if (roll < 4 && !near.empty()) return near[size_t(Uniform(rng, 0, qsizetype(near.size()) - 1))];
  if (roll < 6) return Uniform(rng, 0, 1) ? shown.size() : 0;
  return Uniform(rng, 0, shown.size());
}

class RandomEdits {
public:
  RandomEdits(Rng& rng, TextField& field, ScriptedDialogs& dialogs, Oracle& oracle)
      : rng_(rng), field_(field), edit_(qobject_cast<QLineEdit*>(field.Widget())), dialogs_(dialogs), oracle_(oracle) {}

  // One random step: what it did, for the log.
  std::string Step() {
    const QString shown = edit_->text();
    switch (Uniform(rng_, 0, 14)) {
      case 0:
      case 1: {
        const qsizetype at = Place(rng_, shown);
        const QString typed = Letters(rng_, Uniform(rng_, 1, 3));
        edit_->setCursorPosition(int(at));
        oracle_.Place(at);
        Expect(oracle_.Edit(at, at, typed, Oracle::Join::Typing));
        QTest::keyClicks(edit_, typed);
        return Say("type ", typed, " at ", at);
      }
      case 2: {
        const auto [from, to] = Select(shown);
        const QString typed = Letters(rng_, Uniform(rng_, 1, 3));
        Expect(oracle_.Edit(from, to, typed, from < to ? Oracle::Join::Alone : Oracle::Join::Typing));
        QTest::keyClicks(edit_, typed);
        return Say("type ", typed, " over ", from, "-", to);
      }
      case 3: {
        const QString typed = Letters(rng_, Uniform(rng_, 1, 3));
        oracle_.Place(shown.size());
        Expect(oracle_.Edit(0, shown.size(), typed, Oracle::Join::Alone));
        QTest::keySequence(edit_, QKeySequence::SelectAll);
        QTest::keyClicks(edit_, typed);
        return Say("select all, type ", typed);
      }
      case 4: {
        const qsizetype at = Place(rng_, shown);
        const bool back = Uniform(rng_, 0, 1);
        edit_->setCursorPosition(int(at));
        oracle_.Place(at);
        if (back && at > 0) Expect(oracle_.Edit(at - 1, at, {}, Oracle::Join::Deleting));
        if (!back && at < shown.size()) Expect(oracle_.Edit(at, at + 1, {}, Oracle::Join::Deleting));
        QTest::keyClick(edit_, back ? Qt::Key_Backspace : Qt::Key_Delete);
        return Say(back ? "Backspace at " : "Delete at ", at);
      }
      case 5: {
        const auto [from, to] = Select(shown);
        if (from < to)
          Expect(oracle_.Edit(from, to, {}, Oracle::Join::Alone));
        else if (from > 0)
          Expect(oracle_.Edit(from - 1, from, {}, Oracle::Join::Deleting));
        QTest::keyClick(edit_, Qt::Key_Backspace);
        return Say("Backspace over ", from, "-", to);
      }
      case 6:
      case 7: {
        const auto [from, to] = Select(shown);
        if (from < to && oracle_.Now().Replaceable(from, to)) oracle_.clipboard = oracle_.Now().Part(from, to);
        if (from < to) Expect(oracle_.Edit(from, to, {}, Oracle::Join::Alone, true));
        return Say(Command(MenuItem::Role::Cut, QKeySequence::Cut), "cut ", from, "-", to);
      }
      case 8: {
        const auto [from, to] = Select(shown);
        if (from < to) oracle_.clipboard = oracle_.Now().Part(from, to);
        return Say(Command(MenuItem::Role::Copy, QKeySequence::Copy), "copy ", from, "-", to);
      }
      case 9: {
        auto [from, to] = Select(shown);
        if (Uniform(rng_, 0, 1)) {  // at the insertion point
          edit_->setCursorPosition(int(to));
          from = to;
        }
        if (!oracle_.clipboard.isEmpty() || from < to)
          Expect(oracle_.Edit(from, to, oracle_.clipboard, Oracle::Join::Alone, true));
        return Say(Command(MenuItem::Role::Paste, QKeySequence::Paste), "paste ", oracle_.clipboard.size(),
                   " characters over ", from, "-", to);
      }
      case 10: {
        const auto [from, to] = Select(shown);
        if (from < to) Expect(oracle_.Edit(from, to, {}, Oracle::Join::Alone));
        RunEditCommand(MenuItem::Role::Clear);
        return Say("Edit menu Clear ", from, "-", to);
      }
      case 11: {
        oracle_.Undo();
        QTest::keySequence(edit_, QKeySequence::Undo);
        return "undo";
      }
      case 12: {
        oracle_.Redo();
        QTest::keySequence(edit_, QKeySequence::Redo);
        return "redo";
      }
      case 13: {  // the line edit checks its text as it is
        const auto [from, to] = Select(shown);
        if (Uniform(rng_, 0, 1)) {
          QTest::keyClick(edit_, Qt::Key_Return);
          return Say("Return with ", from, "-", to, " selected");
        }
        edit_->clearFocus();
        edit_->setFocus();
        return Say("the focus gone and back with ", from, "-", to, " selected");
      }
      default: {
        const QString dropped = Uniform(rng_, 0, 4) ? Letters(rng_, Uniform(rng_, 1, 4)) : Letters(rng_, 6000);
        const QPoint point(int(Uniform(rng_, 0, edit_->width() - 1)), edit_->height() / 2);
        const qsizetype at = edit_->cursorPositionAt(point);
        oracle_.Place(at);
        Expect(oracle_.Edit(at, at, dropped, Oracle::Join::Alone, true));
        QMimeData data;
        data.setText(dropped);
        QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit_, &enter);
        QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit_, &drop);
        return Say("drop ", dropped.size(), " characters at ", at);
      }
    }
  }

private:
  // Selects a stretch, as a mouse drag does: the insertion point at its end.
  std::pair<qsizetype, qsizetype> Select(const QString& shown) {
    qsizetype from = Place(rng_, shown);
    qsizetype to = Place(rng_, shown);
    if (to < from) std::swap(from, to);
    edit_->setSelection(int(from), int(to - from));
    oracle_.Place(to);
    return {from, to};
  }
  // A command given by its keys or, now and then, the Edit menu; which one, for the log.
  std::string Command(MenuItem::Role role, QKeySequence::StandardKey keys) {
    if (Uniform(rng_, 0, 2) == 0) {
      RunEditCommand(role);
      return "Edit menu: ";
    }
    QTest::keySequence(edit_, keys);
    return {};
  }
  // A refusal is told in a message box.
  void Expect(bool taken) {
    if (!taken) dialogs_.Press("OK", "too long to be shown whole");
  }
  template <class... Parts>
  static std::string Say(const Parts&... parts) {
    std::ostringstream out;
    ((out << Printable(parts)), ...);
    return out.str();
  }
  static std::string Printable(const QString& text) { return text.toStdString(); }
  template <class T>
  static const T& Printable(const T& value) {
    return value;
  }

  Rng& rng_;
  TextField& field_;
  QLineEdit* edit_;
  ScriptedDialogs& dialogs_;
  Oracle& oracle_;
};

// Runs seeds [first, first + count): PELBRIX_CUT_TEXT_SEED runs one seed (a failure names it).
std::pair<unsigned, unsigned> Seeds() {
  if (const char* seed = std::getenv("PELBRIX_CUT_TEXT_SEED")) return {unsigned(std::strtoul(seed, nullptr, 10)), 1};
  return {1, 40};
}

}  // namespace

// After every step the field holds the whole text with the accepted edits made (never the shown
// copy), shows what it should, the clipboard holds what cut and copy should have put there, each
// refusal is told once, and every change reaches TextChange.
TEST(CutTextField, EveryRoadKeepsTheWholeText) {
  auto window = guitest::Open(std::vector<FormRow>{FormRow(ControlKind::TextField, "Field").At(10, 10, 300, 22)}, true);
  auto* field = window->Get<TextField>("Field");
  auto* edit = qobject_cast<QLineEdit*>(field->Widget());
  window->TopLevel()->activateWindow();
  field->SetFocus();
  ASSERT_TRUE(testsupport::WaitUntil([&] { return QApplication::focusWidget() == edit; }));
  int changes = 0;
  field->TextChange = [&] { ++changes; };

  const auto [first, count] = Seeds();
  for (unsigned seed = first; seed < first + count; ++seed) {
    Rng rng(seed);
    const QString whole = LongText(rng);
    field->SetText(whole);
    Oracle oracle(whole);
    ASSERT_TRUE(oracle.Now().Whole() == whole) << "seed " << seed;
    QApplication::clipboard()->setText("clip");
    oracle.clipboard = "clip";
    ScriptedDialogs dialogs;
    RandomEdits edits(rng, *field, dialogs, oracle);
    std::string log = "seed " + std::to_string(seed) + " (PELBRIX_CUT_TEXT_SEED=" + std::to_string(seed) +
                      " runs it alone), " + std::to_string(whole.size()) + " characters:\n";
    for (int step = 0; step < 40; ++step) {
      const QString before = field->Text();
      const int changesBefore = changes;
      log += "  " + edits.Step();
      testsupport::HandleWaitingEvents();
      const Expected& now = oracle.Now();
      log += ": holds " + std::to_string(field->Text().size()) + " characters (" + std::to_string(now.Whole().size()) +
             " expected), shows " + std::to_string(edit->text().size()) + " (" + std::to_string(now.shown.size()) +
             ")\n";
      std::string wrong;
      if (field->Text() != now.Whole()) wrong += " the text held;";
      if (edit->text() != now.shown) wrong += " the text shown;";
      if (QApplication::clipboard()->text() != oracle.clipboard) wrong += " the clipboard;";
      if (dialogs.Messages().size() != oracle.refusals || dialogs.Pending() > 0) wrong += " the refusals told;";
      if (field->Text() != before && changes == changesBefore) wrong += " no TextChange;";
      if (!wrong.empty()) {
        ADD_FAILURE() << log << "wrong:" << wrong;
        dialogs.DropPending();
        return;
      }
    }
  }
}

// The field's context menu runs the same commands on the whole text.
TEST(CutTextField, TheContextMenuActsOnTheWholeText) {
  auto window = guitest::Open(std::vector<FormRow>{FormRow(ControlKind::TextField, "Field").At(10, 10, 300, 22)}, true);
  auto* field = window->Get<TextField>("Field");
  auto* edit = qobject_cast<QLineEdit*>(field->Widget());
  const QString head(kLongestShownLine / 2, u'a'), middle(100000, u'm'), tail(kLongestShownLine / 2, u'z');
  const QString text = head + middle + tail;
  // Shown 500 to 520: the head's last 12 characters, the "…", the tail's first 7.
  const QString across = head.last(12) + middle + tail.first(7);
  const auto choose = [&](const QString& item) {
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit, &request);
    auto* menu = edit->findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    for (QAction* action : menu->actions())
      if (action->text().startsWith(item)) action->trigger();
    menu->close();
    guitest::DeleteClosedWindows();
  };
  struct Case {
    const char* label;
    std::function<void()> before;
    const char* item;
    QString held;
    QString clipboard;
    bool refused;
  };
  const Case cases[] = {
      {"Undo of all typed over", [&] {
         edit->selectAll();
         QTest::keyClicks(edit, "new");
       }, "&Undo", text, "clip", false},
      {"Copy across the \u2026", [&] { edit->setSelection(500, 20); }, "&Copy", text, across, false},
      {"Cut across the \u2026", [&] { edit->setSelection(500, 20); }, "Cu&t", text, "clip", true},
      {"Paste over a stretch across the \u2026", [&] { edit->setSelection(500, 20); }, "&Paste", text, "clip", true},
      {"Paste at the end", [&] { edit->end(false); }, "&Paste", text + "clip", "clip", false},
      {"Cut of all", [&] { edit->selectAll(); }, "Cu&t", "", text, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    field->SetText(text);
    QApplication::clipboard()->setText("clip");
    ScriptedDialogs dialogs;
    if (c.refused) dialogs.Press("OK", "too long to be shown whole");
    c.before();
    choose(c.item);
    testsupport::HandleWaitingEvents();
    EXPECT_TRUE(field->Text() == c.held);
    EXPECT_TRUE(QApplication::clipboard()->text() == c.clipboard);
    EXPECT_EQ(dialogs.Messages().size(), c.refused ? 1 : 0);
  }
}

// A text too long to be shown whole pasted into a field that shows its text whole goes in whole
// (the line edit alone keeps 32767 characters of it) and is shown cut; undo takes it out again.
TEST(CutTextField, ALongPasteGoesInWholeAndIsShownCut) {
  auto window = guitest::Open(std::vector<FormRow>{FormRow(ControlKind::TextField, "Field").At(10, 10, 300, 22)}, true);
  auto* field = window->Get<TextField>("Field");
  auto* edit = qobject_cast<QLineEdit*>(field->Widget());
  const QString pasted = QString(40000, u'p') + "|end";
  field->SetText("short");
  edit->end(false);
  QApplication::clipboard()->setText(pasted);
  QTest::keySequence(edit, QKeySequence::Paste);
  EXPECT_TRUE(field->Text() == "short" + pasted);
  EXPECT_TRUE(edit->text() == ShownText(field->Text()));
  QTest::keySequence(edit, QKeySequence::Undo);
  EXPECT_EQ(field->Text(), "short");
}
