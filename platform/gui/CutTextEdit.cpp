/*
 * Line edit for texts too long to show whole: cut_ then holds the text and its history, and the
 * line edit only a shown copy; while cut_ is null, the line edit's own text is the text. The line
 * edit's own edits pass Validate and then reach the whole text in TakeLineEditChange, while
 * pastes, cuts and drops that it can't do itself go through PutOver. showing_ is set while this
 * code puts text in, so that neither of those two takes it for an edit by the user.
 */
#include "platform/gui/CutTextEdit.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QTimer>

// Holds the line edit's own edits of a cut text to what CutText takes, after the field's rules.
class CutTextEdit::Guard : public QValidator {
public:
  explicit Guard(CutTextEdit& edit) : QValidator(&edit), edit_(edit) {}
  State validate(QString& input, int& position) const override { return edit_.Validate(input, position); }

private:
  CutTextEdit& edit_;
};

CutTextEdit::CutTextEdit() {
  // The guard's constructor makes this edit its parent, which deletes it; its reference to the
  // edit therefore stays valid.
  setValidator(new Guard(*this));
  // Validate and TakeLineEditChange need the range that an edit replaced, so they read this
  // remembered one and not the selection of the moment.
  connect(this, &QLineEdit::selectionChanged, this, [this] {
    selectedBefore_ = hasSelectedText() ? Selected() : ShownRange{};
  });
  connect(this, &QLineEdit::textChanged, this, [this] { TakeLineEditChange(); });
  // Typing on where the last edit left off is one step to undo; the insertion point moved
  // elsewhere ends it.
  connect(this, &QLineEdit::cursorPositionChanged, this, [this](int, int now) {
    // One character typed at 5 leaves Selection().to at 6: a cursor arriving at 6 keeps the step
    // open, one arriving at 3 ends it.
    if (cut_ && !showing_ && now != cut_->Selection().to) cut_->EndStep();
  });
}

CutTextEdit::~CutTextEdit() = default;

// Starts afresh: a former CutText goes with its history, and Changed is not called.
void CutTextEdit::SetWhole(const QString& text) {
  cut_ = IsShownWhole(text) ? nullptr : std::make_unique<CutText>(text);
  QScopedValueRollback showing(showing_, true);
  setText(cut_ ? cut_->Shown() : text);
}

QString CutTextEdit::SelectedWhole() const { return cut_ ? cut_->WholePart(Selected()) : selectedText(); }

// Takes ownership of the rules and deletes the former ones; null leaves the field without rules.
void CutTextEdit::SetRules(QValidator* rules) {
  delete rules_;
  rules_ = rules;
  if (rules_) rules_->setParent(this);
}

ShownRange CutTextEdit::Selected() const {
  if (!hasSelectedText()) return {cursorPosition(), cursorPosition()};
  return {selectionStart(), selectionEnd()};
}

QValidator::State CutTextEdit::Validate(QString& input, int& position) const {
  if (showing_) return QValidator::Acceptable;
  // The rules go first because they may rewrite input and position, and CutText has to judge the
  // text as it will stand. A text they find invalid is turned down without a call to Refused.
  const QValidator::State state = rules_ ? rules_->validate(input, position) : QValidator::Acceptable;
  if (state == QValidator::Invalid || !cut_ || cut_->Takes(input, position, selectedBefore_)) return state;
  Refuse();
  return QValidator::Invalid;
}

// The line edit changed its text by its own editing (what Guard let through), or by a road that
// does not ask Guard first; the shown copy never becomes the text: such a change is undone.
void CutTextEdit::TakeLineEditChange() {
  if (showing_) return;
  if (cut_ && !cut_->Edit(text(), cursorPosition(), selectedBefore_)) {
    // Put off until the line edit is done with the change it is still reporting. The whole text is
    // as it was, so Changed is not called.
    QTimer::singleShot(0, this, [this] { ShowCut(); });
    return;
  }
  if (Changed) Changed();
}

void CutTextEdit::Refuse() const {
  if (Refused) Refused();
}

void CutTextEdit::ShowCut() {
  // A SetWhole with a short text may have come between the timer's start and this call.
  if (!cut_) return;
  {
    QScopedValueRollback showing(showing_, true);
    setText(cut_->Shown());
  }
  // setText moves the cursor, so the selection is set after it. The cursor ends at selection.to,
  // the place the cursorPositionChanged handler compares with, so this move ends no step.
  const ShownRange selection = cut_->Selection();
  if (selection.Empty())
    setCursorPosition(int(selection.to));
  else
    setSelection(int(selection.from), int(selection.to - selection.from));
}

