#pragma once
// Helpers for the intake tests: files and links in a temporary tree, and a display that records
// what intake shows.
#include "intake/Intake.h"
#include "intake/JobList.h"
#include "platform/files/FolderItem.h"
#include "platform/text/Date.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <unistd.h>

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace intaketest {

// Creates an empty file (and its folders) at root/relative.
inline QString MakeFile(const QString& root, const QString& relative) {
  const QString path = root + u'/' + relative;
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  return path;
}

inline QString MakeFolder(const QString& root, const QString& relative) {
  const QString path = root + u'/' + relative;
  EXPECT_TRUE(QDir().mkpath(path)) << path.toStdString();
  return path;
}

inline QString MakeLink(const QString& root, const QString& relative, const QString& target) {
  const QString path = root + u'/' + relative;
  EXPECT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()), 0)
      << path.toStdString();
  return path;
}

inline void SetModified(const QString& path, const Date& date) { FolderItem(path).SetModificationDate(date); }

inline QStringList Names(const JobList& jobs) { return jobs.DateiNameListeArray; }

inline QList<FolderItem> Items(const QStringList& paths) {
  QList<FolderItem> items;
  for (const QString& path : paths) items.append(GetFolderItem(path));
  return items;
}

// The exchange sort step by step, as the date orders are defined: names follow their keys.
inline void ReferenceExchangeSort(QList<Date>& keys, QStringList& names, bool descending) {
  const int n = static_cast<int>(keys.size());
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const int c = Date::Compare(keys[j], keys[i]);
      if (descending ? c < 0 : c > 0) {
        std::swap(keys[i], keys[j]);
        std::swap(names[i], names[j]);
      }
    }
}

// Records every call intake makes on the main window.
struct RecordedDisplay {
  QStringList statusTexts;  // every state set, in order: "searching", "no image", "N loaded"
  int showCalls = 0;
  int refreshCalls = 0;
  int frontCalls = 0;
  int yieldCalls = 0;
  std::optional<bool> resizeEnabled;
  bool jobRunning = false;
  // The job list's count each time its images were let go, once it had changed.
  QList<int32_t> letGoLeaving;
  std::function<void()> onYield;  // runs inside every yield
  // Each telling of folders a search could not read or enter: their paths, and the job list's
  // count at that moment.
  QList<QStringList> unreadableTold;
  QList<int32_t> countWhenTold;
  const JobList* jobs = nullptr;

  IntakeDisplay Display() {
    IntakeDisplay d;
    d.setStatus = [this](IntakeStatus status, int32_t count) {
      statusTexts.append(status == IntakeStatus::SearchingSubfolders ? QStringLiteral("searching")
                         : status == IntakeStatus::NoImage           ? QStringLiteral("no image")
                                                                     : QString::number(count) + " loaded");
    };
    d.showStatus = [this] { ++showCalls; };
    d.refreshStatus = [this] { ++refreshCalls; };
    d.setResizeEnabled = [this](bool on) { resizeEnabled = on; };
    d.bringToFront = [this] { ++frontCalls; };
    d.yield = [this] {
      ++yieldCalls;
      if (onYield) onYield();
    };
    d.jobRunning = [this] { return jobRunning; };
    d.imagesLetGo = [this] { letGoLeaving << (jobs ? jobs->AnzahlDatei() : -1); };
    d.unreadableFolders = [this](const QList<UnreadableFolder>& folders) {
      QStringList paths;
      for (const UnreadableFolder& folder : folders) paths << folder.path;
      unreadableTold << paths;
      countWhenTold << (jobs ? jobs->AnzahlDatei() : -1);
    };
    return d;
  }
};

// The main window's and the application's lists with an intake wired to them.
struct IntakeRig {
  JobList jobs;
  DropBuffer drops;
  AppDropBuffer appDrops;
  RecordedDisplay display;
  IntakeSettings settings{false, false, 3, false};
  Intake intake{jobs, drops, appDrops, display.Display(), [this] { return settings; }};

  IntakeRig() {
    intake.SetYieldIntervalMs(0);
    display.jobs = &jobs;
  }
};

}  // namespace intaketest
