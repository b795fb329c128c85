// Opening the preferences window and saving without an edit writes the preset's own values: the
// window loses nothing it does not show (hidden boxes, rename fields of other modes, the file order
// by modification date, a named font, the limits).
#include "doubles/ScriptedDialogs.h"
#include "platform/gui/Fonts.h"
#include "support/EventWait.h"
#include "support/ImageFixtures.h"
#include "support/TempDir.h"
#include "ui/prefs/PrefWinFixture.h"

#include <QTest>

using namespace mainwintest;
using namespace prefwintest;

namespace {

class PrefWinRoundTripTest : public PrefWinTest {
protected:
  // Opens the window with a preset of these changes, presses Save: the Default Set holds every value
  // as the preset stored it.
  void OpenAndSaveWritesAsStored(const Pairs& changes) {
    const Pairs stored = PresetPairs(changes);
    OpenWith(changes).SaveButton->Push();
    const PresetSlots saved = SavedValues("Default Set");
    for (const auto& [key, value] : stored) EXPECT_EQ(saved[PresetSlotOf(key)], value) << key.toStdString();
    Restart();
  }
};

// Every rename value set, so that a mode that does not show a field still keeps its value.
Pairs RenameValues(const char* mode) {
  return {{"RenameMenuIDX", mode}, {"NameNummer", "7"},     {"NameNummerFormat", "000"}, {"NameIncrement", "3"},
          {"NamePrefix", "pre_"},  {"NameSuffix", "_suf"},  {"NameFind", "IMG"},         {"NameReplace", "Photo"},
          {"NameLastIndexValue", "42"}};
}

// Longer than a field takes from the user (32767 characters) and than it shows.
QString LongText(char c) { return QString(50000, QChar(c)) + "|end"; }

}  // namespace

