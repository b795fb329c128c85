#pragma once
// The example of the new file names on the "File Name" page: which form each handler writes for
// each rename mode, and the text of each form. The numbered and single-name lines are the names
// the job itself builds (engine::MakeOutputName), so the example shows what will be written.
#include <QString>
#include <optional>

namespace prefedit {

// The forms of the example.
enum class ExampleForm {
  Numbered,      // three names with the first three numbers
  PrefixSuffix,  // prefix, source name, suffix
  Prefix,        // prefix, source name
  Suffix,        // source name, suffix
  MenuFind,      // the find text and its replacement, as choosing the mode shows them
  FieldFind,     // the same, as editing the find or replace field shows them
};

// Which digit pattern the numbered form uses: the stored one or the one of the field's length.
enum class ExamplePattern { Stored, Edited };

// The handlers that write the example.
enum class ExampleTrigger { ModeChosen, MenuBuilt, PrefixEdited, SuffixEdited, NumberEdited, IncrementEdited, FindEdited };

struct ExampleChoice {
  ExampleForm form;
  ExamplePattern pattern = ExamplePattern::Edited;
  bool leadingLineEnd = true;  // the single-name forms start on the label's second line
};

// What a handler writes in a rename mode (row of the rename menu, -1 for none); nothing when it
// leaves the example as it is.
std::optional<ExampleChoice> ExampleFor(ExampleTrigger trigger, int row);
// Whether the handler redraws the window afterwards, also where it writes nothing: all but the
// find and replace fields' handlers.
bool ExampleRedraws(ExampleTrigger trigger);

// The current texts of the page's six fields.
struct NameFields {
  QString prefix{};
  QString suffix{};
  QString number{};
  QString increment{};
  QString find{};
  QString replace{};
};

// The source name the single-name forms show in place of a real one.
QString OriginalNamePlaceholder();

// The text of a form from the fields; `pattern` is the digit pattern of the numbered form. The
// numbers are the job's: 32-bit, saturating, the increment added once per line. A name too long
// for a file shows as the reason the job gives for it ("File name too long").
QString NameExampleText(const ExampleChoice& choice, const NameFields& fields, const QString& pattern);

// The digit pattern of a number text: one "0" per character; an empty text keeps `current`.
QString DigitPatternOf(const QString& numberText, const QString& current);

// The characters the prefix, suffix, find and replace fields refuse, typed or pasted (with every
// control character): a name is one path component, and the job would turn them into "-".
QString RefusedNameCharacters();
// Whether those fields refuse a typed key.
bool IsRefusedNameKey(const QString& key);

}  // namespace prefedit
