// The "File Name" page: the layout of each rename mode, the example after each edit, the digit
// pattern, "Use last index", the refused characters, and filling the page from the settings (the
// opening and a preset load) so that Save loses nothing.
#include "ui/prefs/PrefWinFixture.h"

using namespace mainwintest;
using namespace prefwintest;

namespace {

const QString kOriginal = QStringLiteral("''Original File Name''");

class PrefWinRenameTest : public PrefWinTest {
protected:
  // Every rename value set, with the rename mode given.
  PrefWinClass& OpenInMode(const char* mode, Pairs more = {}) {
    Pairs values = {{"RenameMenuIDX", mode}, {"NamePrefix", "a"}, {"NameSuffix", "b"}, {"NameFind", "F"},
                    {"NameReplace", "R"}};
    values.insert(values.end(), more.begin(), more.end());
    return OpenWith(values);
  }
};

const Pairs kX007Y = {{"NamePrefix", "x"},       {"NameSuffix", "y"},         {"NameNummer", "7"},
                      {"NameNummerFormat", "000"}, {"NameIncrement", "5"}};

}  // namespace

// Row 0: every edit shows the job's first three names; the number field's edit also fixes an
// empty or "0" increment and takes the pattern of its length.
TEST_F(PrefWinRenameTest, TheNumberedExampleAfterEachEdit) {
  struct Case {
    const char* label;
    std::function<void(PrefWinClass&)> edit;
    QString example;
    QString increment;
    QString pattern;
  };
  const QString x007y = "x007y.jpg\nx012y.jpg\nx017y.jpg";
  const Case cases[] = {
      {"opened", [](PrefWinClass&) {}, x007y, "5", "000"},
      {"prefix typed", [](PrefWinClass& w) { Retype(*w.PrefixFeld, "x"); }, x007y, "5", "000"},
      {"suffix typed", [](PrefWinClass& w) { Retype(*w.SuffixFeld, "y"); }, x007y, "5", "000"},
      {"increment typed", [](PrefWinClass& w) { Retype(*w.IncrementFeld, "5"); }, x007y, "5", "000"},
      {"number typed", [](PrefWinClass& w) { Retype(*w.NummerFeld, "007"); }, x007y, "5", "000"},
      {"a shorter number takes a shorter pattern", [](PrefWinClass& w) { Retype(*w.NummerFeld, "9"); },
       "x9y.jpg\nx14y.jpg\nx19y.jpg", "5", "0"},
      {"empty increment, then the number", [](PrefWinClass& w) {
         Retype(*w.IncrementFeld, "");
         Retype(*w.NummerFeld, "007");
       }, "x007y.jpg\nx008y.jpg\nx009y.jpg", "1", "000"},
      {"increment \"0\", then the number", [](PrefWinClass& w) {
         Retype(*w.IncrementFeld, "0");
         Retype(*w.NummerFeld, "07");
       }, "x07y.jpg\nx08y.jpg\nx09y.jpg", "1", "00"},
      {"increment \"00\" stays: three equal numbers", [](PrefWinClass& w) {
         Retype(*w.IncrementFeld, "00");
         Retype(*w.NummerFeld, "007");
       }, "x007y.jpg\nx007y.jpg\nx007y.jpg", "00", "000"},
      {"an empty increment without a number edit", [](PrefWinClass& w) { Retype(*w.IncrementFeld, ""); },
       "x007y.jpg\nx007y.jpg\nx007y.jpg", "", "000"},
      {"number emptied: pattern kept, lines from 0", [](PrefWinClass& w) { Retype(*w.NummerFeld, ""); },
       "x000y.jpg\nx005y.jpg\nx010y.jpg", "5", "000"},
      {"twenty digits: the job's numbers", [](PrefWinClass& w) { Retype(*w.NummerFeld, "99999999999999999999"); },
       "x00000000002147483647y.jpg\nx00000000002147483647y.jpg\nx00000000002147483647y.jpg", "5", QString(20, '0')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    PrefWinClass& w = OpenWith(kX007Y);
    c.edit(w);
    EXPECT_EQ(w.NameMonitorFeld->Text(), c.example);
    EXPECT_EQ(w.IncrementFeld->Text(), c.increment);
    EXPECT_EQ(w.TempValueFormat, c.pattern);
    Restart();
  }
}

// Rows 1 to 4: choosing the mode shows its form; an edit shows the form of the edited field.
TEST_F(PrefWinRenameTest, TheSingleNameAndFindExamples) {
  struct Case {
    const char* mode;
    std::function<void(PrefWinClass&)> edit;
    QString example;
  };
  const QString menuFind = "Replace: F\n with: R\n in " + kOriginal + ".jpg";
  const QString fieldFind = "Replace:  F\nwith:  R\n in " + kOriginal + ".jpg";
  const Case cases[] = {
      {"1", [](PrefWinClass&) {}, "\na" + kOriginal + "b.jpg"},
      {"2", [](PrefWinClass&) {}, "\na" + kOriginal + ".jpg"},
      {"3", [](PrefWinClass&) {}, "\n" + kOriginal + "b.jpg"},
      {"4", [](PrefWinClass&) {}, menuFind},
      {"1", [](PrefWinClass& w) { Retype(*w.PrefixFeld, "a"); }, "\na" + kOriginal + "b.jpg"},
      {"2", [](PrefWinClass& w) { Retype(*w.PrefixFeld, "p"); }, "\np" + kOriginal + ".jpg"},
      {"3", [](PrefWinClass& w) { Retype(*w.SuffixFeld, "s"); }, "\n" + kOriginal + "s.jpg"},
      // The hidden fields of another mode leave the example alone...
      {"3", [](PrefWinClass& w) { w.PrefixFeld->SetText("p"); }, "\n" + kOriginal + "b.jpg"},
      {"2", [](PrefWinClass& w) { w.SuffixFeld->SetText("s"); }, "\na" + kOriginal + ".jpg"},
      // ...but for the number and the increment, which show the prefix form in every mode.
      {"3", [](PrefWinClass& w) { w.NummerFeld->SetText("3"); }, "\na" + kOriginal + ".jpg"},
      {"4", [](PrefWinClass& w) { w.IncrementFeld->SetText("2"); }, "\na" + kOriginal + ".jpg"},
      {"4", [](PrefWinClass& w) { Retype(*w.FindFeld, "F"); }, fieldFind},
      {"4", [](PrefWinClass& w) { Retype(*w.ReplaceFeld, "R"); }, fieldFind},
      {"1", [](PrefWinClass& w) { w.FindFeld->SetText("F"); }, fieldFind},  // whatever the mode
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    PrefWinClass& w = OpenInMode(c.mode);
    c.edit(w);
    EXPECT_EQ(w.NameMonitorFeld->Text(), c.example);
    Restart();
  }
}

// Each mode shows its boxes; the prefix and suffix box moves and shrinks with it, each field one
// pixel below its label. Choosing a mode fills its fields from the settings again.
TEST_F(PrefWinRenameTest, TheLayoutOfEachMode) {
  struct Case {
    int row;
    bool index, prefixSuffix, find;
    QRect box;
    bool prefix, suffix;
    int prefixTop, suffixTop;
  };
  const Case cases[] = {
      {0, true, true, false, {65, 138, 470, 60}, true, true, 146, 172},
      {1, false, true, false, {65, 90, 470, 80}, true, true, 108, 134},
      {2, false, true, false, {65, 103, 470, 55}, true, false, 122, 172},
      {3, false, true, false, {65, 103, 470, 55}, false, true, 146, 122},
      {4, false, false, true, {65, 138, 470, 60}, false, false, 146, 172},
      {-1, false, false, false, {65, 138, 470, 60}, false, false, 146, 172},
  };
  PrefWinClass& w = OpenInMode("0");
  w.PrefMenuTab->SetValue(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    Retype(*w.PrefixFeld, "unsaved");
    w.RenameMenu->SetListIndex(c.row);
    EXPECT_EQ(w.GroupBoxIDX->Visible(), c.index);
    EXPECT_EQ(w.GroupBoxPreSuf->Visible(), c.prefixSuffix);
    EXPECT_EQ(w.GroupBoxFind->Visible(), c.find);
    EXPECT_EQ(w.GroupBoxPreSuf->Bounds(), c.box);
    EXPECT_EQ(w.PrefixFeld->Visible(), c.prefix);
    EXPECT_EQ(w.PrefixText->Visible(), c.prefix);
    EXPECT_EQ(w.SuffixFeld->Visible(), c.suffix);
    EXPECT_EQ(w.SuffixText->Visible(), c.suffix);
    EXPECT_EQ(w.PrefixFeld->Bounds(), QRect(283, c.prefixTop, 120, 20));
    EXPECT_EQ(w.PrefixText->Bounds(), QRect(91, c.prefixTop - 1, 140, 20));
    EXPECT_EQ(w.SuffixFeld->Bounds(), QRect(283, c.suffixTop, 120, 20));
    EXPECT_EQ(w.SuffixText->Bounds(), QRect(91, c.suffixTop - 1, 140, 20));
    EXPECT_EQ(w.GroupBoxIDX->Bounds(), QRect(65, 74, 470, 60));
    EXPECT_EQ(w.GroupBoxFind->Bounds(), QRect(65, 89, 470, 90));
    // The modes that show the prefix fill it again; the others keep the unsaved edit.
    EXPECT_EQ(w.PrefixFeld->Text(), c.row >= 0 && c.row <= 2 ? "a" : "unsaved");
  }
  // No mode: the example stays as it was.
  w.RenameMenu->SetListIndex(4);
  const QString example = w.NameMonitorFeld->Text();
  w.RenameMenu->SetListIndex(-1);
  EXPECT_EQ(w.NameMonitorFeld->Text(), example);
}

TEST_F(PrefWinRenameTest, TheDigitPattern) {
  PrefWinClass& w = OpenInMode("0", {{"NameNummerFormat", "00"}});
  struct Case {
    const char* text;
    const char* pattern;
  };
  for (const Case& c : {Case{"7", "0"}, Case{"007", "000"}, Case{"12345", "00000"}, Case{"", "00000"}}) {
    SCOPED_TRACE(c.text);
    w.FormatMe(c.text);
    EXPECT_EQ(w.TempValueFormat, c.pattern);
  }
  // The edited number's pattern shows while editing; choosing the mode again shows the stored one.
  w.FormatMe("00");
  Retype(*w.IncrementFeld, "1");
  Retype(*w.NummerFeld, "7");
  EXPECT_EQ(w.NameMonitorFeld->Text(), "a7b.jpg\na8b.jpg\na9b.jpg");
  w.RenameMenu->SetListIndex(2);
  w.RenameMenu->SetListIndex(0);
  EXPECT_EQ(w.NameMonitorFeld->Text(), "a07b.jpg\na08b.jpg\na09b.jpg");
  // Save stores the edited pattern.
  w.SaveButton->Push();
  EXPECT_EQ(Main().NameNummerFormat, "0");
  EXPECT_EQ(Main().NameNummer, 7);
}

TEST_F(PrefWinRenameTest, UseLastIndex) {
  PrefWinClass& w = OpenInMode("0", {{"NameNummer", "5"}, {"NameNummerFormat", "00"}, {"NameLastIndexValue", "0"}});
  EXPECT_EQ(w.NummerFeld->Text(), "05");
  EXPECT_TRUE(w.NummerFeld->Enabled());
  w.LastIndexBox->SetValue(true);
  EXPECT_EQ(Main().NameNrLast, 5);  // at once, before any Save
  EXPECT_EQ(w.NummerFeld->Text(), "05");
  EXPECT_FALSE(w.NummerFeld->Enabled());
  w.LastIndexBox->SetValue(false);
  Main().NameNrLast = 12;
  w.LastIndexBox->SetValue(true);
  EXPECT_EQ(w.NummerFeld->Text(), "12");
  EXPECT_EQ(Main().NameNrLast, 12);
  // Off: the first number again.
  w.LastIndexBox->SetValue(false);
  EXPECT_EQ(w.NummerFeld->Text(), "05");
  EXPECT_TRUE(w.NummerFeld->Enabled());
  // A last number longer than the pattern changes neither the pattern nor what Save stores.
  Main().NameNrLast = 123;
  w.LastIndexBox->SetValue(true);
  EXPECT_EQ(w.NummerFeld->Text(), "123");
  EXPECT_EQ(w.NameMonitorFeld->Text(), "a123b.jpg\na124b.jpg\na125b.jpg");
  EXPECT_EQ(w.TempValueFormat, "00");
  // On and off again replaces an unsaved edit of the first number.
  w.LastIndexBox->SetValue(false);
  Retype(*w.NummerFeld, "9");
  w.LastIndexBox->SetValue(true);
  w.LastIndexBox->SetValue(false);
  EXPECT_EQ(w.NummerFeld->Text(), "05");
  EXPECT_EQ(w.TempValueFormat, "0");  // the user's edit set it
  w.FormatMe("00");
  w.LastIndexBox->SetValue(true);
  w.SaveButton->Push();
  EXPECT_EQ(Main().NameNummerFormat, "00");
  EXPECT_EQ(Main().NameNummer, 5);
  EXPECT_TRUE(Main().NameNrLastStatus);
}

// Typed or pasted, ":" and "/" stay out of the four name fields; text set by code shows as stored.
TEST_F(PrefWinRenameTest, TheNameFieldsRefuseWhatANameCannotHold) {
  PrefWinClass& w = OpenInMode("1", {{"NamePrefix", "a:b/"}});
  EXPECT_EQ(w.PrefixFeld->Text(), "a:b/");
  EXPECT_EQ(w.NameMonitorFeld->Text(), "\na-b-" + kOriginal + "b.jpg");  // as the job writes it
  for (TextField* field : {w.PrefixFeld, w.SuffixFeld, w.FindFeld, w.ReplaceFeld}) {
    SCOPED_TRACE(field->Name().toStdString());
    Retype(*field, "a:b/c");
    EXPECT_EQ(field->Text(), "abc");
    PasteOver(*field, "x/y:z\n");
    EXPECT_EQ(field->Text(), "xyz");
  }
  // The number fields take digits only.
  Retype(*w.NummerFeld, "1/2:3");
  EXPECT_EQ(w.NummerFeld->Text(), "123");
}

// Filling the page writes every rename value whatever the mode, so Save gives them back unchanged;
// a second fill (a preset load) shows the new values with their example.
TEST_F(PrefWinRenameTest, FillingAndSavingLosesNothing) {
  for (const char* mode : {"0", "1", "2", "3", "4"}) {
    for (bool lastIndex : {false, true}) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << (lastIndex ? ", last index" : ""));
      PrefWinClass& w = OpenWith({});
      CurrentSetting& s = Main().Settings();
      s.RenameMenuIndex = mode;
      s.NamePrefix = "p";
      s.NameSuffix = "s";
      s.NameFind = "f";
      s.NameReplace = "r";
      s.NameNummer = 5;
      s.NameIncrement = 3;
      s.NameNummerFormat = "000";
      s.NameNrLastStatus = lastIndex;
      s.NameNrLast = 8;
      const CurrentSetting before = s;
      w.FillRenameFields();
      EXPECT_EQ(w.RenameMenu->ListIndex(), QString(mode).toInt());
      EXPECT_EQ(w.NummerFeld->Text(), lastIndex ? "008" : "005");
      EXPECT_EQ(w.NummerFeld->Enabled(), !lastIndex);
      EXPECT_EQ(w.TempValueFormat, "000");
      EXPECT_EQ(w.GroupBoxIDX->Visible(), QString(mode) == "0");
      w.SetPref();
      EXPECT_EQ(s.RenameMenuIndex, before.RenameMenuIndex);
      EXPECT_EQ(s.NamePrefix, "p");
      EXPECT_EQ(s.NameSuffix, "s");
      EXPECT_EQ(s.NameFind, "f");
      EXPECT_EQ(s.NameReplace, "r");
      EXPECT_EQ(s.NameNummer, 5);
      EXPECT_EQ(s.NameIncrement, 3);
      EXPECT_EQ(s.NameNummerFormat, "000");
      EXPECT_EQ(s.NameNrLastStatus, lastIndex);
      EXPECT_EQ(s.NameNrLast, 8);
      Restart();
    }
  }
}

