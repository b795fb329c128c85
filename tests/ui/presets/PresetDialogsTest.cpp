// The preset window's two name dialogs: "Save as Preset ..." saves the options shown under a name,
// "Rename Preset ..." gives the selected preset a new one. Names come from the user, so nothing
// but a usable name ever reaches the folder, and no file is replaced unasked or lost.
#include "ui/presets/PresetWinFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

using namespace mainwintest;
using namespace presetwintest;

namespace {

const QString kEol = EndOfLine();

// The text opens with a line end of its own and is compared whole, so a change of wording or
// spacing in the dialog has to be made here too.
QString SizeMessage() {
  return kEol + "There is a problem with the value of the width or height." + kEol + kEol +
         "Please set the width and the height of the image again!" + kEol +
         "The value of the width and the height must be greater than \"0\".";
}

QString ReplaceQuestion(const QString& name) {
  return "There is already a Preset with the name: ''" + name + "''." + kEol + kEol + kEol +
         "Do you want to replace this Preset?";
}

// One of the two dialogs as a test drives it.
struct NameDialog {
  const char* label;
  std::function<void(PresetWinClass&)> open;  // the preset window's button
  // The window and its controls are looked up on each call, since a dialog is gone once it closes.
  // After that window gives null, and field, action and note must not be called: they go through
  // the same pointer without a check.
  std::function<Window*()> window;
  std::function<TextField*()> field;
  std::function<PushButton*()> action;
  std::function<Label*()> note;
};

std::vector<NameDialog> BothDialogs() {
  return {
      {"add", [](PresetWinClass& p) { p.ButtSave->Push(); }, [] { return WindowInstance<AddWinClass>::Existing(); },
       [] { return WindowInstance<AddWinClass>::Existing()->AddEditFeld; },
       [] { return WindowInstance<AddWinClass>::Existing()->PushButton1; },
       [] { return WindowInstance<AddWinClass>::Existing()->StaticText1; }},
      {"rename", [](PresetWinClass& p) { p.ButtRename->Push(); },
       [] { return WindowInstance<RenameWinClass>::Existing(); },
       [] { return WindowInstance<RenameWinClass>::Existing()->RenameEditFeld; },
       [] { return WindowInstance<RenameWinClass>::Existing()->PushButton1; },
       [] { return WindowInstance<RenameWinClass>::Existing()->StaticText1; }},
  };
}

// A key as the keyboard gives it: one event, whose text may be a character of two UTF-16 units.
void TypeKey(TextField& field, const QString& text) {
  // Key code 0 leaves the text as the only thing the field can go by. The event is sent, not
  // posted, so the field has handled it when the function returns.
  QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
  QApplication::sendEvent(field.Widget(), &press);
}

// Text pasted at the end of the field.
void PasteAtEnd(TextField& field, const QString& text) {
  auto* edit = qobject_cast<QLineEdit*>(field.Widget());
  // Moving to the end without marking drops any selection, so the paste adds to the text instead
  // of replacing it.
  edit->end(false);
  QApplication::clipboard()->setText(text);
  edit->paste();
}

class PresetDialogsTest : public PresetWinTest {
protected:
  // With no name given the list's selection stays as it is, and the dialog starts from that. The
  // reference is good only until the dialog closes.
  AddWinClass& OpenAdd(const QString& selected = QString()) {
    if (!selected.isEmpty()) List().SetListIndex(RowOfPreset(selected));
    Drawer()->ButtSave->Push();
    return *WindowInstance<AddWinClass>::Existing();
  }
  // The name must be in the list: with no row selected the button opens nothing, and the null
  // pointer would be dereferenced here.
  RenameWinClass& OpenRename(const QString& selected) {
    List().SetListIndex(RowOfPreset(selected));
    Drawer()->ButtRename->Push();
    return *WindowInstance<RenameWinClass>::Existing();
  }
  QStringList FolderItems() {
    // Hidden entries are listed too, so a stray file whose name begins with a full stop would show
    // up in a comparison.
    return QDir(PresetFolderPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
  }
};

}  // namespace

TEST_F(PresetDialogsTest, BothDialogsOfferTheSelectedNameAndTakeOnlyAUsableOne) {
  for (const NameDialog& d : BothDialogs()) {
    SCOPED_TRACE(d.label);
    PresetWinClass& drawer = OpenDrawer({{"Holiday", {}}, {"Web", {}}});
    // Taken before the dialog opens and compared after Cancel, to show that nothing typed or
    // pushed in between reached the folder.
    const QStringList items = FolderItems();
    List().SetListIndex(RowOfPreset("Holiday"));
    d.open(drawer);
    ASSERT_NE(d.window(), nullptr);
    Window& w = *d.window();
    TextField& field = *d.field();
    PushButton& action = *d.action();
    // The label is compared as a std::string because two char pointers would compare addresses,
    // not text.
    EXPECT_EQ(w.Title(), d.label == std::string("add") ? "Add a Preset" : "Rename a Preset");
    EXPECT_EQ(w.Frame(), Window::MovableModalFrame);
    EXPECT_EQ(w.Width(), 280);
    EXPECT_EQ(w.Height(), 100);
    EXPECT_TRUE(w.Visible());
    EXPECT_EQ(field.Text(), "Holiday");
    EXPECT_EQ(field.SelText(), "Holiday");  // typing replaces it
    EXPECT_TRUE(action.Enabled());

    prefwintest::Retype(field, "Trip");
    EXPECT_EQ(field.Text(), "Trip");
    prefwintest::Retype(field, "");
    EXPECT_FALSE(action.Enabled());
    prefwintest::Retype(field, "a:b/c");
    EXPECT_EQ(field.Text(), "abc");
    EXPECT_TRUE(action.Enabled());
    prefwintest::Retype(field, QString(25, 'x'));
    EXPECT_EQ(field.Text(), QString(24, 'x'));

    // Pasted text loses ":", "/" and control characters; what is left must still be usable.
    prefwintest::PasteOver(field, "../x");
    // Losing the slash leaves two full stops and the x, so the name still begins with a full stop
    // and stays refused.
    EXPECT_EQ(field.Text(), "..x");
    EXPECT_FALSE(action.Enabled());
    // Both attempts must leave the dialog open, as the references to its field and button are used
    // again below.
    SendKey(w, Qt::Key_Return, Qt::NoModifier, "\r");  // a disabled default button is not pushed
    action.Push();                                     // nor does its action take such a name
    prefwintest::PasteOver(field, "Sun:\tset/");
    EXPECT_EQ(field.Text(), "Sunset");
    EXPECT_TRUE(action.Enabled());

    // From here on w, field and action refer to a closed dialog, so only d.window() is asked.
    SendKey(w, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));  // Cancel
    EXPECT_EQ(d.window(), nullptr);
    EXPECT_EQ(FolderItems(), items);
    EXPECT_EQ(Rows(), (QStringList{"Holiday", "Web"}));
    EXPECT_EQ(List().ListIndex(), 0);  // the list and its selection as they were
    Restart();
  }

