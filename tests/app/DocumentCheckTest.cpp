// Items named on the command line, by a later start or dropped that cannot be taken in (missing,
// no image by their names, folders that cannot be read or entered) are named in one message, with
// the reason, and the exit status says so, however the program ends.
#include "app/PelbrixMenu.h"
#include "app/StartUp.h"
#include "intake/DocumentCheck.h"
#include "platform/text/Text.h"
#include "support/EventWait.h"
#include "support/ImageFixtures.h"
#include "support/ProgramWatchdog.h"
#include "support/UnprivilegedFileAccess.h"
#include "ui/main/MainWinFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

// Every kind of item named to the program that it cannot take in, with the reason it is named
// with; the rest are taken. Looked at as another user, for whom a locked folder is locked.
TEST(DocumentCheck, ItemsThatCannotBeTakenInAreNamedWithTheirReason) {
  testsupport::TempDir dir;
  const QString in = dir.qpath();
  const QString folder = QString::fromStdString(dir.mkdir("photos"));
  for (const char* name : {"a.jpg", "b.jfif", "c.jpe", "d", "e.webp", ".f.jpg", "G.PNG"})
    mainwintest::WriteBytes(in + "/" + name, "not read here: the job reads what it takes");
  QDir().mkdir(in + "/2020.jpg");
  ASSERT_EQ(::symlink("loop.jpg", QFile::encodeName(in + "/loop.jpg").constData()), 0);
  ASSERT_EQ(::symlink("nowhere.jpg", QFile::encodeName(in + "/dangling.jpg").constData()), 0);
  const QString locked = QString::fromStdString(dir.mkdir("locked"));
  const QString listedOnly = QString::fromStdString(dir.mkdir("listed only"));
  ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::Permissions()));
  ASSERT_TRUE(QFile::setPermissions(listedOnly, QFileDevice::Permissions(0x4444)));
  ASSERT_TRUE(QFile::setPermissions(in, QFileDevice::Permissions(0x7755)));
  const QString otherName = "not a JPEG, PNG, TIFF or PSD file name";
  const struct {
    QString path;
    QString why;  // empty: taken
  } cases[] = {
      {folder, ""},
      {in + "/a.jpg", ""},
      {in + "/G.PNG", ""},
      {in + "/2020.jpg", ""},  // a folder, whatever its name
      {in + "/b.jfif", otherName},
      {in + "/c.jpe", otherName},
      {in + "/d", otherName},
      {in + "/e.webp", otherName},
      {in + "/.f.jpg", "a hidden file (its name begins with \".\")"},
      {in + "/gone", "it does not exist"},
      {in + "/gone/deeper/b.jpg", "it does not exist"},
      {in + "/dangling.jpg", "it does not exist"},
      {in + "/loop.jpg", "symbolic links on its path lead round in a loop"},
      {in + "/loop.jpg/x.jpg", "symbolic links on its path lead round in a loop"},
      {locked, QString::fromLocal8Bit(std::strerror(EACCES))},
      {listedOnly, QString::fromLocal8Bit(std::strerror(EACCES))},
  };
  QStringList paths;
  QList<UnopenableItem> expected;
  {
    testsupport::UnprivilegedFileAccess asNobody;
    for (const auto& c : cases) {
      EXPECT_EQ(WhyNotOpenable(c.path), c.why) << c.path.toStdString();
      paths << c.path;
      if (!c.why.isEmpty()) expected.append({c.path, c.why});
    }
    const QList<UnopenableItem> named = UnopenableDocuments(paths);
    ASSERT_EQ(named.size(), expected.size());
    for (int i = 0; i < named.size(); ++i) EXPECT_EQ(named[i].path + ": " + named[i].why, expected[i].path + ": " + expected[i].why);
  }
  for (const QString& folder : {locked, listedOnly}) QFile::setPermissions(folder, QFileDevice::Permissions(0x7700));

  EXPECT_EQ(UnopenableItemsMessage({}), "");
  EXPECT_EQ(UnopenableItemsMessage({{in + "/gone", "it does not exist"}, {in + "/d", otherName}}),
            "These items cannot be opened:" + EndOfLine() + EndOfLine() + in + "/gone: it does not exist" +
                EndOfLine() + in + "/d: " + otherName);
  EXPECT_EQ(UnopenableItemsMessage(UnopenableFolders({{in + "/sub", EACCES}, {in + "/gone", ENOENT}})),
            "These items cannot be opened:" + EndOfLine() + EndOfLine() + in + "/sub: " + QString::fromLocal8Bit(std::strerror(EACCES)) +
                EndOfLine() + in + "/gone: it does not exist");
}

