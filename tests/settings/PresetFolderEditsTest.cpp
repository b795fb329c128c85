// The preset window's work on the preset folder, on real files: which names may be used, what the
// list shows, and deleting, renaming and saving presets without ever touching anything outside the
// folder (a link's target, a folder's contents).
#include "platform/Exceptions.h"
#include "settings/PresetFolderEdits.h"
#include "settings/PresetTestFiles.h"
#include "settings/SettingsFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

using namespace presettest;

namespace {

// A preferences folder of the test's own, with or without a preset folder.
class PresetFolderEdits : public ::testing::Test {
protected:
  void SetUp() override {
    saved_ = qgetenv("XDG_CONFIG_HOME");
    // The settings code finds the preset folder through this variable, so it has to point into
    // prefs_ before a test calls any of that code.
    qputenv("XDG_CONFIG_HOME", prefs_.qpath().toUtf8());
    QDir().mkpath(Folder());
  }
  // The environment belongs to the whole process, so the changed value would otherwise reach tests
  // that run later.
  void TearDown() override { qputenv("XDG_CONFIG_HOME", saved_); }

  QString Folder() const { return prefs_.qpath() + "/com.Pelbrix.Presets"; }
  QString In(const QString& name) const { return Folder() + "/" + name; }
  FolderItem Item(const QString& name) const { return GetFolderItem(In(name)); }
  void Write(const QString& name, const QByteArray& bytes) const { WriteBytes(Item(name), bytes); }
  QByteArray Bytes(const QString& name) const { return FileBytes(Item(name)); }
  // The target need not exist, which is how the tests make dangling links. ASSERT_TRUE leaves only
  // this helper when it fails; the calling test goes on.
  void Link(const QString& name, const QString& target) const { ASSERT_TRUE(QFile::link(target, In(name))); }
  // exists() follows a link and is false when its target is gone, so isSymLink() is asked as well
  // to notice a dangling link that is still in the folder.
  bool IsThere(const QString& name) const { return QFileInfo(In(name)).exists() || QFileInfo(In(name)).isSymLink(); }

  testsupport::TempDir prefs_;
  // Link targets live here, apart from prefs_, so a call that followed a link would show as a
  // change in this folder.
  testsupport::TempDir outside_;
  QByteArray saved_;
};

}  // namespace

TEST(PresetNames, AUsableNameHasOneTo24CharactersNoSlashColonOrControlAndNoLeadingFullStop) {
  const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // one character, two UTF-16 units
  // The limit counts characters, not QString::size(): 23 letters and the emoji are 24 characters
  // in 25 UTF-16 units and pass. With emoji[0] alone the size is 24, yet half a surrogate pair is
  // refused.
  const struct {
    QString name;
    bool usable;
  } cases[] = {
      {"Holiday", true},  {"a", true},          {QString(24, 'x'), true}, {QString(25, 'x'), false},
      {"", false},        {".", false},         {"..", false},            {".hidden", false},
      {"../x", false},    {"a/b", false},       {"a:b", false},           {"tab\there", false},
      {"new\nline", false}, {QString("nul") + QChar(0), false}, {QString("del") + QChar(0x7f), false},
      {"Default Set", true}, {" .x", true},     {"x.", true},             {"Été 2024 – Web", true},
      {QString(23, 'x') + emoji, true}, {QString(24, 'x') + emoji, false},
      {QString(23, 'x') + emoji[0], false},  // half a character
  };
  // Usable speaks for the spelling alone: "Default Set" passes here, although deleting or renaming
  // that preset is refused.
  for (const auto& c : cases) EXPECT_EQ(IsUsablePresetName(c.name), c.usable) << '"' << c.name.toStdString() << '"';
}

