#include "platform/gui/TextControls.h"

#include "platform/files/NativePath.h"
#include "platform/gui/Boundary.h"
#include "platform/gui/CutTextEdit.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/SharedProxyStyle.h"
#include "platform/gui/ShownText.h"
#include "platform/text/Text.h"

#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QRegularExpressionValidator>
#include <QStyleOptionFrame>
#include <QTimer>
#include <utility>

namespace {

// The characters that no one-line field takes from the user.
bool IsControlCharacter(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }

// Takes the user's typing and pasting without the refused characters and no longer than the limit
// in characters (whole code points: an emoji is one, and never half of one is kept), then holds it
// to the mask (when there is one). Text set by code passes as it is.
class RefusingValidator : public QValidator {
public:
  RefusingValidator(QString refused, const QString& maskPattern, int limit, std::function<bool()> byCode,
                    QObject* parent)
      : QValidator(parent), refused_(std::move(refused)), limit_(limit), byCode_(std::move(byCode)) {
    if (!maskPattern.isEmpty()) mask_ = new QRegularExpressionValidator(QRegularExpression(maskPattern), this);
  }

  State validate(QString& input, int& position) const override {
    if (byCode_()) return Acceptable;
    QString kept;
    int keptPosition = position;
    for (int i = 0; i < input.size(); ++i) {
      if (IsControlCharacter(input[i]) || refused_.contains(input[i])) {
        if (i < position) --keptPosition;
      } else {
        kept += input[i];
      }
    }
    input = kept;
    position = keptPosition;
    if (limit_ > 0) CutToLimit(input, position);
    return mask_ ? mask_->validate(input, position) : Acceptable;
  }

private:
  // What was typed or pasted ends at the insertion point: its characters that do not fit are cut
  // from there backwards, as a field with a length limit takes only what fits.
  void CutToLimit(QString& input, int& position) const {
    for (int over = Len(input) - limit_; over > 0; --over) {
      int at = position > 0 ? position : int(input.size());
      const int units = at >= 2 && input[at - 1].isLowSurrogate() && input[at - 2].isHighSurrogate() ? 2 : 1;
      input.remove(at - units, units);
      if (position > 0) position -= units;
    }
  }