  // With no row selected the add dialog starts empty, "Save" disabled; one character enables it.
  OpenDrawer({{"Holiday", {}}});
  AddWinClass& add = OpenAdd();
  EXPECT_EQ(add.AddEditFeld->Text(), "");
  EXPECT_FALSE(add.PushButton1->Enabled());
  prefwintest::Retype(*add.AddEditFeld, "W");
  EXPECT_TRUE(add.PushButton1->Enabled());
  // Rename needs a selected row.
  add.PushButton2->Push();
  Drawer()->ButtRename->Push();
  EXPECT_EQ(WindowInstance<RenameWinClass>::Existing(), nullptr);

  // A name longer than a typed one may be (a file named by hand) is not offered cut short.
  const QString longName = QString(30, 'L');
  // Written straight into the folder, so the list has to be refilled before OpenRename can find
  // its row.
  WritePreset(longName, PresetPairs());
  Drawer()->RefillPresetList();
  RenameWinClass& rename = OpenRename(longName);
  EXPECT_EQ(rename.RenameEditFeld->Text(), "");
  EXPECT_FALSE(rename.PushButton1->Enabled());
  rename.PushButton1->Push();
  EXPECT_TRUE(QFileInfo::exists(PresetPath(longName)));
}

TEST_F(PresetDialogsTest, NamesCountWholeCharactersAndALeadingFullStopIsExplained) {
  const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // one character, two UTF-16 units
  const QString a22(22, 'a'), a23(23, 'a'), a24(24, 'a');
  struct Case {
    const char* label;
    std::function<void(TextField&)> enter;
    QString shown;
  };
  // The limit counts characters, not UTF-16 units: 22 letters leave room for two of the three
  // emoji, which makes 24 characters in 26 units. Each case refills the field first, so it does
  // not depend on the one before. The order matters at the end, since the last case's name is the
  // one saved after the loop.
  const Case cases[] = {
      {"an emoji typed after 24 letters", [&](TextField& f) { prefwintest::Retype(f, a24); TypeKey(f, emoji); }, a24},
      {"three emoji pasted after 22 letters",
       [&](TextField& f) { prefwintest::Retype(f, a22); PasteAtEnd(f, emoji + emoji + emoji); }, a22 + emoji + emoji},
      {"an emoji typed after 23 letters", [&](TextField& f) { prefwintest::Retype(f, a23); TypeKey(f, emoji); },
       a23 + emoji},
  };
  for (const NameDialog& d : BothDialogs()) {
    SCOPED_TRACE(d.label);
    PresetWinClass& drawer = OpenDrawer({{"Holiday", {}}});
    List().SetListIndex(0);
    d.open(drawer);
    TextField& field = *d.field();
    // The same label carries the note and the refusal, so the note has to come back once the name
    // is usable.
    const QString note = "Note: Maximum 24 characters.";
    EXPECT_EQ(d.note()->Text(), note);

    // Refused for its leading full stop, and told why.
    prefwintest::Retype(field, ".old");
    EXPECT_FALSE(d.action()->Enabled());
    EXPECT_EQ(d.note()->Text(), "A name cannot begin with \".\".");
    prefwintest::Retype(field, "old");
    EXPECT_TRUE(d.action()->Enabled());
    EXPECT_EQ(d.note()->Text(), note);

    for (const Case& c : cases) {
      SCOPED_TRACE(c.label);
      c.enter(field);
      EXPECT_EQ(field.Text(), c.shown);
      EXPECT_TRUE(d.action()->Enabled());
    }
    // The last name, 24 characters with the emoji whole, names the file.
    d.action()->Push();
    EXPECT_EQ(d.window(), nullptr);
    EXPECT_TRUE(QFileInfo::exists(PresetPath(a23 + emoji)));
    EXPECT_TRUE(Rows().contains(a23 + emoji));
    Restart();
    // The saved name would otherwise still be in the folder when the second dialog tries it, and a
    // rename refuses a name in use.
    QDir(PresetFolderPath()).removeRecursively();
  }
}

