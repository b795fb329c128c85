#include "engine/OutputFile.h"

#include "platform/Exceptions.h"
#include "platform/files/FileVersion.h"
#include "platform/formats/ImageReader.h"
#include "platform/formats/jpeg/JpegExport.h"
#include "platform/picture/Graphics.h"
#include "support/FileTimes.h"
#include "support/ImageFixtures.h"
#include "support/TempDir.h"
#include "tests/platform/QStringPrint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <sys/inotify.h>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace engine;
using testsupport::ModifiedNanoseconds;
using testsupport::ToNanoseconds;
using testsupport::WriteBytes;

namespace {
// A source's dates, its modification time with nanoseconds.
const SourceDates kDates{Date(2011, 5, 6, 7, 8, 9), testsupport::FromNanoseconds(1500864000'765432110)};
}  // namespace

namespace {

PicturePtr Noise(int w, int h) {
  auto p = NewPicture(w, h);
  QImage& img = p->Image();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb((x * 37) % 256, (y * 91) % 256, (x * y) % 256));
  return p;
}

// What a folder's watch (inotify) saw since it was last read, in order: each item's name and what
// was done to it.
std::vector<std::pair<std::string, uint32_t>> Seen(int watch) {
  std::vector<std::pair<std::string, uint32_t>> seen;
  alignas(inotify_event) char buffer[4096];
  for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
    for (const char* at = buffer; at < buffer + n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(at);
      seen.emplace_back(event->len ? event->name : "", event->mask);
      at += sizeof(inotify_event) + event->len;
    }
  }
  return seen;
}

}  // namespace

// The file in the folder, or no file and why the folder cannot take it, from the same look.
TEST(OutputFile, ResolveTargetFile) {
  testsupport::TempDir dir;
  const QString folder = dir.qpath();
  QFile plain(folder + "/plain");
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  ASSERT_TRUE(QFile::link(folder, folder + "/to-folder"));
  ASSERT_TRUE(QFile::link(folder + "/never", folder + "/dangling"));
  struct Case {
    QString path;
    std::optional<TargetFolderFault> fault;
  };
  const Case cases[] = {
      {folder, std::nullopt},
      {folder + "/to-folder", std::nullopt},
      {folder + "/gone", TargetFolderFault::Missing},
      {"", TargetFolderFault::Missing},
      {folder + "/dangling", TargetFolderFault::Missing},
      {folder + "/plain", TargetFolderFault::NotAFolder},
  };
  for (const Case& c : cases) {
    const ResolvedTarget resolved = ResolveTargetFile(c.path, "a.jpg");
    EXPECT_EQ(resolved.fault, c.fault) << c.path.toStdString();
    if (c.fault)
      EXPECT_TRUE(resolved.file.IsNil()) << c.path.toStdString();
    else
      EXPECT_EQ(resolved.file.AbsolutePath(), c.path + "/a.jpg");
  }
}

TEST(OutputFile, WritesJpegWithQualityResolutionAndDates) {
  testsupport::TempDir dir;
  auto picture = Noise(120, 80);
  picture->HorizontalResolution = picture->VerticalResolution = 300;
  const FolderItem target = ResolveTargetFile(dir.qpath(), "out.jpg").file;
  const uint64_t high = WriteOutputFile(EncodeJpeg(*picture, 100), target, kDates);
  EXPECT_EQ(high, uint64_t(QFileInfo(target.AbsolutePath()).size()));
  const ImageInfo info = ReadImageInfo(target.AbsolutePath());
  ASSERT_TRUE(info.ok()) << info.error.toStdString();
  EXPECT_EQ(info.format, "jpeg");
  EXPECT_EQ(QSize(info.width, info.height), QSize(120, 80));
  EXPECT_EQ(info.horizontalResolution, 300);
  EXPECT_EQ(ModifiedNanoseconds(target.AbsolutePath()), ToNanoseconds(*kDates.modification));

  // Replacing the file: a lower quality makes a smaller one; without dates it is new.
  const uint64_t low = WriteOutputFile(EncodeJpeg(*picture, 10), target, std::nullopt);
  EXPECT_LT(low, high);
  EXPECT_GT(ModifiedNanoseconds(target.AbsolutePath()), ToNanoseconds(*kDates.modification));
}

TEST(OutputFile, FailureIsReported) {
  testsupport::TempDir dir;
  auto picture = Noise(8, 8);
  const FolderItem inMissingFolder(dir.qpath() + "/gone/out.jpg");
  EXPECT_THROW(WriteOutputFile(EncodeJpeg(*picture, 80), inMissingFolder, std::nullopt), IOException);
  EXPECT_THROW(WriteOutputFile(EncodeJpeg(*picture, 80), FolderItem(), std::nullopt), NilObjectException);
}

