// The channel by which a later start hands its documents to the running program: its message,
// read once as it arrives and refused beyond its bounds, and its socket, kept in a folder only
// the user may enter and spoken to only by the same user.
#include "support/EventWait.h"
#include "platform/NativePath.h"
#include "platform/PrivateFolder.h"
#include "platform/gui/InstanceChannel.h"
#include "platform/gui/InstanceMessage.h"
#include "support/ChildProcess.h"
#include "support/Environment.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using instancemessage::Parser;

namespace {

mode_t ModeOf(const QString& path) {
  struct stat st {};
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

using testsupport::Environment;

void SpinFor(int ms, const std::function<bool()>& done = [] { return false; }) {
  testsupport::WaitUntil(done, ms);
}

}  // namespace

TEST(InstanceMessage, ReadOnceInAnyPiecesOrRefused) {
  const QStringList paths = {"/x/one.jpg", QString::fromUtf8("/fotos/ä ö 😀"), ""};
  const QByteArray good = instancemessage::Encode(paths);
  struct Case {
    const char* label;
    QByteArray bytes;
    Parser::State state;
    const char* reason;
  };
  const Case cases[] = {
      {"three paths", good, Parser::State::Complete, ""},
      {"no paths", instancemessage::Encode({}), Parser::State::Complete, ""},
      {"not all there yet", good.left(good.size() - 1), Parser::State::Incomplete, ""},
      {"four billion paths", QByteArray("\xFF\xFF\xFF\xFF", 4), Parser::State::Broken, "4294967295 paths"},
      {"one path too many", QByteArray("\x00\x01\x86\xA1", 4), Parser::State::Broken, "100001 paths"},
      {"a path longer than any", QByteArray("\0\0\0\1\0\0\x20\x02", 8), Parser::State::Broken, "8194 bytes"},
      {"half a character", QByteArray("\0\0\0\1\0\0\0\3abc", 11), Parser::State::Broken, "3 bytes"},
      {"a null string", QByteArray("\0\0\0\1\xFF\xFF\xFF\xFF", 8), Parser::State::Broken, "4294967295 bytes"},
      {"bytes after the message", good + "x", Parser::State::Broken, "after the message"},
  };
  for (const Case& c : cases) {
    for (const int piece : {1, 3, 7, int(c.bytes.size())}) {
      SCOPED_TRACE(std::string(c.label) + ", pieces of " + std::to_string(piece));
      Parser parser;
      for (qsizetype at = 0; at < c.bytes.size(); at += piece)
        parser.Feed(QByteArrayView(c.bytes).sliced(at, std::min<qsizetype>(piece, c.bytes.size() - at)));
      EXPECT_EQ(parser.Current(), c.state);
      EXPECT_TRUE(parser.Reason().contains(QString::fromUtf8(c.reason))) << parser.Reason().toStdString();
      if (c.state == Parser::State::Complete) { EXPECT_EQ(instancemessage::Encode(parser.Paths()), c.bytes); }
    }
  }
  Parser parser;
  parser.Feed(good);
  EXPECT_EQ(parser.Paths(), paths);
}

// Without a runtime folder the socket lies in "pelbrix" in the user's cache folder, which is
// made the user's alone; a folder there that is not the user's own is never used, and the shared
// temporary folder, where anyone may make a folder first, is not used at all.
// Arguments in bytes that are not UTF-8 (a Latin-1 name) cross over as they were given.
TEST(InstanceMessage, ArgumentsThatAreNotUtf8CrossAsTheyWereGiven) {
  const char* const argv[] = {"pelbrix", "/photos/caf\xe9.jpg", "/photos/\xff\xfe/", "/tmp/ok.jpg"};
  const QStringList paths = DocumentArguments(4, argv);
  Parser parser;
  ASSERT_EQ(parser.Feed(instancemessage::Encode(paths)), Parser::State::Complete);
  ASSERT_EQ(parser.Paths().size(), 3);
  EXPECT_EQ(nativepath::ToNative(parser.Paths()[0]), "/photos/caf\xe9.jpg");
  EXPECT_EQ(nativepath::ToNative(parser.Paths()[1]), "/photos/\xff\xfe");
  EXPECT_EQ(parser.Paths()[2], "/tmp/ok.jpg");
}

TEST(InstanceChannel, TheSocketsFolderIsPrivateOrNotUsed) {
  testsupport::TempDir tmp;
  Environment env;
  env.Set("TMPDIR", tmp.qpath().toUtf8());
  env.Set("XDG_RUNTIME_DIR", QByteArray());
  const QString home = tmp.qpath() + "/home";
  env.Set("HOME", home.toUtf8());
  ASSERT_TRUE(QDir().mkpath(home));
  // A folder made first in the temporary folder, here a link, changes nothing.
  ASSERT_TRUE(QFile::link(home, tmp.qpath() + QStringLiteral("/pelbrix-%1").arg(::geteuid())));
  // XDG_CACHE_HOME (null: unset; a relative one counts for nothing) and the folder it gives.
  const std::vector<std::pair<QByteArray, QString>> places = {
      {QByteArray(), home + "/.cache/pelbrix"},
      {"relative/cache", home + "/.cache/pelbrix"},
      {(tmp.qpath() + "/cache").toUtf8(), tmp.qpath() + "/cache/pelbrix"},
  };
  for (const auto& [cacheHome, folder] : places) {
    SCOPED_TRACE(cacheHome.toStdString());
    env.Set("XDG_CACHE_HOME", cacheHome);
    ASSERT_EQ(QFileInfo(InstanceChannel::DefaultName()).absolutePath(), folder);
    {  // made, with the cache folder when it is missing, owner only
      InstanceChannel channel;
      ASSERT_TRUE(channel.Listen([](const QStringList&) {})) << channel.Problem().toStdString();
      EXPECT_EQ(ModeOf(folder), 0700u);
    }
    {  // the user's own but open to others: closed again
      ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
      InstanceChannel channel;
      EXPECT_TRUE(channel.Listen([](const QStringList&) {}));
      EXPECT_EQ(ModeOf(folder), 0700u);
    }
  }
  const QString folder = places.back().second;
  // A link in its place, even to a private folder of the user's, and a plain file: refused.
  const QString elsewhere = QString::fromStdString(tmp.mkdir("elsewhere"));
  ASSERT_EQ(::chmod(QFile::encodeName(elsewhere).constData(), 0700), 0);
  ASSERT_TRUE(QDir(folder).removeRecursively());
  for (const char* kind : {"link", "file"}) {
    SCOPED_TRACE(kind);
    QFile::remove(folder);
    if (std::string(kind) == "link") ASSERT_TRUE(QFile::link(elsewhere, folder));
    else ASSERT_TRUE(QFile(folder).open(QIODevice::WriteOnly));
    InstanceChannel channel;
    EXPECT_FALSE(channel.Listen([](const QStringList&) {}));
    EXPECT_TRUE(channel.Problem().contains("is not a folder")) << channel.Problem().toStdString();
    EXPECT_FALSE(InstanceChannel().HandToRunningInstance({"/x.jpg"}, 200));
  }
  QFile::remove(folder);
  // Another user's folder (only root can make one here).
  if (::geteuid() == 0) {
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
    InstanceChannel channel;
    EXPECT_FALSE(channel.Listen([](const QStringList&) {}));
    EXPECT_TRUE(channel.Problem().contains("belongs to another user")) << channel.Problem().toStdString();
    EXPECT_FALSE(InstanceChannel().HandToRunningInstance({"/x.jpg"}, 200));
  }
}

// A listener that is another user (a socket bound by root, then given to "nobody") is handed
// nothing, and a later start then listens in its place.
TEST(InstanceChannel, NothingIsHandedToAListenerOfAnotherUser) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can listen as another user here";
  testsupport::TempDir dir;
  const QString name = dir.qpath() + "/socket";
  int ready[2], report[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(report), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", QFile::encodeName(name).constData());
    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) ::_exit(1);
    if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0) ::_exit(2);
    ::listen(server, 1);
    (void)::write(ready[1], "r", 1);
    const int peer = ::accept(server, nullptr, nullptr);
    char buffer[256];
    ssize_t total = 0, n;
    while ((n = ::read(peer, buffer, sizeof buffer)) > 0) total += n;
    (void)::write(report[1], &total, sizeof total);
    ::_exit(0);
  }
  char r;
  ASSERT_EQ(::read(ready[0], &r, 1), 1);

  EXPECT_FALSE(InstanceChannel(name).HandToRunningInstance({"/secret/photo.jpg"}, 2000));
  ssize_t received = -1;
  ASSERT_EQ(::read(report[0], &received, sizeof received), ssize_t(sizeof received));
  EXPECT_EQ(received, 0) << "bytes reached the other user";
  int status = 0;
  ::waitpid(child, &status, 0);

  InstanceChannel ours(name);
  EXPECT_TRUE(ours.Listen([](const QStringList&) {})) << ours.Problem().toStdString();
  for (int fd : {ready[0], ready[1], report[0], report[1]}) ::close(fd);
}