  QString refused_;
  int limit_;
  std::function<bool()> byCode_;
  QRegularExpressionValidator* mask_ = nullptr;
};

// Told when an edit would take the part of a text that is not shown.
const char* const kCutEditRefused =
    "This text is too long to be shown whole: the \u2026 stands for the part not shown, which cannot be "
    "changed here. Select all to replace the whole text.";

// The pattern of a "#" mask: each "#" one optional digit, any other character itself.
QString MaskPattern(const QString& mask) {
  QString pattern;
  for (QChar c : mask) pattern += c == '#' ? QStringLiteral("\\d?") : QRegularExpression::escape(QString(c)) + "?";
  return pattern;
}

Qt::Alignment ToQt(TextAlign align) {
  switch (align) {
    case TextAlign::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
    case TextAlign::Right: return Qt::AlignRight | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

}  // namespace

Label::Label(Window& window, QString name) : RectControl(window, std::move(name)) {
  label_ = new ElidingLabel();
  label_->setTextFormat(Qt::PlainText);
  label_->setAttribute(Qt::WA_TransparentForMouseEvents, false);
  Attach(label_);
}

QString Label::Text() const { return text_; }

void Label::SetText(const QString& text) {
  text_ = text;
  QString shown = nativepath::Shown(text);
  if (!multiline_) shown.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\r', u' ').replace(u'\n', u' ');
  label_->setText(ShownText(shown));
}

void Label::SetAlignment(TextAlign align) {
  label_->setAlignment(label_->wordWrap() ? (ToQt(align) & ~Qt::AlignVCenter) | Qt::AlignTop : ToQt(align));
}

void Label::SetMultiline(bool on) {
  multiline_ = on;
  SetText(text_);
  label_->setWordWrap(on);
  if (on) label_->setAlignment((label_->alignment() & ~Qt::AlignVertical_Mask) | Qt::AlignTop);
}

TextField::TextField(Window& window, QString name) : RectControl(window, std::move(name)) {
  edit_ = new CutTextEdit();
  Attach(edit_);
  edit_->Changed = [this] {
    if (TextChange) DeliverUserEvent([this] { TextChange(); });
  };
  edit_->Refused = [this] { TellEditRefused(); };
  QObject::connect(edit_, &QLineEdit::cursorPositionChanged, [this] {
    if (SelChange) DeliverUserEvent([this] { SelChange(); });
  });
  QObject::connect(edit_, &QLineEdit::selectionChanged, [this] {
    if (SelChange) DeliverUserEvent([this] { SelChange(); });
  });
}

TextField::~TextField() = default;

QString TextField::Text() const { return edit_->Whole(); }

void TextField::SetText(const QString& text) {
  const int oldStart = SelStart();
  const int oldLength = SelLength();
  {
    ProgrammaticChange change(*this);
    edit_->SetWhole(text);
  }
  if (TextChange) TextChange();
  if (SelChange && (SelStart() != oldStart || SelLength() != oldLength)) SelChange();
}

void TextField::SetAlignment(TextAlign align) { edit_->setAlignment(ToQt(align)); }

int TextField::LimitText() const { return limit_; }

void TextField::SetLimitText(int characters) {
  // Counted in whole characters by the validator: the line edit's own limit counts UTF-16 units
  // and would keep half of a character beyond the basic plane.
  limit_ = characters > 0 ? characters : 0;
  InstallValidator();
}

void TextField::SetMask(const QString& mask) {
  mask_ = mask;
  InstallValidator();
}

void TextField::SetRefusedCharacters(const QString& characters) {
  refused_ = characters;
  InstallValidator();
}

void TextField::InstallValidator() {
  const QString pattern = mask_.isEmpty() ? QString() : MaskPattern(mask_);
  QValidator* rules = nullptr;
  if (!refused_.isEmpty() || limit_ > 0)
    rules = new RefusingValidator(refused_, pattern, limit_, [this] { return IsProgrammatic(); }, edit_);
  else if (!pattern.isEmpty())
    rules = new QRegularExpressionValidator(QRegularExpression(pattern), edit_);
  edit_->SetRules(rules);
}

// Once the key is done with (a box shown from within the field's own handling of the key would run
// an event loop in the middle of it); one for a key held down.
void TextField::TellEditRefused() {
  if (std::exchange(tellingRefusal_, true)) return;
  QTimer::singleShot(0, edit_, [this] {
    tellingRefusal_ = false;
    DeliverEvent([] { MsgBox(QString::fromUtf8(kCutEditRefused), msgbox::NoteIcon); });
  });
}

namespace {

// Draws a line edit's frame as it looks without the focus.
class NoFocusRingStyle : public QProxyStyle {
public:
  using QProxyStyle::QProxyStyle;

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    if ((element == PE_PanelLineEdit || element == PE_FrameLineEdit) && frame && (frame->state & State_HasFocus)) {
      QStyleOptionFrame unfocused(*frame);
      unfocused.state &= ~State_HasFocus;
      QProxyStyle::drawPrimitive(element, &unfocused, painter, widget);
      return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
  }
};

QStyle* NoFocusRing() { return SharedProxyStyle<NoFocusRingStyle>(); }

}  // namespace

bool TextField::FocusRing() const { return edit_->style() != NoFocusRing(); }

void TextField::SetFocusRing(bool on) {
  if (on == FocusRing()) return;
  edit_->setStyle(on ? nullptr : NoFocusRing());
}

int TextField::SelStart() const {
  return edit_->hasSelectedText() ? edit_->selectionStart() : edit_->cursorPosition();
}

void TextField::SetSelStart(int position) {
  const int old = SelStart();
  const int oldLength = SelLength();
  {
    ProgrammaticChange change(*this);
    edit_->setCursorPosition(position);
  }
  if (SelChange && (SelStart() != old || SelLength() != oldLength)) SelChange();
}

int TextField::SelLength() const { return int(edit_->selectedText().size()); }

void TextField::SetSelLength(int length) {
  const int start = SelStart();
  const int oldLength = SelLength();
  {
    ProgrammaticChange change(*this);
    edit_->setSelection(start, length);
  }
  if (SelChange && SelLength() != oldLength) SelChange();
}

QString TextField::SelText() const { return edit_->SelectedWhole(); }

bool TextField::ReadOnly() const { return edit_->isReadOnly(); }

void TextField::SetReadOnly(bool on) { edit_->setReadOnly(on); }