class OpenDocumentsTest : public mainwintest::MainWinTest {};

TEST_F(OpenDocumentsTest, AMissingFolderOnTheCommandLineIsReportedAndTheRestTakenIn) {
  OpenMain();
  testsupport::TempDir work;
  const QString image = work.qpath() + "/a.png";
  testsupport::WritePng(image, testsupport::QuadrantImage(40, 30));
  const QString missing = work.qpath() + "/no such folder";
  ScriptedDialogs dialogs;
  dialogs.Press("OK", missing + ": it does not exist");

  app_->Event_OpenDocuments({missing, image});

  EXPECT_EQ(dialogs.Pending(), 0);
  ASSERT_TRUE(mainwintest::WaitUntil([] { return App().AnzahlDatei() == 1; }));
}

// A folder found in a search that cannot be read is named once the images around it are taken
// in, on the road of named documents and on that of drops, and counts for the exit status.
TEST_F(OpenDocumentsTest, AFolderASearchCannotReadIsNamedOnEveryRoad) {
  for (const bool dropped : {false, true}) {
    SCOPED_TRACE(dropped ? "dropped" : "named");
    MainWinClass& window = OpenMain();
    window.SubFolderStatus = true;
    testsupport::TempDir work;
    const QString top = QString::fromStdString(work.mkdir("photos/locked"));
    testsupport::WritePng(work.qpath() + "/photos/a.png", testsupport::QuadrantImage(40, 30));
    testsupport::WritePng(top + "/b.png", testsupport::QuadrantImage(40, 30));
    ASSERT_TRUE(QFile::setPermissions(top, QFileDevice::Permissions()));
    ASSERT_TRUE(QFile::setPermissions(work.qpath(), QFileDevice::Permissions(0x7755)));
    ScriptedDialogs dialogs;
    dialogs.Then([] { EXPECT_EQ(App().AnzahlDatei(), 1) << "the images around it first"; })
        .Press("OK", top + ": " + QString::fromLocal8Bit(std::strerror(EACCES)));
    {
      testsupport::UnprivilegedFileAccess asNobody;
      if (QFile(top + "/b.png").open(QIODevice::ReadOnly)) GTEST_SKIP() << "cannot lock a folder here";
      if (dropped)
        window.Event_DropObject({work.qpath() + "/photos"});
      else
        app_->Event_OpenDocuments({work.qpath() + "/photos"});
    }
    QFile::setPermissions(top, QFileDevice::Permissions(0x7700));
    EXPECT_EQ(dialogs.Pending(), 0);
    EXPECT_EQ(App().AnzahlDatei(), 1);
    EXPECT_TRUE(App().DocumentsRefused());
    Restart();
  }
}