TEST_F(PresetDialogsTest, ASaveWritesTheOptionsShownListsThemAndCloses) {
  OpenDrawer({{"Holiday", {}}});
  PrefWinClass& prefs = *OpenPrefs();
  // Only the window's fields are changed here; that the settings and the file have these values
  // afterwards is the work of the save.
  prefs.JPEGQualityFeld->SetText("55");
  prefs.WMtxtFeld->SetText("Saved text");
  AddWinClass& add = OpenAdd("Holiday");
  prefwintest::Retype(*add.AddEditFeld, "Web");
  add.PushButton1->Push();
  EXPECT_EQ(WindowInstance<AddWinClass>::Existing(), nullptr);
  EXPECT_EQ(Rows(), (QStringList{"Holiday", "Web"}));
  // No row is selected after a save, not even the new one, and the buttons go with that: the first
  // two off, the last on.
  EXPECT_EQ(List().ListIndex(), -1);
  EXPECT_EQ(Buttons(), (std::array<bool, 3>{false, false, true}));
  // The settings are the options shown, and so is the file.
  EXPECT_EQ(Main().BildQualitaet, 55);
  EXPECT_EQ(Main().WMtxtText, "Saved text");
  testsupport::TempDir tmp;
  // The expected file is written from the settings by SavePref and compared byte for byte. That
  // only shows that the two agree, so the check of 55 below ties them to what was entered.
  SavePref(Main().Settings(), GetFolderItem(tmp.qpath() + "/expected.plist"));
  EXPECT_EQ(ReadBytes(PresetPath("Web")), ReadBytes(tmp.qpath() + "/expected.plist"));
  EXPECT_EQ(SavedValues("Web")[PresetSlot::Quality], "55");
}