TEST_F(PrefWinRoundTripTest, OpeningAndSavingWritesThePresetsOwnValues) {
  testsupport::TempDir dir;
  const QString picture = dir.qpath() + "/mark.png";
  testsupport::WritePng(picture, testsupport::QuadrantImage(20, 20));
  const QString font = FontFamilies().value(1);
  struct Case {
    const char* label;
    Pairs changes;
  };
  const Case cases[] = {
      {"rename mode 0", RenameValues("0")},
      {"rename mode 1", RenameValues("1")},
      {"rename mode 2", RenameValues("2")},
      {"rename mode 3", RenameValues("3")},
      {"rename mode 4", RenameValues("4")},
      {"last index on", {{"NameLastIndex", "True"}, {"NameNummer", "5"}, {"NameLastIndexValue", "9"}}},
      {"file order 1, descending", {{"FileArrangement_", "1"}, {"FileArrangementStatus", "True"}}},
      {"file order 2, descending", {{"FileArrangement_", "2"}, {"FileArrangementStatus", "True"}}},
      {"texts longer than a field shows",
       {{"RenameMenuIDX", "1"}, {"NamePrefix", LongText('p')}, {"NameSuffix", LongText('s')},
        {"NameFind", LongText('f')}, {"NameReplace", LongText('r')}, {"WMtStatus", "True"},
        {"WMtText", LongText('w')}, {"PrefTabIDX", "4"}}},
      {"rotation 2", {{"Rotation", "2"}}},
      {"rotation 4", {{"Rotation", "4"}}},
      {"rotation 6", {{"Rotation", "6"}}},
      {"size mode 0", {{"ResizeMenuIDX", "0"}, {"SizePercent", "55"}}},
      {"size mode 1", {{"ResizeMenuIDX", "1"}, {"Width", "1024"}, {"Height", "768"}}},
      {"size mode 2", {{"ResizeMenuIDX", "2"}, {"FixedWH", "H"}, {"Width", "500"}, {"Height", "333"}}},
      {"size mode 3", {{"ResizeMenuIDX", "3"}, {"Width", "1000"}, {"Height", "700"}}},
      {"size mode 5", {{"ResizeMenuIDX", "5"}, {"Width", "300"}, {"Height", "200"}, {"CFactor", "30"}}},
      {"size mode 6", {{"ResizeMenuIDX", "6"}, {"LPL_", "H"}, {"LPLvalue_", "900"}, {"LPP_", "W"}, {"LPPvalue_", "500"}}},
      {"a named font and the text watermark",
       {{"WMtFont", font}, {"WMtFontIDX", "1"}, {"WMtFontStyle", "3"}, {"WMtStatus", "True"}, {"WMtText", "(c) me"},
        {"WMtSize", "24"}, {"WMtColor", "&h12AB34"}, {"WMtOpacity", "True"}, {"WMtOpacityValue", "40"},
        {"WMtX", "20"}, {"WMtY", "70"}, {"WMTabIDX", "1"}, {"PrefTabIDX", "4"}}},
      {"the image watermark, the folder and the options",
       {{"WMiStatus", "True"}, {"WMiPath", picture}, {"WMiSize", "45"}, {"WMiOpacity", "True"},
        {"WMiOpacityValue", "30"}, {"WMiX", "10"}, {"WMiY", "90"}, {"DefaultTargetFolder", dir.qpath()},
        {"UseTarget", "True"}, {"Quality", "55"}, {"Resolution", "300"}, {"AddFiles", "True"}, {"SubFolder", "True"},
        {"OFDate", "True"}, {"QuitAfterJob", "True"}, {"LimitMenu", "2"}, {"LimitDateC", "01022003"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    OpenAndSaveWritesAsStored(c.changes);
  }
}

// A prefix too long to be shown whole, edited by the keys in what the field shows, then saved: the
// whole text with the edits is written; where an edit would take the "…" that stands for the part
// not shown, it is refused and told, and the text is written as it was loaded. Undo goes back to
// the whole text, never to the copy shown, and cut and copy put the whole text's part on the
// clipboard, or leave it as it was when refused.
TEST_F(PrefWinRoundTripTest, AnEditOfATextTooLongToShowIsSavedWhole) {
  const QString prefix = QString(50000, u'p') + "|middle|" + QString(49992, u'q');
  ASSERT_EQ(prefix.size(), 100000);
  struct Key {
    int qtKey;
    Qt::KeyboardModifiers modifiers;
  };
  const auto standard = [](QKeySequence::StandardKey key) {
    const QKeyCombination first = QKeySequence(key)[0];
    return Key{first.key(), first.keyboardModifiers()};
  };
  const Key end{Qt::Key_End, Qt::NoModifier}, home{Qt::Key_Home, Qt::NoModifier};
  const Key right{Qt::Key_Right, Qt::NoModifier}, backspace{Qt::Key_Backspace, Qt::NoModifier};
  const Key selectAll = standard(QKeySequence::SelectAll), undo = standard(QKeySequence::Undo),
            redo = standard(QKeySequence::Redo), cut = standard(QKeySequence::Cut),
            copy = standard(QKeySequence::Copy), paste = standard(QKeySequence::Paste);
  const auto letter = [](char c) { return Key{Qt::Key_A + (c - 'a'), Qt::NoModifier}; };
  std::vector<Key> pastTheEllipsis{home};
  pastTheEllipsis.insert(pastTheEllipsis.end(), 513, right);  // the field shows 512 characters, "…", 512
  pastTheEllipsis.push_back(backspace);
  // The start, the "…" and the first character after it selected.
  std::vector<Key> acrossTheEllipsis{home};
  acrossTheEllipsis.insert(acrossTheEllipsis.end(), 514, {Qt::Key_Right, Qt::ShiftModifier});
  const auto then = [](std::vector<Key> keys, const Key& key) {
    keys.push_back(key);
    return keys;
  };
  const QString heldBefore = "held before";
  const struct {
    const char* label;
    std::vector<Key> keys;
    QString saved;
    bool refused;
    QString clipboard;
  } cases[] = {
      {"a letter typed at the end", {end, letter('x')}, prefix + "x", false, heldBefore},
      {"a letter typed at the start, one deleted after it", {home, letter('x'), letter('y'), backspace}, "x" + prefix,
       false, heldBefore},
      {"Backspace right after the \u2026", pastTheEllipsis, prefix, true, heldBefore},
      {"all of it selected and typed over", {selectAll, letter('n'), letter('e'), letter('w')}, "new", false,
       heldBefore},
      {"all of it typed over with its own first letter", {selectAll, letter('p')}, "p", false, heldBefore},
      {"all of it typed over, then undone", {selectAll, letter('n'), letter('e'), letter('w'), undo}, prefix, false,
       heldBefore},
      {"all of it typed over, undone and redone", {selectAll, letter('n'), letter('e'), letter('w'), undo, redo},
       "new", false, heldBefore},
      {"all of it cut, then pasted", {selectAll, cut, paste}, prefix, false, prefix},
      {"all of it cut, then undone", {selectAll, cut, undo}, prefix, false, prefix},
      {"a stretch across the \u2026 cut", then(acrossTheEllipsis, cut), prefix, true, heldBefore},
      {"a stretch across the \u2026 copied", then(acrossTheEllipsis, copy), prefix, false, prefix.chopped(511)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ScriptedDialogs dialogs;
    if (c.refused) dialogs.Press("OK", "too long to be shown whole");
    QApplication::clipboard()->setText(heldBefore);
    PrefWinClass& w = OpenWith({{"RenameMenuIDX", "1"}, {"NamePrefix", prefix}});
    w.PrefMenuTab->SetValue(1);  // "File Name"
    auto* edit = qobject_cast<QLineEdit*>(w.PrefixFeld->Widget());
    ASSERT_TRUE(edit->isVisible() && edit->isEnabled());
    edit->setFocus();
    for (const Key& key : c.keys) QTest::keyClick(edit, Qt::Key(key.qtKey), key.modifiers);
    testsupport::HandleWaitingEvents();
    EXPECT_EQ(dialogs.Messages().size(), c.refused ? 1 : 0);
    EXPECT_EQ(QApplication::clipboard()->text().size(), c.clipboard.size());
    EXPECT_TRUE(QApplication::clipboard()->text() == c.clipboard);
    w.SaveButton->Push();
    const QString saved = SavedValues("Default Set")[PresetSlotOf(u"NamePrefix")];
    EXPECT_EQ(saved.size(), c.saved.size());
    EXPECT_TRUE(saved == c.saved);
    Restart();
  }
}

// Stored choices that the controls cannot show as stored survive an open and Save untouched: the
// default-folder choice while the folder is gone, sizes and opacities beyond their sliders, a
// rotation and a style without a row, numbers beyond the Int32 range in keys no window edits, and
// a first number whose stored pattern writes no digit the field takes.
TEST_F(PrefWinRoundTripTest, StoredChoicesTheControlsCannotShowSurviveSave) {
  testsupport::TempDir dir;
  const struct {
    const char* label;
    Pairs changes;
  } cases[] = {
      {"the default folder gone, its choice on", {{"DefaultTargetFolder", dir.qpath() + "/gone"}, {"UseTarget", "True"}}},
      {"sizes and opacities beyond their sliders",
       {{"WMtOpacityValue", "150"}, {"WMtSize", "200"}, {"WMiSize", "0"}, {"WMiOpacityValue", "0"},
        {"WMtStatus", "True"}, {"WMiStatus", "True"}, {"WMtOpacity", "True"}, {"WMiOpacity", "True"}}},
      {"a rotation and a style without a row", {{"Rotation", "3"}, {"WMtFontStyle", "7"}}},
      {"numbers beyond the Int32 range",
       {{"LimitH_", "3000000000"}, {"LimitW_", "-3000000000"}, {"LimitMenu_", "9999999999"},
        {"FileArrangement_", "4294967296"}, {"LimitDateCMenu_", "2147483648"}}},
      {"a pattern that writes no digit", {{"NameNummer", "7"}, {"NameNummerFormat", "x"}, {"RenameMenuIDX", "0"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    OpenAndSaveWritesAsStored(c.changes);
  }
  // The box of a gone folder's choice looks as a stored choice does: the notice red, the box off and
  // disabled; the settings keep it off, so that the job asks for a folder.
  PrefWinClass& w = OpenWith({{"DefaultTargetFolder", dir.qpath() + "/gone"}, {"UseTarget", "True"}});
  EXPECT_EQ(w.TargetFolderMonitorFeld->TextColor(), RGB(220, 0, 0));
  EXPECT_FALSE(w.UseTargetBox->Enabled());
  EXPECT_FALSE(w.UseTargetBox->Value());
  EXPECT_FALSE(Main().UseTarget);
}
