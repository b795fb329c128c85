// The example of the new names: which form each handler writes in each rename mode, the texts of
// the forms (the job's own names), the digit pattern of a number and the refused keys.
#include "engine/OutputNaming.h"
#include "ui/prefs/editors/NameExample.h"

#include <gtest/gtest.h>

using namespace prefedit;

namespace {

using Form = ExampleForm;
using Trigger = ExampleTrigger;
using Pattern = ExamplePattern;

// Spelled out here, with two single quotes on each side, so that the expected texts do not rest on
// the placeholder function that the job's name test calls.
const QString kOriginal = QStringLiteral("''Original File Name''");

}  // namespace

// The table of the page: the handler, the rename mode (-1 none, 0..4) and what it writes.
TEST(NameExample, WhichFormEachHandlerWritesInEachMode) {
  const std::optional<ExampleChoice> none;
  const ExampleChoice numbered{Form::Numbered, Pattern::Edited, true};
  const ExampleChoice numberedStored{Form::Numbered, Pattern::Stored, true};
  const ExampleChoice prefix{Form::Prefix, Pattern::Edited, true};
  const ExampleChoice fieldFind{Form::FieldFind, Pattern::Edited, true};
  auto edited = [](Form f) { return ExampleChoice{f, Pattern::Edited, true}; };
  auto stored = [](Form f, bool lead) { return ExampleChoice{f, Pattern::Stored, lead}; };
  struct Case {
    Trigger trigger;
    // Indexed by row + 1: mode 2 is the fourth entry, so PrefixEdited there expects the prefix
    // form and SuffixEdited expects nothing.
    std::optional<ExampleChoice> byRow[6];  // rows -1, 0, 1, 2, 3, 4
    bool redraws;
  };
  // Choosing a mode or building the menu takes the stored digit pattern, typing in a field the
  // edited one. ModeChosen asks for a leading line end, MenuBuilt does not. FindEdited answers the
  // same in every row, even with no mode, and is the one trigger here that does not redraw.
  const Case cases[] = {
      {Trigger::ModeChosen,
       {none, numberedStored, stored(Form::PrefixSuffix, true), stored(Form::Prefix, true), stored(Form::Suffix, true),
        stored(Form::MenuFind, true)},
       true},
      {Trigger::MenuBuilt,
       {none, stored(Form::Numbered, false), stored(Form::PrefixSuffix, false), stored(Form::Prefix, false),
        stored(Form::Suffix, false), none},
       true},
      {Trigger::PrefixEdited, {none, numbered, edited(Form::PrefixSuffix), prefix, none, none}, true},
      {Trigger::SuffixEdited, {none, numbered, edited(Form::PrefixSuffix), none, edited(Form::Suffix), none}, true},
      {Trigger::NumberEdited, {none, numbered, prefix, prefix, prefix, prefix}, true},
      {Trigger::IncrementEdited, {none, numbered, prefix, prefix, prefix, prefix}, true},
      {Trigger::FindEdited, {fieldFind, fieldFind, fieldFind, fieldFind, fieldFind, fieldFind}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.trigger));
    EXPECT_EQ(ExampleRedraws(c.trigger), c.redraws);
    // Row 5 lies past the last mode and must be answered as row -1 is: nothing from six of the
    // handlers, the field's find text from FindEdited.
    for (int row = -1; row <= 5; ++row) {
      SCOPED_TRACE(row);
      const std::optional<ExampleChoice> got = ExampleFor(c.trigger, row);
      const std::optional<ExampleChoice>& want = c.byRow[row <= 4 ? row + 1 : 0];  // row 5 as no row
      // Asserted, not expected, because both optionals are dereferenced below; a mismatch ends the
      // whole test, not just this row.
      ASSERT_EQ(got.has_value(), want.has_value());
      if (!got) continue;
      EXPECT_EQ(got->form, want->form);
      EXPECT_EQ(got->pattern, want->pattern);
      EXPECT_EQ(got->leadingLineEnd, want->leadingLineEnd);
    }
  }
}

