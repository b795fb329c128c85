// Crafted inputs that once held the program for minutes or took gigabytes, or were passed over
// without a word. Each must be refused with its reason, or used where it is valid (sound images
// under hostile names are read), within a bound of processor time and of memory, measured in a
// child process.
#include "app/App.h"
#include "app/PelbrixMenu.h"
#include "doubles/ScriptedDialogs.h"
#include "engine/OutputNaming.h"
#include "platform/files/FolderItem.h"
#include "platform/files/NativePath.h"
#include "platform/files/TextFile.h"
#include "platform/formats/ImageReader.h"
#include "platform/process/InstanceMessage.h"
#include "settings/PresetLoader.h"
#include "settings/PresetTestFiles.h"
#include "settings/PropertyList.h"
#include "settings/SettingsFiles.h"
#include "support/ChildProcess.h"
#include "support/EventWait.h"
#include "support/HostileImages.h"
#include "support/HostileInputs.h"
#include "support/ImageFixtures.h"
#include "support/TempDir.h"
#include "ui/main/MainWin.h"
#include "ui/prefs/PrefWin.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QtEndian>
#include <cerrno>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace testsupport;

namespace {

constexpr int64_t kMiB = 1 << 20;

struct Case {
  const char* label;
  std::function<QString()> refusal;  // the reason the input was refused, or what was made of it; empty: neither
  const char* reason;                // a part of that
  double cpuSeconds;                 // at most
  int64_t memory;                    // at most, bytes beyond what the process held before
};

// Root reads every file; in the child the test gives that up, as a user would not have it.
bool AsAnotherUser() {
  if (::geteuid() != 0) return true;
  return ::setresgid(65534, 65534, 65534) == 0 && ::setresuid(65534, 65534, 65534) == 0;
}

QString imageRefusal(const QString& path, int minWidth = 0, int minHeight = 0) {
  const ImageReadResult result = ReadImageScaled(path, minWidth, minHeight);
  return result.ok() ? QString() : result.reason;
}

QString presetRefusal(const QString& path) {
  CurrentSetting record;
  const PresetLoadResult result = LoadPresetFile(GetFolderItem(path), record);
  return result.ok() ? QString() : result.reason;
}

QString statusRefusal(const QString& path) {
  try {
    ReadStatusFile(GetFolderItem(path));
  } catch (const IOException& e) {
    return QString::fromStdString(e.reason());
  }
  return QString();
}

// The program's road for the preset of the preferences folder `prefs`: the main window opens on
// it and a job resizes `images`, answered by `dialogs`. The reasons the job's messages gave (the
// last line of each), and a wait for the job's end that ran out. What the job costs is bounded by
// its processor time; the wait catches only a job that never ends, and names it before ctest ends
// the test (the text watermark's job, 15 s of processor time at most, took over 60 s of the clock
// beside 48 busy loops).
QStringList jobReasons(const QString& prefs, const QStringList& images, ScriptedDialogs& dialogs) {
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(prefs));
  AppClass app;
  app.SetMenuBar(&Menu());
  app.Event_Open();
  app.OpenDefaultWindow();
  MainWinClass& window = MainWin();
  window.Event_DropObject(images);
  window.ResizeButton->Push();
  const testing::AssertionResult ended =
      testsupport::WaitUntil([&] { return window.JobsStarted() > 0 && !window.JobRunning(); }, 300000);
  QStringList said;
  for (const QString& message : dialogs.Messages()) said << message.split(u'\n').last();
  if (!ended) said << QStringLiteral("the job had not ended: %1").arg(ended.message());
  return said;
}

// A preset whose name prefix is nearly as long as a preset may be: a job names `image` with it,
// and the preferences window opens on it. What the job said; a lost prefix is a refusal of its own.
QString longPrefixRefusal(const QString& prefs, const QString& image, qsizetype prefixLength) {
  ScriptedDialogs dialogs;
  dialogs.Press("OK", engine::NameTooLongReason());
  const QStringList said = jobReasons(prefs, {image}, dialogs);
  PrefWin().Show();
  const qsizetype kept = PrefWin().PrefixFeld->Text().size();
  return kept == prefixLength ? said.join(" / ") : "the preferences window lost the prefix; " + said.join(" / ");
}

// Every item of the folder, found by its listing and read.
QString readEveryImage(const QString& folder) {
  const FolderItem listed = GetFolderItem(folder);
  int read = 0;
  for (int i = 1; i <= listed.Count(); ++i) read += ReadImageScaled(listed.Item(i).AbsolutePath(), 8, 8).ok();
  return QStringLiteral("read %1 of %2").arg(read).arg(listed.Count());
}

