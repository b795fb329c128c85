#pragma once
// The line edit of a text field. A text too long to be shown whole it holds as a CutText, shows
// cut, and keeps whole on every road that changes or hands on what it shows: typing and deleting
// (the line edit's own editing, held by a validator to what CutText takes), pasting and dropping
// (made on the whole text, so a long text goes in whole and is shown cut), undo and redo (through
// the whole texts), cutting and copying by the keys, the context menu and the Edit menu, and the
// selection the X11 desktop pastes with the middle button. What it hands on is the whole text's
// part that the selection stands for, never the shown copy. A text shown whole is edited by the
// line edit's own means, but for a long paste or drop.
#include "platform/gui/CutText.h"

#include <QClipboard>
#include <QLineEdit>
#include <QValidator>
#include <functional>
#include <memory>

class CutTextEdit : public QLineEdit {
public:
  CutTextEdit();
  ~CutTextEdit() override;

  QString Whole() const { return cut_ ? cut_->Whole() : text(); }
  // Sets the text from code, shown cut where it is too long to be shown whole; its history starts
  // afresh.
  void SetWhole(const QString& text);
  // The part of the whole text that the selection stands for.
  QString SelectedWhole() const;
  // The field's own rules for what the user types, pastes and drops (may be null); owned from now.
  void SetRules(QValidator* rules);

  // The commands of the keys, the context menu and the Edit menu. Cut is refused (and told) where
  // the selection takes a "…", without touching the clipboard; Paste over such a selection too.
  void Cut();
  void Copy();
  void Paste(QClipboard::Mode mode = QClipboard::Clipboard);
  void Clear();
  void Undo();
  void Redo();

  // After each change the user made (not SetWhole).
  std::function<void()> Changed;
  // When an edit is refused because it would take a "…".
  std::function<void()> Refused;

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

private:
  class Guard;

  QValidator::State Validate(QString& input, int& position) const;
  void TakeLineEditChange();
  // Whether a key is one of the commands this edit runs itself (on a cut text; Paste on any); runs it.
  bool RunKey(const QKeyEvent& event);
  // Undo or redo: the line edit's own, or through the whole texts.
  void Step(void (QLineEdit::*own)(), bool (CutText::*whole)());
  // Cuts `range`: Cut, and the keys that delete to the end of the line.
  void CutRange(ShownRange range);
  // Whether the text is shown whole and stays so with `added` put over `range` (a drop: an empty
  // range), so that the line edit's own paste or drop may take it.
  bool StaysShownWhole(ShownRange range, const QString& added) const;
  // Replaces `range` of the shown text with `text` (pasted, dropped, or nothing for a cut) on the
  // whole text, as a step of its own; whether it did (refused: told, where it takes a "…").
  bool PutOver(ShownRange range, const QString& text);
  // Shows the cut text as it now is, with its selection.
  void ShowCut();
  // Puts the whole part of the selection in the X11 selection, where the line edit put the shown one.
  void KeepSelectionWhole();
  void Refuse() const;
  ShownRange Selected() const;

  std::unique_ptr<CutText> cut_;
  QValidator* rules_ = nullptr;
  // What was selected before the line edit's change (the line edit drops its selection first).
  ShownRange selectedBefore_;
  bool showing_ = false;
};