// A symbolic link in the target folder counts as a file there, and writing replaces the link
// itself: what it leads to, here outside the folder, is never written.
TEST(OutputFile, ALinkIsTakenAndReplacedNeverWrittenThrough) {
  testsupport::TempDir dir;
  const QString folder = QString::fromStdString(dir.mkdir("target"));
  const QString outside = QString::fromStdString(dir.mkdir("outside"));
  QFile kept(outside + "/kept.jpg");
  ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
  kept.write("keep me");
  kept.close();
  struct Case {
    const char* what;
    QString leadsTo;
  };
  const Case cases[] = {
      {"a dangling link", outside + "/never.jpg"},
      {"a link to a file outside", kept.fileName()},
      {"a dangling relative link", "../outside/never.jpg"},
  };
  auto picture = Noise(16, 12);
  for (const Case& c : cases) {
    const FolderItem target = ResolveTargetFile(folder, "out.jpg").file;
    ASSERT_TRUE(QFile::link(c.leadsTo, target.AbsolutePath())) << c.what;
    EXPECT_TRUE(TargetTaken(target)) << c.what;
    const uint64_t written = WriteOutputFile(EncodeJpeg(*picture, 80), target, std::nullopt);
    EXPECT_FALSE(target.Alias()) << c.what;
    EXPECT_EQ(written, uint64_t(QFileInfo(target.AbsolutePath()).size())) << c.what;
    EXPECT_TRUE(ReadImageInfo(target.AbsolutePath()).ok()) << c.what;
    EXPECT_FALSE(QFileInfo::exists(outside + "/never.jpg")) << c.what;
    QFile::remove(target.AbsolutePath());
  }
  EXPECT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), "keep me");
  EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
  EXPECT_FALSE(TargetTaken(ResolveTargetFile(folder, "out.jpg").file));
}

// Put in place in steps: what comes under the name after the output was written is never
// replaced unless asked for; the output stays written beside it until it is placed after all,
// and is removed when it never is.
TEST(OutputFile, WhatAppearsUnderTheNameIsReplacedOnlyWhenAsked) {
  testsupport::TempDir dir;
  const QString folder = QString::fromStdString(dir.mkdir("target"));
  const QString target = folder + "/out.jpg";
  struct Case {
    const char* what;
    std::function<void()> appear;
    bool replaceable;
  };
  const Case cases[] = {
      {"a file", [&] { QFile file(target); ASSERT_TRUE(file.open(QIODevice::WriteOnly)); file.write("theirs"); }, true},
      {"a dangling link", [&] { ASSERT_TRUE(QFile::link(folder + "/never.jpg", target)); }, true},
      {"a folder", [&] { ASSERT_TRUE(QDir().mkdir(target)); }, false},
  };
  const QByteArray jpeg = EncodeJpeg(*Noise(16, 12), 80);
  const auto listed = [&] { return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      OutputWrite output(jpeg, FolderItem(target), std::nullopt);
      c.appear();
      const QFileInfo before(target);
      EXPECT_FALSE(output.Place(false));
      EXPECT_EQ(QFileInfo(target).isSymLink(), before.isSymLink());
      EXPECT_EQ(QFileInfo(target).isDir(), before.isDir());
      EXPECT_EQ(QFileInfo(target).size(), before.size());
      EXPECT_EQ(listed().size(), 2) << listed().join(' ').toStdString();
      if (c.replaceable) {
        EXPECT_TRUE(output.Place(true));
        EXPECT_TRUE(ReadImageInfo(target).ok());
      } else {
        EXPECT_THROW(output.Place(true), IOException);
      }
    }
    EXPECT_EQ(listed(), QStringList({"out.jpg"})) << "no temporary file stays";
    QDir().rmdir(target);
    QFile::remove(target);
  }
  // Nothing there: placed without a question, and never placed: nothing left.
  EXPECT_TRUE(OutputWrite(jpeg, FolderItem(target), std::nullopt).Place(false));
  EXPECT_TRUE(ReadImageInfo(target).ok());
  QFile::remove(target);
  { OutputWrite unplaced(jpeg, FolderItem(target), std::nullopt); }
  EXPECT_EQ(listed(), QStringList());
}