// Every item of the folder, found by its listing and reached.
QString reachEveryItem(const QString& folder) {
  const FolderItem listed = GetFolderItem(folder);
  int reached = 0;
  for (int i = 1; i <= listed.Count(); ++i) reached += listed.Item(i).Exists();
  return QStringLiteral("reached %1 of %2").arg(reached).arg(listed.Count());
}

// A job of the preset of `prefs` makes `images` into `out` (stamping them, as `made` says). How many
// it wrote, and what it said.
QString writtenByJob(const QString& prefs, const QStringList& images, const QString& out,
                     const QString& made = "written") {
  ScriptedDialogs dialogs;
  const QStringList said = jobReasons(prefs, images, dialogs);
  const qsizetype written = QDir(out).entryList(QDir::Files).size();
  return QString("%1 of %2 %3").arg(written).arg(images.size()).arg(made) +
         (said.isEmpty() ? QString() : "; " + said.join(" / "));
}

// A preferences folder whose preset writes into `out`, with `pairs` beside.
QString jobPrefs(const QString& prefs, const QString& out, presettest::Pairs pairs = {}) {
  QDir().mkpath(prefs + "/com.Pelbrix.Presets");
  QDir().mkpath(out);
  presettest::Pairs job = presettest::FactoryPairs();
  pairs.push_back({"UseTarget", "True"});
  pairs.push_back({"DefaultTargetFolder", out});
  for (const auto& [key, value] : pairs) job = presettest::With(job, key, value);
  WriteBytes(prefs + "/com.Pelbrix.Presets/Default Set.plist", presettest::PlistBytes(job));
  return prefs;
}

// Feeds a start's kind and launch, then the message in blocks of `block` bytes, as a socket would
// deliver it.
QString messageRefusal(const QByteArray& message, int block) {
  instancemessage::Parser parser;
  parser.Feed(instancemessage::Encode({}, {}).left(instancemessage::kStartHeadBytes));
  for (qsizetype at = 0; at < message.size(); at += block)
    if (parser.Feed(QByteArrayView(message).sliced(at, std::min<qsizetype>(block, message.size() - at))) ==
        instancemessage::Parser::State::Broken)
      return parser.Reason();
  return QString();
}

// The most paths, each as long as a path may be, for `total` bytes: a sender that never stops.
QByteArray endlessMessage(int64_t total) {
  QByteArray message(4, '\0');
  qToBigEndian(instancemessage::kMaxPaths, message.data());
  const QByteArray path = instancemessage::Encode({QString(4096, 'x')}, {}).sliced(instancemessage::kStartHeadBytes + 4);  // length, text
  message.reserve(total);
  while (message.size() + path.size() <= total) message += path;
  return message;
}

// Messages of empty paths, each saying that another follows, with `paths` in all.
QByteArray emptyPathMessages(int64_t paths) {
  QByteArray message(4, '\0');
  qToBigEndian(instancemessage::kMaxPaths | 0x80000000u, message.data());
  message += QByteArray(4 * qsizetype(instancemessage::kMaxPaths), '\0');
  QByteArray messages;
  for (int64_t sent = 0; sent < paths; sent += instancemessage::kMaxPaths) messages += message;
  return messages;
}

}  // namespace