TEST_F(PresetDialogsTest, ANameInUseIsReplacedOnlyAfterTheQuestionAndTheDefaultSetWithoutOne) {
  OpenDrawer({{"Holiday", {{"Quality", "11"}}}});
  OpenPrefs()->JPEGQualityFeld->SetText("66");
  const QByteArray holiday = ReadBytes(PresetPath("Holiday"));
  AddWinClass* add = &OpenAdd("Holiday");
  {
    ScriptedDialogs dialogs;
    dialogs.Press("Cancel");
    add->PushButton1->Push();
    ASSERT_EQ(dialogs.Log().size(), 1u);
    EXPECT_EQ(dialogs.Log()[0].text, ReplaceQuestion("Holiday"));
    EXPECT_EQ(dialogs.Log()[0].buttons, (QStringList{"OK", "Cancel"}));
  }
  EXPECT_EQ(ReadBytes(PresetPath("Holiday")), holiday);
  ASSERT_EQ(WindowInstance<AddWinClass>::Existing(), add);  // still open, the name as it was
  EXPECT_EQ(add->AddEditFeld->Text(), "Holiday");
  {
    ScriptedDialogs dialogs;
    dialogs.Press("OK", "''Holiday''");
    add->PushButton1->Push();
  }
  EXPECT_EQ(SavedValues("Holiday")[PresetSlot::Quality], "66");

  // A file the list does not show yet is not replaced unasked either.
  WritePreset("Late", PresetPairs({{"Quality", "12"}}));
  const QByteArray late = ReadBytes(PresetPath("Late"));
  add = &OpenAdd();
  prefwintest::Retype(*add->AddEditFeld, "Late");
  {
    ScriptedDialogs dialogs;
    dialogs.Press("Cancel", "''Late''");
    add->PushButton1->Push();
  }
  EXPECT_EQ(ReadBytes(PresetPath("Late")), late);

  // "Default Set" is saved without a question and never listed.
  prefwintest::Retype(*add->AddEditFeld, "Default Set");
  add->PushButton1->Push();
  EXPECT_EQ(SavedValues("Default Set")[PresetSlot::Quality], "66");
  EXPECT_FALSE(Rows().contains("Default Set"));
}