TEST(NameExample, TheTextsOfTheForms) {
  const NameFields abFR{.prefix = "a", .suffix = "b", .number = "1", .increment = "1", .find = "F", .replace = "R"};
  const NameFields x007y{.prefix = "x", .suffix = "y", .number = "007", .increment = "5"};
  struct Case {
    const char* label;
    ExampleChoice choice;
    NameFields fields;
    QString pattern;
    QString expected;
  };
  // Numbers start at the number field and grow by the increment: 007 and 5 give 7, 12 and 17,
  // padded with zeros to the pattern's length. A missing increment counts as 0, so the three lines
  // are equal. Twenty digits are held at 2147483647, and adding 1 leaves them there. The length
  // limit counts the extension: 249 letters, two digits and .jpg make 255 bytes and pass, 250
  // letters make 256 and give the reason. The numbered form has no leading line end, although the
  // same default flag gives the prefix form one.
  const Case cases[] = {
      {"numbered", {Form::Numbered}, x007y, "000", "x007y.jpg\nx012y.jpg\nx017y.jpg"},
      {"numbered, the pattern longer than the number", {Form::Numbered}, x007y, "00000", "x00007y.jpg\nx00012y.jpg\nx00017y.jpg"},
      {"numbered, no pattern: plain digits", {Form::Numbered}, x007y, "", "x7y.jpg\nx12y.jpg\nx17y.jpg"},
      {"numbered, increment \"00\": three equal numbers", {Form::Numbered}, {.number = "4", .increment = "00"}, "00",
       "04.jpg\n04.jpg\n04.jpg"},
      {"numbered, no number: from 0", {Form::Numbered}, {.prefix = "p", .increment = "3"}, "0", "p0.jpg\np3.jpg\np6.jpg"},
      {"numbered, twenty digits: the job's 32-bit numbers", {Form::Numbered},
       {.number = "99999999999999999999", .increment = "1"}, "", "2147483647.jpg\n2147483647.jpg\n2147483647.jpg"},
      {"numbered, a slash and a colon as the job writes them", {Form::Numbered}, {.prefix = "a/b", .suffix = ":c", .number = "1"},
       "", "a-b1-c.jpg\na-b1-c.jpg\na-b1-c.jpg"},
      {"prefix and suffix", {Form::PrefixSuffix}, abFR, "", "\na" + kOriginal + "b.jpg"},
      {"prefix", {Form::Prefix}, abFR, "", "\na" + kOriginal + ".jpg"},
      {"suffix", {Form::Suffix}, abFR, "", "\n" + kOriginal + "b.jpg"},
      {"prefix and suffix on the first line", {Form::PrefixSuffix, ExamplePattern::Stored, false}, abFR, "",
       "a" + kOriginal + "b.jpg"},
      {"suffix with a dot", {Form::Suffix}, {.suffix = ".v2"}, "", "\n" + kOriginal + ".v2.jpg"},
      {"menu find", {Form::MenuFind}, abFR, "", "Replace: F\n with: R\n in " + kOriginal + ".jpg"},
      {"field find", {Form::FieldFind}, abFR, "", "Replace:  F\nwith:  R\n in " + kOriginal + ".jpg"},
      {"field find, empty", {Form::FieldFind}, {}, "", "Replace:  \nwith:  \n in " + kOriginal + ".jpg"},
      {"numbered, a name too long for a file: the job's reason", {Form::Numbered},
       {.prefix = QString(250, u'p'), .number = "1"}, "00",
       engine::NameTooLongReason() + "\n" + engine::NameTooLongReason() + "\n" + engine::NameTooLongReason()},
      {"numbered, 255 bytes: the name", {Form::Numbered}, {.prefix = QString(249, u'p'), .number = "1"}, "00",
       QString(249, u'p') + "01.jpg\n" + QString(249, u'p') + "01.jpg\n" + QString(249, u'p') + "01.jpg"},
      {"suffix too long", {Form::Suffix}, {.suffix = QString(1'000'000, u's')}, "", "\n" + engine::NameTooLongReason()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(NameExampleText(c.choice, c.fields, c.pattern), c.expected);
  }
}

// The single names are the job's names for a file of that name.
TEST(NameExample, SingleNamesAreTheJobsNames) {
  const NameFields fields{.prefix = "pre_", .suffix = "_suf"};
  // The mode strings are the rows of the first test's table, where 1 writes prefix and suffix, 2
  // the prefix and 3 the suffix. The leading line end is switched off, because the job's name has
  // none to compare with.
  for (const auto& [form, mode] : {std::pair{Form::PrefixSuffix, "1"}, std::pair{Form::Prefix, "2"}, std::pair{Form::Suffix, "3"}}) {
    engine::NamingSettings naming;
    naming.renameMode = mode;
    naming.prefix = fields.prefix;
    naming.suffix = fields.suffix;
    EXPECT_EQ(NameExampleText({form, ExamplePattern::Edited, false}, fields, ""),
              engine::MakeOutputName(naming, OriginalNamePlaceholder()).outputName);
  }
}

TEST(NameExample, TheDigitPatternOfANumber) {
  struct Case {
    const char* text;
    const char* current;
    const char* expected;
  };
  // The pattern has one zero for each character of the text and replaces the current one whether
  // it is shorter or longer: 7 turns 00 into 0. An empty text keeps the current pattern, so
  // clearing the number does not lose its width.
  for (const Case& c : {Case{"7", "00", "0"}, Case{"007", "", "000"}, Case{"12345", "0", "00000"},
                        Case{"", "00", "00"}, Case{"", "", ""}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DigitPatternOf(c.text, c.current), c.expected);
  }
}

TEST(NameExample, RefusedKeys) {
  for (const char* key : {":", "/"}) EXPECT_TRUE(IsRefusedNameKey(key)) << key;
  // The whole text of the key is compared, so a colon followed by a slash is let through.
  // Backspace, tab and return must pass, as they are no characters of a name.
  for (const char* key : {"a", "-", "\\", ".", "\t", "\r", "\b", ":/", ""}) EXPECT_FALSE(IsRefusedNameKey(key)) << key;
}