TEST_F(PresetFolderEdits, TheListShowsEveryPresetButTheDefaultSetInTheFoldersOrder) {
  for (const char* name : {".DS_Store", "._Holiday.plist", "notes.txt", "Default Set.plist", "Default Set 2.plist",
                           "default set.plist", "Web.plist.plist"})
    Write(name, "x");
  // Hidden names and other endings drop out. The Default Set is recognised by its exact spelling,
  // so "default set" stays, and just one ".plist" is cut off, which leaves "Web.plist".
  EXPECT_EQ(ListedPresetNames(), (QStringList{"Default Set 2", "default set", "Web.plist"}));

  // A folder and a link ending in ".plist" are listed under their own names.
  QDir().mkpath(In("Old.plist"));
  Link("Linked.plist", outside_.qpath() + "/nowhere.plist");
  // The order is that of the file names without regard to case: "Default Set 2.plist" precedes
  // "default set.plist" because a space sorts before a full stop, and "default set" comes before
  // "Linked" despite its small letter.
  EXPECT_EQ(ListedPresetNames(), (QStringList{"Default Set 2", "default set", "Linked", "Old", "Web.plist"}));

  // No folder: no presets, and no folder made for them.
  QDir(Folder()).removeRecursively();
  EXPECT_TRUE(ListedPresetNames().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(Folder()));
}

TEST_F(PresetFolderEdits, DeletingRemovesAFileOrALinkItselfAndNeverAFolderOrTheDefaultSet) {
  const QString target = outside_.qpath() + "/target.plist";
  WriteBytes(GetFolderItem(target), "outside");
  Write("A.plist", "a");
  Write("Default Set.plist", "default");
  Link("L.plist", target);
  Link("Dangling.plist", outside_.qpath() + "/gone.plist");
  QDir().mkpath(In("Empty.plist"));
  QDir().mkpath(In("Sub.plist"));
  Write("Sub.plist/inside.txt", "inside");

  DeletePresetFile("A");
  DeletePresetFile("L");
  DeletePresetFile("Dangling");
  EXPECT_NO_THROW(DeletePresetFile("Gone"));  // nothing there: nothing to do
  EXPECT_FALSE(IsThere("A.plist"));
  EXPECT_FALSE(IsThere("L.plist"));
  EXPECT_FALSE(IsThere("Dangling.plist"));
  // Deleting "L" took the link away; had the call followed it, this file would be gone.
  EXPECT_EQ(FileBytes(GetFolderItem(target)), "outside");

  // Two kinds of refusal: a usable name whose item must stay, here a folder (even an empty one) or
  // the Default Set, gives IOException, while a name that breaks the naming rules gives
  // NilObjectException.
  for (const char* name : {"Empty", "Sub", "Default Set"}) EXPECT_THROW(DeletePresetFile(name), IOException) << name;
  EXPECT_TRUE(QFileInfo(In("Empty.plist")).isDir());
  EXPECT_EQ(Bytes("Sub.plist/inside.txt"), "inside");
  EXPECT_EQ(Bytes("Default Set.plist"), "default");
  for (const char* name : {"", ".hidden", "../x"}) EXPECT_THROW(DeletePresetFile(name), NilObjectException) << name;
}

TEST_F(PresetFolderEdits, DeletingSeveralGoesOnPastAFailureAndNamesWhatStayed) {
  Write("A.plist", "a");
  Write("B.plist", "b");
  QDir().mkpath(In("Sub.plist"));
  Write("Sub.plist/inside.txt", "inside");
  // "Sub" stands between the two files, so the removal of "B" shows that the loop went on after
  // the failure.
  const QStringList stayed = DeletePresetFiles({"A", "Sub", "B"});
  ASSERT_EQ(stayed.size(), 1);
  // An entry is the full path, a colon and a space, then the reason.
  EXPECT_TRUE(stayed[0].startsWith(In("Sub.plist") + ": ")) << stayed[0].toStdString();
  EXPECT_FALSE(IsThere("A.plist"));
  EXPECT_FALSE(IsThere("B.plist"));
  EXPECT_EQ(Bytes("Sub.plist/inside.txt"), "inside");
}