TEST_F(PresetDialogsTest, AWidthOrHeightOfZeroIsRefusedWithTheSizeMessageAndNothingIsWritten) {
  // New is refused at once. Holiday is in use, so the replace question comes first, and an OK to
  // it must still not touch the file, because the size is refused afterwards.
  for (const char* listed : {"New", "Holiday"}) {
    SCOPED_TRACE(listed);
    OpenDrawer({{"Holiday", {}}});
    PrefWinClass& prefs = *OpenPrefs();
    prefs.ResizerMenu->SetListIndex(4);  // the ratio 4:3 fields count whatever mode is chosen
    // Any tab but the first, so that the return to 0 after the refusal can be seen.
    prefs.PrefMenuTab->SetValue(3);
    prefs.FotoHoeheFeld->SetText("0");
    const QStringList items = FolderItems();
    const QByteArray holiday = ReadBytes(PresetPath("Holiday"));
    AddWinClass& add = OpenAdd();
    prefwintest::Retype(*add.AddEditFeld, listed);
    {
      ScriptedDialogs dialogs;
      if (QString(listed) == "Holiday") dialogs.Press("OK", "Do you want to replace");
      dialogs.Press("OK");
      add.PushButton1->Push();
      EXPECT_EQ(dialogs.Messages().last(), SizeMessage());
    }
    EXPECT_EQ(prefs.PrefMenuTab->Value(), 0);
    EXPECT_EQ(FolderItems(), items);
    EXPECT_EQ(ReadBytes(PresetPath("Holiday")), holiday);
    EXPECT_NE(WindowInstance<AddWinClass>::Existing(), nullptr);
    Restart();
  }
}

