// A preset or status file that is a named pipe, a link to a device or a file of many megabytes:
// every reader refuses it with the reason, nothing waits, and nothing writes over it or through it.
#include "settings/PresetFolderEdits.h"
#include "settings/PresetLoader.h"
#include "settings/PresetRewrite.h"
#include "settings/PresetTestFiles.h"
#include "settings/PropertyList.h"
#include "settings/SettingsFiles.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

using namespace presettest;

namespace {

struct OddItem {
  const char* label;
  std::function<void(const QString& path)> make;
  std::string reason;
  bool listed;  // a preset list shows it (and loading it tells why it fails)
};

// What lstat tells of an item: kind, inode, size and time, so that any change shows.
std::string Footprint(const QString& path) {
  struct stat st {};
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return "missing";
  return std::to_string(st.st_mode) + "/" + std::to_string(st.st_ino) + "/" + std::to_string(st.st_size) + "/" +
         std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
}

// Each road a preset or the status file is read by, with what it reported.
std::string EveryReader(const FolderItem& file) {
  std::string seen;
  try {
    ReadStatusFile(file);
    seen += "status read; ";
  } catch (const IOException& e) {
    seen += "status: " + e.reason() + "; ";
  }
  CurrentSetting record;
  record.BildQualitaet = 11;
  const PresetLoadResult load = LoadPresetFile(file, record);
  seen += "load: " + load.reason.split('\n').last().toStdString() + (load.defaultSetRestored ? " (restored)" : "") +
          (record.BildQualitaet != 11 ? " (record changed)" : "") + "; ";
  int answers = 0;
  QString message;
  const PresetRewriteCallbacks callbacks{[&] { ++answers; }, [&] { ++answers; },
                                         [&](const QString& text) { message = text.split('\n').last(); }};
  ConvertOldPreset(file, callbacks);
  seen += "convert: " + message.toStdString() + "; ";
  message.clear();
  SavePreSetForLastIDX(file, 7, callbacks);
  seen += "store: " + message.toStdString() + (answers ? " (other answers)" : "") + "; ";
  seen += ListedPresetName(file) ? "listed" : "not listed";
  return seen;
}

}  // namespace

TEST(OddSettingsFiles, EveryReaderRefusesThemWithTheReasonAndLeavesThemAsTheyAre) {
  QDir().mkpath(PresetFolder().AbsolutePath());
  const QString path = DefaultSetFile().AbsolutePath();  // the one preset put back after a failure
  const QByteArray oversized =
      PlistBytes(With(FactoryPairs(), "NamePrefix", QString(kSettingsFileMaxBytes, u'P')));
  const OddItem items[] = {
      {"named pipe", [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); },
       "it is a named pipe, not a file", false},
      {"link to /dev/zero", [](const QString& p) { ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(p).constData()), 0); },
       "it is not a file", false},
      {"a file beyond the bound", [&](const QString& p) { WriteBytes(GetFolderItem(p), oversized); },
       "the file is larger than 4 MB", true},
  };
  for (const OddItem& item : items) {
    SCOPED_TRACE(item.label);
    QFile::remove(path);
    item.make(path);
    const std::string before = Footprint(path);
    EXPECT_EQ(testsupport::AnswerWithin(20, [&] { return EveryReader(GetFolderItem(path)); }),
              "status: " + item.reason + "; load: " + item.reason + "; convert: " + item.reason +
                  "; store: " + item.reason + "; " + (item.listed ? "listed" : "not listed"));
    EXPECT_EQ(Footprint(path), before);
    EXPECT_FALSE(QFileInfo::exists(PresetFolder().AbsolutePath() + "/.Default Set.unreadable.plist"));
  }
  QFile::remove(path);
}