// A caller that breaks the rules is cut off and delivers nothing; the next caller is served.
TEST(InstanceChannel, ACallerBreakingTheRulesIsCutOff) {
  testsupport::TempDir dir;
  InstanceChannel server(dir.qpath() + "/socket");
  std::vector<QStringList> received;
  ASSERT_TRUE(server.Listen([&](const QStringList& paths) { received.push_back(paths); }));

  QLocalSocket rude;
  rude.connectToServer(server.Name());
  ASSERT_TRUE(rude.waitForConnected(2000));
  rude.write("\xFF\xFF\xFF\xFF", 4);
  rude.flush();
  SpinFor(5000, [&] { return rude.state() == QLocalSocket::UnconnectedState; });
  EXPECT_EQ(rude.state(), QLocalSocket::UnconnectedState);
  EXPECT_TRUE(received.empty());

  bool handed = false;
  std::thread second([&] { handed = InstanceChannel(server.Name()).HandToRunningInstance({"/x/a.jpg"}); });
  SpinFor(5000, [&] { return !received.empty(); });
  second.join();
  EXPECT_TRUE(handed);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0], QStringList({"/x/a.jpg"}));
}

// A receiver that turns the event loop for a long while, as the intake does over a long list:
// meanwhile each caller hangs up and its connection goes, which must not pull the socket from
// under a signal still running. Every message arrives, in order.
TEST(InstanceChannel, AReceiverTurningTheEventLoopOutlivesTheConnections) {
  testsupport::TempDir dir;
  InstanceChannel server(dir.qpath() + "/socket");
  std::vector<QStringList> received;
  ASSERT_TRUE(server.Listen([&](const QStringList& paths) {
    received.push_back(paths);
    SpinFor(300);
  }));
  QStringList paths;
  for (int i = 0; i < 1000; ++i) paths << QStringLiteral("/photos/%1.jpg").arg(i);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    bool handed = false;
    std::thread second([&] { handed = InstanceChannel(server.Name()).HandToRunningInstance(paths, 5000); });
    SpinFor(5000, [&] { return int(received.size()) > round; });
    second.join();
    EXPECT_TRUE(handed);
  }
  SpinFor(100);
  ASSERT_EQ(received.size(), 3u);
  for (const QStringList& list : received) EXPECT_EQ(list, paths);
}