// Unattended ("quit after job") with items that cannot be taken in among the images named: one
// message names them; once it is read (also after the start timer has fired), the images named
// with them are resized without a click, and the exit status says that not everything named was
// done.
TEST(OpenDocumentsAtLaunch, AfterTheMessageTheRestIsResizedAndTheExitStatusSaysSo) {
  const QString otherName = "not a JPEG, PNG, TIFF or PSD file name";
  const struct {
    const char* what;
    QStringList refused;  // named after a.jpg, each a JPEG unless said
    QStringList reasons;
    int holdMessageMs;  // the message stays up this long
  } cases[] = {
      {"a missing folder", {"no such folder/"}, {"it does not exist"}, 2500},  // the start timer fires meanwhile
      {"JPEGs with other endings and none", {"b.jfif", "c.jpe", "d", "e.webp"}, {otherName, otherName, otherName, otherName}, 0},
      {"a link loop and a hidden JPEG", {"loop.jpg", ".f.jpg"},
       {"symbolic links on its path lead round in a loop", "a hidden file (its name begins with \".\")"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir work;
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", (work.qpath() + "/prefs").toUtf8());
    QStringList named{work.qpath() + "/a.jpg"};
    testsupport::WriteJpeg(named[0], testsupport::QuadrantImage(40, 30));
    QList<UnopenableItem> refused;
    for (int i = 0; i < c.refused.size(); ++i) {
      const QString path = work.qpath() + "/" + c.refused[i];
      if (c.refused[i] == "loop.jpg")
        ASSERT_EQ(::symlink("loop.jpg", QFile::encodeName(path).constData()), 0);
      else if (!c.refused[i].endsWith('/'))
        QFile::copy(named[0], path);
      named << QDir::cleanPath(path);
      refused.append({named.last(), c.reasons[i]});
    }
    QDir().mkpath(work.qpath() + "/out");
    ScriptedDialogs dialogs;
    dialogs.Then([&] { testsupport::WaitFor(c.holdMessageMs); }).Press("OK");
    QTimer::singleShot(0, [&] {
      MainWinClass& window = MainWin();
      window.UseTarget = true;
      window.DefaultTargetFolder = work.qpath() + "/out";
      window.QuitAfterJob = true;
    });
    const testsupport::ProgramWatchdog watchdog;
    EXPECT_EQ(RunPelbrix(named), 1);
    EXPECT_TRUE(watchdog.Quiet());
    qputenv("XDG_CONFIG_HOME", saved);
    EXPECT_EQ(dialogs.Messages(), QStringList{UnopenableItemsMessage(refused)});
    EXPECT_EQ(QDir(work.qpath() + "/out").entryList(QDir::Files), QStringList({"01.jpg"}));
  }
}

// Without "quit after job", quit by hand (Ctrl-Q) once the start has come to rest (the start
// timer's job done, or none to do): an item named that could not be taken still makes the status
// 1, with or without images beside it; items that only gave no image leave it 0.
TEST(OpenDocumentsAtLaunch, QuitByHandAfterTheStartTheStatusSaysAnItemWasNotTaken) {
  const struct {
    const char* what;
    QStringList named;  // in the test's folder
    bool told;          // a message names what could not be taken
    int written;        // by the start timer's job, when there is one
    int status;
  } cases[] = {
      {"an image and a missing one", {"a.jpg", "nothere.jpg"}, true, 1, 1},
      {"a missing one", {"nothere.jpg"}, true, 0, 1},
      {"a JPEG with another ending", {"b.jfif"}, true, 0, 1},
      {"an image", {"a.jpg"}, false, 1, 0},
      {"a folder holding no image", {"empty"}, false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir work;
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", (work.qpath() + "/prefs").toUtf8());
    testsupport::WriteJpeg(work.qpath() + "/a.jpg", testsupport::QuadrantImage(40, 30));
    QFile::copy(work.qpath() + "/a.jpg", work.qpath() + "/b.jfif");
    QDir().mkpath(work.qpath() + "/empty");
    QDir().mkpath(work.qpath() + "/out");
    QStringList named;
    for (const QString& item : c.named) named << work.qpath() + "/" + item;
    ScriptedDialogs dialogs;
    if (c.told) dialogs.Press("OK", "These items cannot be opened:");
    QTimer::singleShot(0, [&] {
      MainWinClass& window = MainWin();
      window.UseTarget = true;
      window.DefaultTargetFolder = work.qpath() + "/out";
      window.QuitAfterJob = false;
    });
    // At rest: the start timer has fired, the intake is done, no job runs.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      MainWinClass& window = MainWin();
      if (window.Timer1.Mode() != Timer::ModeOff || window.JobIntake().Busy() || window.JobRunning() ||
          window.JobsStarted() != c.written)
        return;
      poll.stop();
      QTimer::singleShot(0, [] { Menu().Choose(QStringLiteral("FileQuit")); });
    });
    poll.start(20);
    const testsupport::ProgramWatchdog watchdog(60000);
    EXPECT_EQ(RunPelbrix(named), c.status);
    EXPECT_TRUE(watchdog.Quiet());
    qputenv("XDG_CONFIG_HOME", saved);
    EXPECT_EQ(QDir(work.qpath() + "/out").entryList(QDir::Files).size(), c.written);
  }
}