void CutTextEdit::Cut() {
  if (!cut_) {
    cut();
    return;
  }
  if (!isReadOnly() && hasSelectedText()) CutRange(Selected());
}

// Needs cut_ to be set, which the callers check.
void CutTextEdit::CutRange(ShownRange range) {
  if (range.Empty()) return;
  if (!cut_->Replaceable(range)) {
    Refuse();
    return;
  }
  // Read before PutOver changes the whole text, but put on the clipboard only once the edit was
  // made, so a refused cut leaves the clipboard as it was.
  const QString part = cut_->WholePart(range);
  if (PutOver(range, {})) QGuiApplication::clipboard()->setText(part);
}

void CutTextEdit::Copy() {
  if (!cut_) {
    copy();
    return;
  }
  if (hasSelectedText() && echoMode() == Normal) QGuiApplication::clipboard()->setText(cut_->WholePart(Selected()));
}

void CutTextEdit::Paste(QClipboard::Mode mode) {
  if (isReadOnly()) return;
  const QString text = QGuiApplication::clipboard()->text(mode);
  const ShownRange range = Selected();
  // A short text pasted into a field that shows its text whole: the line edit's own paste. (Its
  // own would keep no more than 32767 characters of a long one.)
  if (StaysShownWhole(range, text)) {
    // paste() reads the ordinary clipboard only, so text from the mouse selection is inserted by
    // hand; insert() also replaces what is selected.
    if (mode == QClipboard::Clipboard)
      paste();
    else if (!text.isEmpty() || hasSelectedText())
      insert(text);
    return;
  }
  // An empty text over a selection deletes it; with nothing selected there is nothing to do.
  if (!text.isEmpty() || !range.Empty()) PutOver(range, text);
}

bool CutTextEdit::StaysShownWhole(ShownRange range, const QString& added) const {
  // Counts the length after the edit: 100 characters with 20 selected and 50 added make 130.
  return !cut_ && text().size() - (range.to - range.from) + added.size() <= kLongestShownText;
}

// Replaces a range of the shown text as one step of its own and shows the result. False means that
// nothing was replaced, and a field that showed its text whole stays so.
bool CutTextEdit::PutOver(ShownRange range, const QString& text) {
  std::unique_ptr<CutText> made;  // for a field that showed its text whole
  CutText& cut = cut_ ? *cut_ : *(made = std::make_unique<CutText>(this->text()));
  if (!cut.Replaceable(range)) {
    Refuse();
    return false;
  }
  QString edited = cut.Shown();
  // With "abcdef" shown, "XYZ" over {2, 4} gives "abXYZef" and the cursor at 5.
  edited.replace(range.from, range.to - range.from, text);
  int cursor = int(range.from + text.size());
  if (rules_ && rules_->validate(edited, cursor) == QValidator::Invalid) return false;
  // Ended before and after the edit, so that it neither joins the typing before it nor is joined
  // by the typing that follows.
  cut.EndStep();
  if (!cut.Edit(edited, cursor, range)) {
    Refuse();
    return false;
  }
  cut.EndStep();
  cut.Recut();
  // Adopted only now that the edit is made, and before ShowCut, which reads cut_. From here cut_
  // stays set, however short the text becomes, until SetWhole decides again.
  if (made) cut_ = std::move(made);
  ShowCut();
  if (Changed) Changed();
  return true;
}

void CutTextEdit::Clear() {
  // del() is an edit of the line edit's own, so it passes Validate and TakeLineEditChange as
  // typing does.
  if (!isReadOnly() && hasSelectedText()) del();
}

void CutTextEdit::Undo() { Step(&QLineEdit::undo, &CutText::Undo); }

void CutTextEdit::Redo() { Step(&QLineEdit::redo, &CutText::Redo); }

// The line edit's own undo reports its change through textChanged, which leads to Changed. For a
// cut text ShowCut silences that road, so Changed is called here.
void CutTextEdit::Step(void (QLineEdit::*own)(), bool (CutText::*whole)()) {
  if (!cut_) {
    (this->*own)();
    return;
  }
  if (isReadOnly() || !(cut_.get()->*whole)()) return;
  ShowCut();
  if (Changed) Changed();
}

