#include "ui/prefs/editors/NameExample.h"

#include "engine/OutputNaming.h"
#include "platform/text/Text.h"

#include <QStringList>

namespace prefedit {
namespace {

using Form = ExampleForm;
using Trigger = ExampleTrigger;

constexpr ExampleChoice Edited(Form form) { return {form, ExamplePattern::Edited, true}; }

// A name as the example shows it: one that no file can have gives the reason the job refuses it.
QString ExampleName(const QString& name) {
  return engine::FitsAFileName(name) ? name : engine::NameTooLongReason();
}

// The names the job gives the first three images of a numbered job.
QString NumberedLines(const NameFields& fields, const QString& pattern) {
  engine::NamingSettings naming;
  naming.renameMode = RenameMode::Numbered;
  naming.number = ValInt(fields.number);
  naming.numberFormat = pattern;
  naming.increment = ValInt(fields.increment);
  naming.prefix = fields.prefix;
  naming.suffix = fields.suffix;
  QStringList lines;
  for (int i = 0; i < 3; ++i) {
    const engine::NamingResult named = engine::MakeOutputName(naming, OriginalNamePlaceholder());
    lines << ExampleName(named.outputName);
    naming.number = named.nextNumber;
  }
  return lines.join(EndOfLine());
}

// The name the job gives a source in one of the single-name modes.
QString SingleName(RenameMode mode, const NameFields& fields) {
  engine::NamingSettings naming;
  naming.renameMode = mode;
  naming.prefix = fields.prefix;
  naming.suffix = fields.suffix;
  return ExampleName(engine::MakeOutputName(naming, OriginalNamePlaceholder()).outputName);
}

// The form that shows a mode's names.
Form FormOf(RenameMode mode) {
  switch (mode) {
    case RenameMode::Numbered: return Form::Numbered;
    case RenameMode::PrefixSuffix: return Form::PrefixSuffix;
    case RenameMode::Prefix: return Form::Prefix;
    case RenameMode::Suffix: return Form::Suffix;
    case RenameMode::FindReplace: return Form::MenuFind;
  }
  return Form::Numbered;
}

}  // namespace

std::optional<ExampleChoice> ExampleFor(ExampleTrigger trigger, int row) {
  if (trigger == Trigger::FindEdited) return Edited(Form::FieldFind);  // whatever the mode
  const std::optional<RenameMode> mode = RenameModeSetting::OfRow(row);
  if (!mode) return std::nullopt;
  const bool numbered = *mode == RenameMode::Numbered;
  const bool prefix = numbered || *mode == RenameMode::PrefixSuffix || *mode == RenameMode::Prefix;
  const bool suffix = numbered || *mode == RenameMode::PrefixSuffix || *mode == RenameMode::Suffix;
  switch (trigger) {
    case Trigger::ModeChosen:
    case Trigger::MenuBuilt: {
      // Choosing a mode shows the stored pattern; building the menu shows no find form and
      // starts the single names on the first line.
      const bool built = trigger == Trigger::MenuBuilt;
      if (built && *mode == RenameMode::FindReplace) return std::nullopt;
      return ExampleChoice{FormOf(*mode), ExamplePattern::Stored, !built};
    }
    case Trigger::PrefixEdited:
      if (!prefix) return std::nullopt;
      return Edited(FormOf(*mode));
    case Trigger::SuffixEdited:
      if (!suffix) return std::nullopt;
      return Edited(FormOf(*mode));
    case Trigger::NumberEdited:
    case Trigger::IncrementEdited:
      // The other modes show one name with the prefix, whichever they are.
      return Edited(numbered ? Form::Numbered : Form::Prefix);
    case Trigger::FindEdited:
      break;
  }
  return std::nullopt;
}

bool ExampleRedraws(ExampleTrigger trigger) { return trigger != Trigger::FindEdited; }

QString OriginalNamePlaceholder() { return QStringLiteral("''Original File Name''"); }

QString NameExampleText(const ExampleChoice& choice, const NameFields& fields, const QString& pattern) {
  const QString eol = EndOfLine();
  const QString lead = choice.leadingLineEnd ? eol : QString();
  const QString in = QStringLiteral(" in ") + OriginalNamePlaceholder() + QStringLiteral(".jpg");
  switch (choice.form) {
    case Form::Numbered: return NumberedLines(fields, pattern);
    case Form::PrefixSuffix: return lead + SingleName(RenameMode::PrefixSuffix, fields);
    case Form::Prefix: return lead + SingleName(RenameMode::Prefix, fields);
    case Form::Suffix: return lead + SingleName(RenameMode::Suffix, fields);
    case Form::MenuFind:
      return QStringLiteral("Replace: ") + fields.find + eol + QStringLiteral(" with: ") + fields.replace + eol + in;
    case Form::FieldFind:
      return QStringLiteral("Replace:  ") + fields.find + eol + QStringLiteral("with:  ") + fields.replace + eol + in;
  }
  return QString();
}

QString DigitPatternOf(const QString& numberText, const QString& current) {
  if (numberText.isEmpty()) return current;
  return QString(Len(numberText), QChar(u'0'));
}

QString RefusedNameCharacters() { return QStringLiteral(":/"); }

bool IsRefusedNameKey(const QString& key) { return key.size() == 1 && RefusedNameCharacters().contains(key); }

}  // namespace prefedit
