#include "platform/gui/TextControls.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {

// The characters that no one-line field takes from the user.
bool IsControlCharacter(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }

// Takes the user's typing and pasting without the refused characters, then holds it to the mask
// (when there is one). Text set by code passes as it is.
class RefusingValidator : public QValidator {
public:
  RefusingValidator(QString refused, const QString& maskPattern, std::function<bool()> byCode, QObject* parent)
      : QValidator(parent), refused_(std::move(refused)), byCode_(std::move(byCode)) {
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
    return mask_ ? mask_->validate(input, position) : Acceptable;
  }

private:
  QString refused_;
  std::function<bool()> byCode_;
  QRegularExpressionValidator* mask_ = nullptr;
};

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
  label_ = new QLabel();
  label_->setTextFormat(Qt::PlainText);
  label_->setAttribute(Qt::WA_TransparentForMouseEvents, false);
  Attach(label_);
}

QString Label::Text() const { return label_->text(); }

void Label::SetText(const QString& text) { label_->setText(text); }

void Label::SetAlignment(TextAlign align) {
  label_->setAlignment(label_->wordWrap() ? (ToQt(align) & ~Qt::AlignVCenter) | Qt::AlignTop : ToQt(align));
}

void Label::SetMultiline(bool on) {
  label_->setWordWrap(on);
  if (on) label_->setAlignment((label_->alignment() & ~Qt::AlignVertical_Mask) | Qt::AlignTop);
}

TextField::TextField(Window& window, QString name) : RectControl(window, std::move(name)) {
  edit_ = new QLineEdit();
  Attach(edit_);
  QObject::connect(edit_, &QLineEdit::textChanged, [this] {
    if (TextChange) DeliverUserEvent([this] { TextChange(); });
  });
  QObject::connect(edit_, &QLineEdit::cursorPositionChanged, [this] {
    if (SelChange) DeliverUserEvent([this] { SelChange(); });
  });
  QObject::connect(edit_, &QLineEdit::selectionChanged, [this] {
    if (SelChange) DeliverUserEvent([this] { SelChange(); });
  });
}

QString TextField::Text() const { return edit_->text(); }

void TextField::SetText(const QString& text) {
  const int oldStart = SelStart();
  const int oldLength = SelLength();
  {
    ProgrammaticChange change(*this);
    edit_->setText(text);
  }
  if (TextChange) TextChange();
  if (SelChange && (SelStart() != oldStart || SelLength() != oldLength)) SelChange();
}

void TextField::SetAlignment(TextAlign align) { edit_->setAlignment(ToQt(align)); }

int TextField::LimitText() const { return edit_->maxLength() == 32767 ? 0 : edit_->maxLength(); }

void TextField::SetLimitText(int characters) { edit_->setMaxLength(characters > 0 ? characters : 32767); }

void TextField::SetMask(const QString& mask) {
  mask_ = mask;
  InstallValidator();
}

void TextField::SetRefusedCharacters(const QString& characters) {
  refused_ = characters;
  InstallValidator();
}

void TextField::InstallValidator() {
  const QValidator* old = edit_->validator();
  const QString pattern = mask_.isEmpty() ? QString() : MaskPattern(mask_);
  if (!refused_.isEmpty())
    edit_->setValidator(new RefusingValidator(refused_, pattern, [this] { return IsProgrammatic(); }, edit_));
  else if (!pattern.isEmpty())
    edit_->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit_));
  else
    edit_->setValidator(nullptr);
  delete old;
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

QString TextField::SelText() const { return edit_->selectedText(); }

bool TextField::ReadOnly() const { return edit_->isReadOnly(); }

void TextField::SetReadOnly(bool on) { edit_->setReadOnly(on); }