bool CutTextEdit::RunKey(const QKeyEvent& event) {
  // Comes before the test of cut_ because a long paste can turn a field that shows its text whole
  // into a cut one.
  if (event.matches(QKeySequence::Paste)) {
    const bool selection = event.key() == Qt::Key_Insert && event.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                           QGuiApplication::clipboard()->supportsSelection();
    Paste(selection ? QClipboard::Selection : QClipboard::Clipboard);
    return true;
  }
  if (!cut_) return false;
  if (event.matches(QKeySequence::Undo)) {
    Undo();
  } else if (event.matches(QKeySequence::Redo)) {
    Redo();
  } else if (event.matches(QKeySequence::Cut)) {
    Cut();
  } else if (event.matches(QKeySequence::Copy)) {
    Copy();
  } else if (event.matches(QKeySequence::DeleteEndOfLine)) {
    // Refused where a "…" lies after the cursor, unless the cursor is at 0: then the range is all
    // that is shown and the whole text goes.
    if (!isReadOnly()) CutRange({cursorPosition(), text().size()});
  } else if (event.matches(QKeySequence::DeleteCompleteLine)) {
    if (!isReadOnly()) CutRange({0, text().size()});
  } else {
    return false;
  }
  return true;
}

void CutTextEdit::keyPressEvent(QKeyEvent* event) {
  if (RunKey(*event)) {
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
  // The key may have changed the selection, as Shift with an arrow does.
  KeepSelectionWhole();
}

void CutTextEdit::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton && !isReadOnly() && QGuiApplication::clipboard()->supportsSelection()) {
    // Without this the paste would replace the selection instead of inserting at the cursor.
    deselect();
    Paste(QClipboard::Selection);
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton) KeepSelectionWhole();
}

// Where the platform has a mouse selection, the line edit offers its shown text there, "…"
// included; this puts the whole part in its place.
void CutTextEdit::KeepSelectionWhole() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (cut_ && hasSelectedText() && clipboard->supportsSelection())
    clipboard->setText(cut_->WholePart(Selected()), QClipboard::Selection);
}

// The line edit's own drop inserts at the drop point, as this one does; a text dropped in whole.
void CutTextEdit::dropEvent(QDropEvent* event) {
  const QString text = event->mimeData()->text();
  // The empty range says that a drop replaces nothing, so the dropped text counts in full.
  if (text.isNull() || isReadOnly() || StaysShownWhole({}, text)) {
    QLineEdit::dropEvent(event);
    return;
  }
  const int at = cursorPositionAt(event->position().toPoint());
  setCursorPosition(at);
  event->acceptProposedAction();
  PutOver({at, at}, text);
}

// The line edit's own menu, its items run by this edit (the line edit's own would undo to and copy
// the shown copy of a cut text, and paste no more than 32767 characters).
void CutTextEdit::contextMenuEvent(QContextMenuEvent* event) {
  auto* menu = new QMenu(this);
  // popup() returns while the menu is still open, so the menu lives on the heap and deletes itself
  // on closing.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const bool editable = !isReadOnly();
  const bool selected = hasSelectedText();
  const auto add = [&](const QString& caption, QKeySequence::StandardKey key, bool enabled, auto run) {
    QString text = caption;
    if (key != QKeySequence::UnknownKey && !QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus))
      text += u'\t' + QKeySequence(key).toString(QKeySequence::NativeText);
    QAction* action = menu->addAction(text);
    action->setEnabled(enabled);
    connect(action, &QAction::triggered, this, run);
  };
  if (editable) {
    add(QLineEdit::tr("&Undo"), QKeySequence::Undo, cut_ ? cut_->CanUndo() : isUndoAvailable(), [this] { Undo(); });
    add(QLineEdit::tr("&Redo"), QKeySequence::Redo, cut_ ? cut_->CanRedo() : isRedoAvailable(), [this] { Redo(); });
    menu->addSeparator();
    add(QLineEdit::tr("Cu&t"), QKeySequence::Cut, selected, [this] { Cut(); });
  }
  add(QLineEdit::tr("&Copy"), QKeySequence::Copy, selected, [this] { Copy(); });
  if (editable) {
    add(QLineEdit::tr("&Paste"), QKeySequence::Paste, !QGuiApplication::clipboard()->text().isEmpty(),
        [this] { Paste(); });
    add(QLineEdit::tr("Delete"), QKeySequence::UnknownKey, selected, [this] { Clear(); });
  }
  menu->addSeparator();
  add(QLineEdit::tr("Select All"), QKeySequence::SelectAll, !text().isEmpty() && selectedText() != text(),
      [this] { selectAll(); });
  menu->popup(event->globalPos());
}
