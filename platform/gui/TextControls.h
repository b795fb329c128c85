#pragma once
// Label (static text) and TextField (one line of editable text).
#include "platform/gui/Control.h"

class CutTextEdit;
class QLabel;

enum class TextAlign { Default = 0, Left = 1, Center = 2, Right = 3 };

// A one-line label shows each line end of its text as a blank, so a text of two lines is seen
// whole in a strip one line high; Text() is the text as set. A multiline label wraps its text and
// breaks it at line ends.
class Label : public RectControl {
public:
  Label(Window& window, QString name);
  QString Text() const;
  void SetText(const QString& text);
  void SetAlignment(TextAlign align);
  void SetMultiline(bool on);

private:
  QLabel* label_;
  QString text_;
  bool multiline_ = false;
};

// Setting Text from code runs TextChange before it returns, also when the text stays the same,
// and SelChange when the insertion point moved. The key filter is KeyDown (true drops the key);
// refused characters and the mask hold for typed and pasted text alike, while code may set any text.
// A text too long to be shown whole is shown cut (ShownText.h) and edited whole (CutTextEdit.h):
// what the user types, pastes or drops into what is shown goes into the whole text, undo and redo
// step through whole texts, cut and copy hand on the whole text's part, an edit that would take a
// "…" is refused and told in a message box, and Text() is always the whole text.
class TextField : public RectControl {
public:
  TextField(Window& window, QString name);
  ~TextField() override;
  QString Text() const;
  void SetText(const QString& text);
  void SetAlignment(TextAlign align);
  // The most characters the user can type or paste, counted as code points (an emoji is one
  // character); what does not fit is not taken, and a character is never split. 0: no limit.
  int LimitText() const;
  void SetLimitText(int characters);
  // An edit mask of "#" digit places ("########": up to eight digits) becomes a validator; an
  // empty mask accepts anything.
  void SetMask(const QString& mask);
  // Characters the user cannot type or paste into the field: these and every control character
  // (they are dropped from pasted text, the rest goes in). A text set by code keeps them until the
  // user edits it. Empty: none refused.
  void SetRefusedCharacters(const QString& characters);
  int SelStart() const;
  void SetSelStart(int position);
  int SelLength() const;
  void SetSelLength(int length);
  // The part of the text that the selection stands for (all of a "…" in it).
  QString SelText() const;
  bool ReadOnly() const;
  void SetReadOnly(bool on);
  // Whether the field's frame is drawn as focused while it has the focus (it is by default).
  bool FocusRing() const;
  void SetFocusRing(bool on);

  std::function<void()> TextChange;
  std::function<void()> SelChange;

protected:
  Qt::FocusPolicy UntabbedFocus() const override { return Qt::ClickFocus; }

private:
  void InstallValidator();
  void TellEditRefused();

  CutTextEdit* edit_;
  bool tellingRefusal_ = false;
  QString mask_;
  QString refused_;
  int limit_ = 0;
};