// The source's date is the written file's before it is put in place, and the length reported is
// the bytes written: once the file stands under its name nothing is done to or asked of the name,
// whichever road put it there. A link put under the name right after the rename (by the test,
// between placing and asking the length) keeps what it leads to as it was, dates and length.
TEST(OutputFile, DatesAndLengthAreTheWrittenFilesNeverAskedOfItsNameAfterward) {
  testsupport::TempDir dir;
  const QString folder = QString::fromStdString(dir.mkdir("target"));
  const QString target = folder + "/out.jpg", placed = folder + "/placed.jpg";
  const QString outside = QString::fromStdString(dir.mkdir("outside")) + "/kept.jpg";
  WriteBytes(outside, "keep me");
  const std::optional<FileVersion> keptBefore = FileVersionAt(outside);
  const QByteArray jpeg = EncodeJpeg(*Noise(16, 12), 80);
  struct Case {
    const char* what;
    bool replace;
    bool somethingAppears;  // under the name while the output is written: asked about, then replaced
  };
  const Case cases[] = {
      {"replacing at once", true, false},
      {"where nothing stands", false, false},
      {"after the question", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, QFile::encodeName(folder).constData(), IN_ALL_EVENTS), 0);
    {
      OutputWrite output(jpeg, FolderItem(target), kDates);
      if (c.somethingAppears) WriteBytes(target, "theirs");
      if (!output.Place(c.replace)) {
        EXPECT_TRUE(output.Place(true));
      }
      const std::vector<std::pair<std::string, uint32_t>> seen = Seen(watch);
      auto named = std::find_if(seen.rbegin(), seen.rend(), [](const auto& event) { return event.first == "out.jpg"; });
      ASSERT_NE(named, seen.rend());
      EXPECT_EQ(named->second, uint32_t(IN_MOVED_TO)) << "the last thing done by the name is the rename";

      ASSERT_TRUE(QFile::rename(target, placed));
      ASSERT_TRUE(QFile::link(outside, target));
      EXPECT_EQ(output.Length(), uint64_t(jpeg.size()));
    }
    EXPECT_EQ(FileVersionAt(outside), keptBefore);
    EXPECT_EQ(ModifiedNanoseconds(placed), ToNanoseconds(*kDates.modification));
    EXPECT_EQ(QFileInfo(placed).size(), jpeg.size());
    EXPECT_TRUE(ReadImageInfo(placed).ok());
    ::close(watch);
    QFile::remove(target);
    QFile::remove(placed);
  }
}

// The target folder moved while the output is written, before it is named (renamed away, and
// perhaps a file or another folder put at its path): the output is put nowhere, the failure names
// the file and why, and the folder, wherever it went, keeps nothing of the writing.
TEST(OutputFile, AFolderMovedBeforeTheOutputIsNamedKeepsNothingOfIt) {
  const QByteArray jpeg = EncodeJpeg(*Noise(16, 12), 80);
  const auto listed = [](const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System);
  };
  struct Case {
    const char* what;
    std::function<void(const QString& path)> putInItsPlace;
  };
  const Case cases[] = {
      {"renamed away", [](const QString&) {}},
      {"a file put in its place", [](const QString& path) { WriteBytes(path, "theirs"); }},
      {"another folder put in its place", [](const QString& path) { ASSERT_TRUE(QDir().mkdir(path)); }},
  };
  for (const Case& c : cases) {
    for (const bool replace : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (replace ? ", replacing" : ", asking first"));
      testsupport::TempDir dir;
      const QString folder = QString::fromStdString(dir.mkdir("target")), moved = dir.qpath() + "/moved";
      WriteBytes(folder + "/kept.jpg", "kept");
      {
        OutputWrite output(jpeg, FolderItem(folder + "/out.jpg"), std::nullopt);
        ASSERT_EQ(listed(folder).size(), 2);  // the output written beside its name
        ASSERT_TRUE(QDir().rename(folder, moved));
        c.putInItsPlace(folder);
        try {
          output.Place(replace);
          ADD_FAILURE() << "placed";
        } catch (const IOException& error) {
          EXPECT_EQ(error.path(), (folder + "/out.jpg").toStdString());
          EXPECT_EQ(error.reason(), AtomicFile::FolderMovedReason());
        }
      }
      EXPECT_EQ(listed(moved), QStringList{"kept.jpg"});
      if (QFileInfo(folder).isDir()) {
        EXPECT_EQ(listed(folder), QStringList());
      }
      if (QFileInfo(folder).isFile()) {
        EXPECT_EQ(QFileInfo(folder).size(), 6);
      }
    }
  }
}