TEST(HostileInput, EveryCraftedInputIsRefusedWithItsReasonWithinBounds) {
  TempDir dir;
  auto file = [&](const char* name, const QByteArray& bytes) {
    const QString path = dir.qpath() + "/" + name;
    WriteBytes(path, bytes);
    return path;
  };
  const QString scanBomb = file("scans.jpg", ProgressiveScanBomb(2048, 2048, 5000));
  const QString progressive = file("progressive.jpg", ProgressiveHeaderOnly(16384, 16384, 3));
  const QString psbCounts = file("counts.psd", PsbCountsMissing());
  const QString psdPixels = file("pixels.psd", PsdPixelsMissing(16384, 16384));
  const QString psbLayers = file("layers.psd", PsbHugeLayerSection());
  const QString entities = file("Entities.plist", EntityExpansionPlist(4000, 25000));
  const QString empty = file("empty.jpg", QByteArray());
  const QString text = file("text.jpg", "just some text, no picture");
  const QString shortPng = file("short.png", PngHeaderOnly(640, 480).left(20));
  const QString huge = file("huge.png", PngHeaderOnly(40000, 40000));
  const QString locked = file("locked.jpg", "\xFF\xD8\xFF");
  ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0), 0);
  const QString pipe = dir.qpath() + "/pipe.jpg";
  ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
  const QByteArray endless = endlessMessage(64 * kMiB);
  const QByteArray endlessMessages = emptyPathMessages(instancemessage::kMaxHandOverPaths * 2);
  const QString statusPipe = dir.qpath() + "/com.Pelbrix.plist";
  ASSERT_EQ(::mkfifo(QFile::encodeName(statusPipe).constData(), 0600), 0);
  const QString presetPipe = dir.qpath() + "/Pipe.plist";
  ASSERT_EQ(::mkfifo(QFile::encodeName(presetPipe).constData(), 0600), 0);
  const QString zero = dir.qpath() + "/Zero.plist";
  ASSERT_TRUE(QFile::link("/dev/zero", zero));
  using presettest::FactoryPairs;
  using presettest::PlistBytes;
  using presettest::With;
  const QString twentyMegabytes =
      file("Long.plist", PlistBytes(With(FactoryPairs(), "NamePrefix", QString(20'000'000, u'P'))));
  // A preset just under the bound: a job into a folder of its own, named by prefix and source.
  const qsizetype prefixLength = kSettingsFileMaxBytes - 16 * 1024;
  const QString prefs = jobPrefs(dir.qpath() + "/prefs", dir.qpath() + "/out",
                                 {{"RenameMenuIDX", "1"}, {"NamePrefix", QString(prefixLength, u'P')}});
  const QString image = dir.qpath() + "/a.jpg";
  WriteJpeg(image, QuadrantImage(64, 48));
  // Images whose names are not UTF-8, and a folder of 20,000 names of random bytes.
  const QByteArray oddNames = nativepath::ToNative(dir.qpath()) + "/odd \xe9";
  const QByteArray manyNames = nativepath::ToNative(dir.qpath()) + "/many";
  ASSERT_EQ(::mkdir(oddNames.constData(), 0755), 0);
  ASSERT_EQ(::mkdir(manyNames.constData(), 0755), 0);
  WriteJpeg(dir.qpath() + "/plain.jpg", QuadrantImage(16, 12));
  const QByteArray jpeg = ReadFileBytes(GetFolderItem(dir.qpath() + "/plain.jpg"));
  const QList<NameNotUtf8> names = NamesNotUtf8();
  for (const NameNotUtf8& name : names) WriteNamedFile(oddNames, name.bytes, jpeg);
  QRandomGenerator random(11);
  for (int i = 0; i < 20000; ++i) {
    QByteArray name = QByteArray::number(i) + "-";
    for (int k = 0; k < 24; ++k) name += char(random.bounded(0x80, 0x100));
    WriteNamedFile(manyNames, name + ".jpg", QByteArray());
  }
  const std::string nameTooLong = engine::NameTooLongReason().toStdString();
  const std::string readAll = QStringLiteral("read %1 of %1").arg(names.size()).toStdString();
  // A text watermark of 3.9 million characters: 2.6 s of processor time an image, 53 s for the
  // job, when it was laid out whole for every stamp.
  const QString stamped = dir.qpath() + "/stamped";
  const QString textPrefs = jobPrefs(dir.qpath() + "/text-prefs", stamped,
                                     {{"WMtStatus", "True"},
                                      {"WMtText", LongWatermarkText(kSettingsFileMaxBytes * 15 / 16)}});
  QStringList images;
  for (int i = 0; i < 20; ++i) {
    images << dir.qpath() + QString("/image %1.jpg").arg(i);
    WriteJpeg(images.last(), QuadrantImage(640, 480));
  }

  // Photoshop files whose image resources a reader once read whole at every open: 60 MB each.
  const QString psdOut = dir.qpath() + "/psd-out", psdPrefs = jobPrefs(dir.qpath() + "/psd-prefs", psdOut);
  const SparseFile largeResource =
      PsdWithLargeResource(MakePsd(QuadrantImage(64, 64), {.dpi = 300}), 60 << 20);
  QStringList psds;
  for (int i = 0; i < 16; ++i) {
    psds << dir.qpath() + QString("/resource %1.psd").arg(i);
    WriteSparse(psds.last(), largeResource);
  }

  // Each time bound is six times or more what its case costs on an idle machine (on one loaded
  // several times over, processor time grew up to 4.2 times), and below what the fault the time
  // catches costs there; where the answer or memory catches the fault, the time bound only
  // catches a runaway.
  const Case cases[] = {
      {"progressive JPEG repeating its scans", [&] { return imageRefusal(scanBomb, 256, 256); },
       "too long to decode", 1.5, 64 * kMiB},
      {"progressive JPEG whose coefficients exceed the limit", [&] { return imageRefusal(progressive, 2048, 2048); },
       "too large to decode", 0.5, 32 * kMiB},
      {"PSB without its 16.8 million row lengths", [&] { return imageRefusal(psbCounts); },
       "truncated", 0.5, 32 * kMiB},
      {"PSD declaring pixels it does not hold", [&] { return imageRefusal(psdPixels); },
       "truncated", 0.5, 32 * kMiB},
      {"PSB layer section near 2^63", [&] { return imageRefusal(psbLayers); }, "truncated", 0.5, 32 * kMiB},
      {"preset expanding one entity 25000 times", [&] { return presetRefusal(entities); },
       "entity", 1.0, 32 * kMiB},
      {"empty file", [&] { return imageRefusal(empty); }, "the file is empty", 0.5, 32 * kMiB},
      {"not an image", [&] { return imageRefusal(text); }, "not a JPEG, PNG, TIFF or PSD image", 0.5, 32 * kMiB},
      {"PNG cut inside its header", [&] { return imageRefusal(shortPng); }, "damaged or incomplete", 0.5, 32 * kMiB},
      {"PNG over the picture limit", [&] { return imageRefusal(huge); }, "too large: 40000 x 40000 pixels", 0.5,
       32 * kMiB},
      {"no permission", [&] { return AsAnotherUser() ? imageRefusal(locked) : QString("no other user"); },
       std::strerror(EACCES), 0.5, 32 * kMiB},
      {"named pipe", [&] { return imageRefusal(pipe); }, "named pipe", 0.5, 32 * kMiB},
      {"message of two billion paths, another to follow", [] { return messageRefusal("\xFF\xFF\xFF\xFF", 4); },
       "2147483647 paths", 0.2, 8 * kMiB},
      {"message that never ends", [&] { return messageRefusal(endless, 4096); },
       "more than 33554432 bytes", 2.5, 48 * kMiB},
      {"messages of empty paths that never end", [&] { return messageRefusal(endlessMessages, 4096); },
       "more than 1000000 paths in all", 2.0, 64 * kMiB},
      {"status file that is a named pipe", [&] { return statusRefusal(statusPipe); }, "named pipe", 0.2, 8 * kMiB},
      {"status file that is a link to /dev/zero", [&] { return statusRefusal(zero); }, "it is not a file", 0.2,
       8 * kMiB},
      {"preset that is a named pipe", [&] { return presetRefusal(presetPipe); }, "named pipe", 0.2, 8 * kMiB},
      {"preset that is a link to /dev/zero", [&] { return presetRefusal(zero); }, "it is not a file", 0.2,
       8 * kMiB},
      {"preset of 20 MB (its name prefix)", [&] { return presetRefusal(twentyMegabytes); },
       "the file is larger than 4 MB", 0.2, 8 * kMiB},
      {"name prefix just under the bound, shown and used by the windows",
       [&] { return longPrefixRefusal(prefs, image, prefixLength); }, nameTooLong.c_str(), 12.0, 300 * kMiB},
      {"images named in bytes that are not UTF-8", [&] { return readEveryImage(nativepath::FromNative(oddNames)); },
       readAll.c_str(), 0.5, 32 * kMiB},
      {"20,000 names of random bytes", [&] { return reachEveryItem(nativepath::FromNative(manyNames)); },
       "reached 20000 of 20000", 2.0, 32 * kMiB},
      {"text watermark just under the bound, stamped on 20 images",
       [&] { return writtenByJob(textPrefs, images, stamped, "stamped and written"); },
       "20 of 20 stamped and written", 15.0, 150 * kMiB},
      {"16 PSDs of 64 x 64, each with a private resource of 60 MB, in one job",
       [&] { return writtenByJob(psdPrefs, psds, psdOut); }, "16 of 16 written", 2.5, 90 * kMiB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const ChildCost cost = MeasuredInChild([&] { return c.refusal().toStdString(); });
    ASSERT_TRUE(cost.finished);
    EXPECT_FALSE(cost.answer.empty()) << "accepted";
    EXPECT_NE(cost.answer.find(c.reason), std::string::npos) << cost.answer;
    EXPECT_LE(cost.cpuSeconds, CpuBound(c.cpuSeconds)) << cost.answer;
    EXPECT_LE(cost.memoryGrowth, MemoryBound(c.memory)) << cost.answer;
  }
}