TEST_F(PresetFolderEdits, RenamingKeepsTheBytesAndNeverReplacesAnything) {
  Write("Holiday.plist", "holiday");
  Write("Web.plist", "web");
  Write("Default Set.plist", "default");
  RenamePresetFile("Holiday", "Trip");
  EXPECT_EQ(Bytes("Trip.plist"), "holiday");
  EXPECT_FALSE(IsThere("Holiday.plist"));

  // A plain rename on POSIX silently replaces an existing file, so a taken name has to be refused
  // or the preset that holds it would be lost.
  for (const char* taken : {"Web", "Default Set"}) {
    EXPECT_THROW(RenamePresetFile("Trip", taken), IOException) << taken;
    EXPECT_EQ(Bytes("Trip.plist"), "holiday");
  }
  EXPECT_EQ(Bytes("Web.plist"), "web");
  EXPECT_EQ(Bytes("Default Set.plist"), "default");

  for (const char* unusable : {"", "../x", "a/b", "a:b", ".old", "x\ty"}) {
    EXPECT_THROW(RenamePresetFile("Trip", unusable), NilObjectException) << unusable;
    EXPECT_EQ(Bytes("Trip.plist"), "holiday");
  }
  // Unlike deleting, renaming a preset that is not there is an error.
  EXPECT_THROW(RenamePresetFile("Gone", "Other"), IOException);
  EXPECT_THROW(RenamePresetFile("Default Set", "Other"), IOException);
  EXPECT_FALSE(IsThere("Other.plist"));
  // Trip, Web and Default Set remain. QDir::Hidden makes a leftover temporary file with a leading
  // full stop count too.
  EXPECT_EQ(QDir(Folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 3);
}

TEST_F(PresetFolderEdits, RenamingALinkRenamesTheLinkAndLeavesItsTarget) {
  const QString target = outside_.qpath() + "/target.plist";
  WriteBytes(GetFolderItem(target), "outside");
  Link("L.plist", target);
  RenamePresetFile("L", "M");
  EXPECT_EQ(QFileInfo(In("M.plist")).symLinkTarget(), target);
  EXPECT_FALSE(IsThere("L.plist"));
  EXPECT_TRUE(QFileInfo::exists(target));
}

TEST_F(PresetFolderEdits, SavingWritesTheWholeRecordAndReplacesALinkNotItsTarget) {
  CurrentSetting record;
  // 42 differs from the factory 80, so a file holding plain factory values would not match the
  // reference.
  record.BildQualitaet = 42;
  SavePresetInFolder(record, "Web");
  testsupport::TempDir tmp;
  const FolderItem reference = GetFolderItem(tmp.qpath() + "/Reference.plist");
  SavePref(record, reference);
  // SavePref() to a file elsewhere gives the expected bytes, so both ways of saving have to
  // produce the same file.
  EXPECT_EQ(Bytes("Web.plist"), FileBytes(reference));

  const QString target = outside_.qpath() + "/target.plist";
  WriteBytes(GetFolderItem(target), "outside");
  Link("L.plist", target);
  SavePresetInFolder(record, "L");
  // The link gives way to a regular file; writing through it would have changed the target outside
  // the folder.
  EXPECT_FALSE(QFileInfo(In("L.plist")).isSymLink());
  EXPECT_EQ(Bytes("L.plist"), FileBytes(reference));
  EXPECT_EQ(FileBytes(GetFolderItem(target)), "outside");

  // A folder of that name is not replaced; an unusable name writes nothing.
  QDir().mkpath(In("Sub.plist"));
  EXPECT_THROW(SavePresetInFolder(record, "Sub"), IOException);
  EXPECT_TRUE(QFileInfo(In("Sub.plist")).isDir());
  for (const char* unusable : {"", "../x", ".hidden", "a:b"})
    EXPECT_THROW(SavePresetInFolder(record, unusable), NilObjectException) << unusable;
  // Web, L and Sub: neither the refused saves nor the successful ones left anything else behind.
  EXPECT_EQ(QDir(Folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 3);
  // Looks one level up, where "../x" would have put its file beside the preset folder.
  EXPECT_EQ(QDir(prefs_.qpath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 1);

  // Without a preset folder the save fails and makes none.
  QDir(Folder()).removeRecursively();
  EXPECT_THROW(SavePresetInFolder(record, "Web"), IOException);
  EXPECT_FALSE(QFileInfo::exists(Folder()));
}
