// Items named on the command line (or by a later start) that cannot be opened are named in one
// message, with the reason.
#include "support/EventWait.h"
#include "app/DocumentCheck.h"
#include "app/StartUp.h"
#include "platform/Text.h"
#include "support/ChildProcess.h"
#include "support/ImageFixtures.h"
#include "ui/main/MainWinFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Root may read any folder; the check is run as a user who may not.
bool AsAnotherUser() {
  if (::geteuid() != 0) return true;
  return ::setresgid(65534, 65534, 65534) == 0 && ::setresuid(65534, 65534, 65534) == 0;
}

}  // namespace

TEST(DocumentCheck, MissingItemsAndUnreadableFoldersAreNamedWithTheirReason) {
  testsupport::TempDir dir;
  const QString folder = QString::fromStdString(dir.mkdir("photos"));
  const QString file = folder + "/a.jpg";
  mainwintest::WriteBytes(file, "not even an image: read later, by the job");
  const QString locked = QString::fromStdString(dir.mkdir("locked"));
  ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(dir.qpath()).constData(), 0755), 0);

  EXPECT_EQ(WhyNotOpenable(folder), "");
  EXPECT_EQ(WhyNotOpenable(file), "");
  EXPECT_EQ(WhyNotOpenable(dir.qpath() + "/gone"), "it does not exist");
  EXPECT_EQ(WhyNotOpenable(dir.qpath() + "/gone/deeper/b.jpg"), "it does not exist");
  EXPECT_EQ(testsupport::InChild([&] {
              return AsAnotherUser() && WhyNotOpenable(locked) == std::strerror(EACCES) ? 0 : 1;
            }),
            0);

  EXPECT_EQ(UnopenableDocumentsMessage({folder, file}), "");
  EXPECT_EQ(UnopenableDocumentsMessage({folder, dir.qpath() + "/gone", file, dir.qpath() + "/also gone"}),
            "These items cannot be opened:" + EndOfLine() + EndOfLine() + dir.qpath() +
                "/gone: it does not exist" + EndOfLine() + dir.qpath() + "/also gone: it does not exist");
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

// Unattended ("quit after job") with an item that cannot be opened among the images named: the
// message names it; once it is read (after the start timer has fired), the images named with it
// are resized without a click, and the exit status says that not everything named was done.
TEST(OpenDocumentsAtLaunch, AfterTheMessageTheRestIsResizedAndTheExitStatusSaysSo) {
  testsupport::TempDir work;
  const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", (work.qpath() + "/prefs").toUtf8());
  const QString image = work.qpath() + "/a.png";
  testsupport::WritePng(image, testsupport::QuadrantImage(40, 30));
  const QString missing = work.qpath() + "/no such folder";
  QDir().mkpath(work.qpath() + "/out");
  ScriptedDialogs dialogs;
  dialogs
      .Then([] {
        testsupport::WaitFor(2500);  // the start timer fires meanwhile
      })
      .Press("OK", missing + ": it does not exist");
  QTimer::singleShot(0, [&] {
    MainWinClass& window = MainWin();
    window.UseTarget = true;
    window.DefaultTargetFolder = work.qpath() + "/out";
    window.QuitAfterJob = true;
  });
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, [] { Application::Instance()->Quit(9); });
  watchdog.start(20000);
  EXPECT_EQ(RunPelbrix({missing, image}), 1);
  qputenv("XDG_CONFIG_HOME", saved);
  EXPECT_EQ(dialogs.Pending(), 0);
  EXPECT_EQ(QDir(work.qpath() + "/out").entryList(QDir::Files), QStringList({"01.jpg"}));
}