TEST_F(PresetDialogsTest, AResolutionBelow16IsSavedAs16) {
  // An empty field counts as below 16 and is raised as 8 is; 16 itself is the lowest value kept.
  const struct {
    const char* typed;
    const char* saved;
  } cases[] = {{"8", "16"}, {"", "16"}, {"16", "16"}, {"300", "300"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    OpenDrawer();
    PrefWinClass& prefs = *OpenPrefs();
    prefs.TempStatusResSlider = true;  // after a drag of the slider the field no longer moves it
    prefs.ResolutionFeld->SetText(c.typed);
    AddWinClass& add = OpenAdd();
    // The typed value is part of the name, so each round saves under a new one and meets no
    // replace question.
    const QString name = QStringLiteral("Resolution %1").arg(c.typed);
    prefwintest::Retype(*add.AddEditFeld, name);
    add.PushButton1->Push();
    EXPECT_EQ(SavedValues(name)[PresetSlot::Resolution], c.saved);
    EXPECT_EQ(prefs.ResolutionFeld->Text(), c.saved);
    EXPECT_EQ(Main().ZielFotoRes, Val(c.saved));
    Restart();
  }
}

TEST_F(PresetDialogsTest, AFailedSaveIsReportedNamingTheFileAndTheDialogStaysOpen) {
  OpenDrawer({{"Holiday", {}}});
  // Removed once the drawer is open, so the save has no folder to write to. It must not make a new
  // one either, as the check on the folder below shows.
  QDir(PresetFolderPath()).removeRecursively();
  AddWinClass& add = OpenAdd();
  prefwintest::Retype(*add.AddEditFeld, "Web");
  {
    ScriptedDialogs dialogs;
    dialogs.Press("OK", PresetPath("Web"));
    add.PushButton1->Push();
    EXPECT_TRUE(dialogs.Messages().value(0).startsWith("The Preset could not be saved:"));
  }
  EXPECT_EQ(WindowInstance<AddWinClass>::Existing(), &add);
  EXPECT_FALSE(QFileInfo::exists(PresetFolderPath()));
  // Set up before CloseAll, because closing finds no presets and brings up a message that needs an
  // answer.
  ScriptedDialogs closing;
  closing.Press("OK", "No preset could be found");  // the preferences window's close step
  CloseAll();
}

TEST_F(PresetDialogsTest, RenameGivesTheFileTheNewNameAndNeverReplacesAnother) {
  // Different qualities make the two files differ, so a swap or an overwrite would show in their
  // bytes.
  OpenDrawer({{"Holiday", {{"Quality", "11"}}}, {"Web", {{"Quality", "22"}}}});
  const QByteArray holiday = ReadBytes(PresetPath("Holiday"));
  const QByteArray web = ReadBytes(PresetPath("Web"));
  const QByteArray defaultSet = ReadBytes(PresetPath("Default Set"));
  const CurrentSetting settings = Main().Settings();

  // Default Set has no row in the list but its file exists, so a taken name has to be found in the
  // folder, not among the rows.
  for (const char* taken : {"Web", "Default Set"}) {
    SCOPED_TRACE(taken);
    RenameWinClass& rename = OpenRename("Holiday");
    prefwintest::Retype(*rename.RenameEditFeld, taken);
    {
      ScriptedDialogs dialogs;
      dialogs.Press("OK");
      rename.PushButton1->Push();
      const QString message = "There is already a Preset with the name: ''" + QString(taken) + "''.";
      EXPECT_EQ(dialogs.Messages(), QStringList{message});
    }
    EXPECT_EQ(WindowInstance<RenameWinClass>::Existing(), &rename);
    EXPECT_EQ(ReadBytes(PresetPath("Holiday")), holiday);
    EXPECT_EQ(ReadBytes(PresetPath("Web")), web);
    EXPECT_EQ(ReadBytes(PresetPath("Default Set")), defaultSet);
    // Cancelled each time, so that the next OpenRename opens a fresh dialog.
    rename.PushButton2->Push();
  }

  // The same name: closes, nothing changes.
  OpenRename("Holiday").PushButton1->Push();
  // No answer is scripted: the name is in use only by the preset itself, which is not a clash.
  EXPECT_EQ(WindowInstance<RenameWinClass>::Existing(), nullptr);
  EXPECT_EQ(ReadBytes(PresetPath("Holiday")), holiday);

  RenameWinClass& rename = OpenRename("Holiday");
  prefwintest::Retype(*rename.RenameEditFeld, "Trip");
  rename.PushButton1->Push();
  EXPECT_EQ(WindowInstance<RenameWinClass>::Existing(), nullptr);
  // The same bytes under the new name: the file keeps its content and is not written anew from the
  // options shown.
  EXPECT_EQ(ReadBytes(PresetPath("Trip")), holiday);
  EXPECT_FALSE(QFileInfo::exists(PresetPath("Holiday")));
  EXPECT_EQ(Rows(), (QStringList{"Trip", "Web"}));
  EXPECT_EQ(List().ListIndex(), -1);
  EXPECT_EQ(Buttons(), (std::array<bool, 3>{false, false, true}));
  EXPECT_EQ(Main().Settings(), settings);  // nothing loaded or saved
}

// Pictures of the drawer below the preferences window and of both dialogs: each drawn without faults.
TEST_F(PresetDialogsTest, PicturesOfTheDrawerAndTheDialogs) {
  prefwintest::BuildResources resources;
  PresetWinClass& drawer = OpenDrawer({{"Holiday", {}}, {"Portraits for the Web", {}}, {"Print A4", {}}, {"Web", {}}});
  ClickRow(1);
  WaitFor(20);
  const QImage prefs = OpenPrefs()->TopLevel()->grab().toImage();
  const QImage below = drawer.TopLevel()->grab().toImage();
  // As wide as the wider window and as tall as both, with the drawer drawn below at its own offset
  // from the preferences window's left edge.
  QImage both(std::max(prefs.width(), below.width()), prefs.height() + below.height(), QImage::Format_RGB32);
  both.fill(Qt::white);
  QPainter painter(&both);
  painter.drawImage(0, 0, prefs);
  painter.drawImage(drawer.Left() - OpenPrefs()->Left(), prefs.height(), below);
  painter.end();
  prefwintest::SavePicture(both, "preset-drawer");
  // Joined into one string, so a failure prints the faults themselves and not just their number.
  EXPECT_EQ(prefwintest::DrawingFaults(drawer).join("\n").toStdString(), "");
  EXPECT_EQ(prefwintest::DrawingFaults(*OpenPrefs()).join("\n").toStdString(), "");
  prefwintest::SaveWindowPicture(OpenAdd("Holiday"), "preset-add-dialog");
  // Closed before the next picture, so that the rename dialog is not opened over a modal one.
  WindowInstance<AddWinClass>::Existing()->PushButton2->Push();
  prefwintest::SaveWindowPicture(OpenRename("Portraits for the Web"), "preset-rename-dialog");
}