TEST_F(PrefWinRenameTest, ASecondFillShowsTheNewValues) {
  PrefWinClass& w = OpenWith(kX007Y);
  Retype(*w.NummerFeld, "1");  // an unsaved edit: pattern "0"
  CurrentSetting& s = Main().Settings();
  s.RenameMenuIndex = "4";
  s.NameFind = "IMG";
  s.NameReplace = "Trip";
  s.NameNummerFormat = "0000";
  w.FillRenameFields();
  EXPECT_TRUE(w.GroupBoxFind->Visible());
  EXPECT_FALSE(w.GroupBoxIDX->Visible());
  EXPECT_EQ(w.NameMonitorFeld->Text(), "Replace: IMG\n with: Trip\n in " + kOriginal + ".jpg");
  EXPECT_EQ(w.NummerFeld->Text(), "0007");
  EXPECT_EQ(w.TempValueFormat, "0000");
  s.RenameMenuIndex = "9";  // names no mode: none shows
  w.FillRenameFields();
  EXPECT_EQ(w.RenameMenu->ListIndex(), -1);
  EXPECT_FALSE(w.GroupBoxFind->Visible());
  EXPECT_FALSE(w.GroupBoxPreSuf->Visible());
  s.RenameMenuIndex = "0";
  w.FillRenameFields();
  EXPECT_EQ(w.NameMonitorFeld->Text(), "x0007y.jpg\nx0012y.jpg\nx0017y.jpg");
}

TEST_F(PrefWinRenameTest, PicturesOfEachMode) {
  PrefWinClass& w = OpenWith(kX007Y);
  w.PrefMenuTab->SetValue(1);
  const char* names[] = {"numbered", "prefix-suffix", "prefix", "suffix", "find-replace"};
  std::vector<QImage> pictures;
  for (int row = 0; row < 5; ++row) {
    w.RenameMenu->SetListIndex(row);
    pictures.push_back(SaveWindowPicture(w, QStringLiteral("file-name-%1-%2").arg(row).arg(names[row])));
  }
  ExpectAllDifferent(pictures);
}
