#include "platform/gui/TextControls.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {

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
  if (mask.isEmpty()) {
    edit_->setValidator(nullptr);
    return;
  }
  QString pattern;
  for (QChar c : mask) pattern += c == '#' ? QStringLiteral("\\d?") : QRegularExpression::escape(QString(c)) + "?";
  edit_->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit_));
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
