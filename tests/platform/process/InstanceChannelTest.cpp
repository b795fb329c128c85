// The channel by which a later start hands its documents to the running program: its messages,
// read once as they arrive and refused beyond their bounds, the answer the start waits for, and
// its socket, kept in a folder only the user may enter, however deep, and spoken to only by the
// same user.
#include "support/EventWait.h"
#include "platform/process/LocalSocket.h"
#include "platform/files/NativePath.h"
#include "platform/process/PrivateFolder.h"
#include "platform/process/InstanceChannel.h"
#include "platform/process/InstanceMessage.h"
#include "support/ChildProcess.h"
#include "support/Environment.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <algorithm>
#include <cstring>
#include <memory>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <atomic>
#include <functional>
#include <thread>
#include <unistd.h>

using instancemessage::Answer;
using instancemessage::Parser;
using Result = InstanceChannel::HandOver::Result;

namespace {

mode_t ModeOf(const QString& path) {
  struct stat st {};
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

using testsupport::Environment;

void SpinFor(int ms, const std::function<bool()>& done = [] { return false; }) {
  testsupport::WaitUntil(done, ms);
}

// A receiver that keeps every start's paths in `received`, when given, and answers as `judge`
// does (taken, without one).
InstanceChannel::Receiver TakeAll(std::vector<QStringList>* received = nullptr,
                                  std::function<Answer(const QStringList&)> judge = {}) {
  return [received, judge](const QStringList& paths) {
    if (received) received->push_back(paths);
    return judge ? judge(paths) : Answer::Taken();
  };
}

// A later start on a thread of its own (it blocks until it is answered), while this thread's
// event loop serves the channel.
class LaterStart {
public:
  LaterStart(const QString& name, QStringList paths)
      : thread_([this, name, paths = std::move(paths)] {
          handOver_ = InstanceChannel(name).HandToRunningInstance(paths);
          done_ = true;
        }) {}
  ~LaterStart() {
    if (thread_.joinable()) thread_.join();
  }
  // Waits for the answer, serving the channel meanwhile.
  InstanceChannel::HandOver Answered() {
    EXPECT_TRUE(testsupport::WaitUntil([this] { return done_.load(); }, 20000)) << "no answer came";
    thread_.join();
    thread_ = std::thread();
    return handOver_;
  }

private:
  std::atomic<bool> done_ = false;
  InstanceChannel::HandOver handOver_;
  std::thread thread_;
};

}  // namespace

TEST(InstanceMessage, ReadOnceInAnyPiecesOrRefused) {
  const QStringList paths = {"/x/one.jpg", QString::fromUtf8("/fotos/ä ö 😀"), ""};
  const QByteArray good = instancemessage::Encode(paths);
  // The same paths in two messages: the first says that another follows.
  const QByteArray split = QByteArray("\x80\0\0\1", 4) + instancemessage::Encode({paths[0]}).mid(4) +
                           instancemessage::Encode(paths.mid(1));
  struct Case {
    const char* label;
    QByteArray bytes;
    Parser::State state;
    const char* reason;
  };
  const Case cases[] = {
      {"three paths", good, Parser::State::Complete, ""},
      {"no paths", instancemessage::Encode({}), Parser::State::Complete, ""},
      {"two messages", split, Parser::State::Complete, ""},
      {"not all there yet", good.left(good.size() - 1), Parser::State::Incomplete, ""},
      {"the message said to follow not there yet", split.left(split.size() - good.size() + 8), Parser::State::Incomplete, ""},
      {"two billion paths, and more to follow", QByteArray("\xFF\xFF\xFF\xFF", 4), Parser::State::Broken, "2147483647 paths"},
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
      if (c.state == Parser::State::Complete) {
        Parser again;
        EXPECT_EQ(again.Feed(instancemessage::Encode(parser.Paths())), Parser::State::Complete);
        EXPECT_EQ(again.Paths(), parser.Paths());
      }
    }
  }
  for (const QByteArray& bytes : {good, split}) {
    Parser parser;
    parser.Feed(bytes);
    EXPECT_EQ(parser.Paths(), paths);
  }
}

// Paths beyond what one message carries go over in several; what no hand-over carries is named
// before anything is sent.
TEST(InstanceMessage, ManyPathsGoInSeveralMessagesWithinTheBounds) {
  QStringList many;
  for (int i = 0; i <= int(instancemessage::kMaxPaths); ++i) many << QStringLiteral("/p/%1.jpg").arg(i);
  const QByteArray bytes = instancemessage::Encode(many);
  EXPECT_EQ(bytes.left(4), QByteArray("\x80\x01\x86\xA0", 4)) << "100000 paths, and another message";
  Parser parser;
  ASSERT_EQ(parser.Feed(bytes), Parser::State::Complete) << parser.Reason().toStdString();
  EXPECT_EQ(parser.Paths(), many);
  EXPECT_FALSE(instancemessage::BeyondBounds(many));

  const QString longest(int(instancemessage::kMaxPathBytes / 2), QChar('x'));
  struct Case {
    const char* label;
    QStringList paths;
    const char* reason;  // "": within the bounds
  };
  const Case cases[] = {
      {"the longest path", {longest}, ""},
      {"a path longer than any", {longest + "x"}, "a path of 4097 characters"},
      {"more paths than a command line names",
       QStringList(qsizetype(instancemessage::kMaxHandOverPaths) + 1, QString()), "1000001 paths"},
      {"more bytes than a hand-over takes",
       QStringList(qsizetype(instancemessage::kMaxHandOverBytes / (4 + 2 * longest.size())) + 1, longest), "bytes of paths"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::optional<QString> beyond = instancemessage::BeyondBounds(c.paths);
    if (*c.reason == 0) {
      EXPECT_FALSE(beyond) << beyond->toStdString();
    } else {
      ASSERT_TRUE(beyond);
      EXPECT_TRUE(beyond->contains(QString::fromUtf8(c.reason))) << beyond->toStdString();
    }
  }
}

TEST(InstanceMessage, AnAnswerIsReadExactlyOrNotAtAll) {
  const QString reason = QString::fromUtf8("it is quitting 😀");
  const QByteArray notTaken = instancemessage::EncodeAnswer(Answer::NotTaken(reason));
  struct Case {
    const char* label;
    QByteArray bytes;
    std::optional<Answer> answer;
  };
  const Case cases[] = {
      {"taken", instancemessage::EncodeAnswer(Answer::Taken()), Answer::Taken()},
      {"not taken", notTaken, Answer::NotTaken(reason)},
      {"nothing", QByteArray(), std::nullopt},
      {"half an answer", notTaken.left(notTaken.size() - 2), std::nullopt},
      {"more than an answer", instancemessage::EncodeAnswer(Answer::Taken()) + "x", std::nullopt},
      {"no such answer", QByteArray("\0\0\0\2", 4), std::nullopt},
      {"a reason of half a character", QByteArray("\0\0\0\1\0\0\0\1x", 9), std::nullopt},
      {"a reason beyond its bound", QByteArray("\0\0\0\1\0\0\x08\x02", 8) + QByteArray(2050, 'x'), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::optional<Answer> answer = instancemessage::DecodeAnswer(c.bytes);
    ASSERT_EQ(answer.has_value(), c.answer.has_value());
    if (answer) {
      EXPECT_EQ(answer->taken, c.answer->taken);
      EXPECT_EQ(answer->reason, c.answer->reason);
    }
  }
  // A reason too long for an answer is cut short, not lost.
  const std::optional<Answer> cut =
      instancemessage::DecodeAnswer(instancemessage::EncodeAnswer(Answer::NotTaken(QString(5000, QChar('r')))));
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->reason, QString(int(instancemessage::kMaxReasonBytes / 2), QChar('r')));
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
      ASSERT_TRUE(channel.Listen(TakeAll())) << channel.Problem().toStdString();
      EXPECT_EQ(ModeOf(folder), 0700u);
    }
    {  // the user's own but open to others: closed again
      ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
      InstanceChannel channel;
      EXPECT_TRUE(channel.Listen(TakeAll()));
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
    EXPECT_FALSE(channel.Listen(TakeAll()));
    EXPECT_TRUE(channel.Problem().contains("is not a folder")) << channel.Problem().toStdString();
    EXPECT_EQ(InstanceChannel().HandToRunningInstance({"/x.jpg"}, 200).result, Result::NoListener);
  }
  QFile::remove(folder);
  // Another user's folder (only root can make one here).
  if (::geteuid() == 0) {
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
    InstanceChannel channel;
    EXPECT_FALSE(channel.Listen(TakeAll()));
    EXPECT_TRUE(channel.Problem().contains("belongs to another user")) << channel.Problem().toStdString();
    EXPECT_EQ(InstanceChannel().HandToRunningInstance({"/x.jpg"}, 200).result, Result::NoListener);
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

  EXPECT_EQ(InstanceChannel(name).HandToRunningInstance({"/secret/photo.jpg"}, 2000).result, Result::NoListener);
  ssize_t received = -1;
  ASSERT_EQ(::read(report[0], &received, sizeof received), ssize_t(sizeof received));
  EXPECT_EQ(received, 0) << "bytes reached the other user";
  int status = 0;
  ::waitpid(child, &status, 0);

  InstanceChannel ours(name);
  EXPECT_TRUE(ours.Listen(TakeAll())) << ours.Problem().toStdString();
  for (int fd : {ready[0], ready[1], report[0], report[1]}) ::close(fd);
}

// A caller that breaks the rules is cut off and delivers nothing; the next caller is served.
TEST(InstanceChannel, ACallerBreakingTheRulesIsCutOff) {
  testsupport::TempDir dir;
  InstanceChannel server(dir.qpath() + "/socket");
  std::vector<QStringList> received;
  ASSERT_TRUE(server.Listen(TakeAll(&received)));

  QLocalSocket rude;
  rude.connectToServer(server.Name());
  ASSERT_TRUE(rude.waitForConnected(2000));
  rude.write("\xFF\xFF\xFF\xFF", 4);
  rude.flush();
  SpinFor(5000, [&] { return rude.state() == QLocalSocket::UnconnectedState; });
  EXPECT_EQ(rude.state(), QLocalSocket::UnconnectedState);
  EXPECT_TRUE(received.empty());

  LaterStart second(server.Name(), {"/x/a.jpg"});
  EXPECT_EQ(second.Answered().result, Result::Taken);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0], QStringList({"/x/a.jpg"}));
}

// A receiver that turns the event loop for a long while, as the intake does over a long list:
// meanwhile each caller waits for its answer, and a caller that hangs up makes its connection go,
// which must not pull the socket from under a signal still running. Every message arrives, in
// order, and every caller hears that it was taken.
TEST(InstanceChannel, AReceiverTurningTheEventLoopOutlivesTheConnections) {
  testsupport::TempDir dir;
  InstanceChannel server(dir.qpath() + "/socket");
  std::vector<QStringList> received;
  ASSERT_TRUE(server.Listen(TakeAll(&received, [](const QStringList&) {
    SpinFor(300);
    return Answer::Taken();
  })));
  QStringList paths;
  for (int i = 0; i < 1000; ++i) paths << QStringLiteral("/photos/%1.jpg").arg(i);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    LaterStart second(server.Name(), paths);
    EXPECT_EQ(second.Answered().result, Result::Taken);
  }
  // One that hangs up while its paths are judged.
  QLocalSocket impatient;
  impatient.connectToServer(server.Name());
  ASSERT_TRUE(impatient.waitForConnected(2000));
  impatient.write(instancemessage::Encode(paths));
  impatient.flush();
  SpinFor(5000, [&] { return received.size() == 4; });
  impatient.abort();
  SpinFor(400);
  ASSERT_EQ(received.size(), 4u);
  for (const QStringList& list : received) EXPECT_EQ(list, paths);
}

// Each start hears the receiver's answer, with its reason; one whose paths come in several
// messages hears it once they are all in; with no one listening, a start hears that too.
TEST(InstanceChannel, EachStartHearsWhetherItsPathsWereTaken) {
  testsupport::TempDir dir;
  InstanceChannel server(dir.qpath() + "/socket");
  std::vector<QStringList> received;
  ASSERT_TRUE(server.Listen(TakeAll(&received, [](const QStringList& paths) {
    return paths.contains("/refused.jpg") ? Answer::NotTaken("it is quitting") : Answer::Taken();
  })));
  QStringList many;
  for (int i = 0; i <= int(instancemessage::kMaxPaths); ++i) many << QStringLiteral("/photos/%1.jpg").arg(i);
  struct Case {
    const char* label;
    QStringList paths;
    Result result;
    const char* reason;
  };
  const Case cases[] = {
      {"taken", {"/a.jpg", "/b folder"}, Result::Taken, ""},
      {"no paths: taken", {}, Result::Taken, ""},
      {"more than one message", many, Result::Taken, ""},
      {"not taken", {"/refused.jpg"}, Result::NotTaken, "it is quitting"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    received.clear();
    LaterStart start(server.Name(), c.paths);
    const InstanceChannel::HandOver handOver = start.Answered();
    EXPECT_EQ(handOver.result, c.result);
    EXPECT_EQ(handOver.reason, QString::fromUtf8(c.reason));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], c.paths);
  }
  server.StopListening();
  received.clear();
  LaterStart late(server.Name(), {"/late.jpg"});
  EXPECT_EQ(late.Answered().result, Result::NoListener);
  EXPECT_TRUE(received.empty());
}

// Eight callers that connect and send nothing fill the channel: a ninth start hears at once that
// its paths are not taken (it then sees to them itself). The silent ones are cut off soon, while
// one that keeps sending, however slowly, is not; after that, starts are taken again.
TEST(InstanceChannel, IdleCallersKeepNoOneOutForLong) {
  testsupport::TempDir dir;
  InstanceChannel server(dir.qpath() + "/socket");
  std::vector<QStringList> received;
  ASSERT_TRUE(server.Listen(TakeAll(&received)));
  std::vector<std::unique_ptr<QLocalSocket>> idle;
  for (int i = 0; i < InstanceChannel::kMaxConnections; ++i) {
    idle.push_back(std::make_unique<QLocalSocket>());
    idle.back()->connectToServer(server.Name());
    ASSERT_TRUE(idle.back()->waitForConnected(2000));
  }
  QElapsedTimer clock;
  clock.start();
  {
    LaterStart ninth(server.Name(), {"/ninth.jpg"});
    const InstanceChannel::HandOver handOver = ninth.Answered();
    EXPECT_EQ(handOver.result, Result::NotTaken);
    EXPECT_TRUE(handOver.reason.contains("8 other starts")) << handOver.reason.toStdString();
  }
  EXPECT_TRUE(received.empty());

  // A slow caller, one piece of its message at a time, each within the idle time but all of them
  // longer than it.
  const QByteArray message = instancemessage::Encode({"/slow.jpg"});
  auto connected = [&] {
    return std::count_if(idle.begin(), idle.end(),
                         [](const auto& socket) { return socket->state() == QLocalSocket::ConnectedState; });
  };
  ASSERT_TRUE(testsupport::WaitUntil([&] { return connected() == 0; }, 4 * InstanceChannel::kIdleTimeoutMs))
      << connected() << " silent callers still connected";
  EXPECT_GE(clock.elapsed(), InstanceChannel::kIdleTimeoutMs - 100);
  QLocalSocket slow;
  slow.connectToServer(server.Name());
  ASSERT_TRUE(slow.waitForConnected(2000));
  const qsizetype piece = message.size() / 4 + 1;
  for (qsizetype at = 0; at < message.size(); at += piece) {
    slow.write(message.mid(at, piece));
    slow.flush();
    if (at + piece < message.size()) SpinFor(InstanceChannel::kIdleTimeoutMs / 2);
  }
  ASSERT_TRUE(testsupport::WaitUntil([&] { return slow.bytesAvailable() >= 4 || slow.state() != QLocalSocket::ConnectedState; }));
  EXPECT_EQ(instancemessage::DecodeAnswer(slow.readAll()).value_or(Answer()).taken, true);
  EXPECT_EQ(received, std::vector<QStringList>({{"/slow.jpg"}}));

  LaterStart later(server.Name(), {"/later.jpg"});
  EXPECT_EQ(later.Answered().result, Result::Taken);
}

// sun_path holds 107 bytes of a socket's path: a folder deeper than that still holds the socket,
// reached through its descriptor; a socket file left there by a program that ended without
// removing it is replaced; the file goes with the channel.
TEST(InstanceChannel, AFolderOfAnyDepthHoldsTheSocket) {
  testsupport::TempDir tmp;
  Environment env;
  const QString socketName = QFileInfo(InstanceChannel::DefaultName()).fileName();
  for (const int length : {86, 87, 120}) {  // the socket's path then 107 bytes, 108, 141
    SCOPED_TRACE(length);
    QString runtime = tmp.qpath() + "/";
    runtime += QString(length - runtime.size(), QChar('r'));
    ASSERT_TRUE(QDir().mkpath(runtime));
    ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), 0700), 0);
    env.Set("XDG_RUNTIME_DIR", runtime.toUtf8());
    const QString name = InstanceChannel::DefaultName();
    ASSERT_EQ(name, runtime + "/" + socketName);
    // The socket of a program that crashed: bound, and never removed.
    {
      const int folder = OpenPrivateFolder(runtime);
      ASSERT_GE(folder, 0);
      const int stale = localsocket::Listen(folder, QFile::encodeName(runtime), QFile::encodeName(socketName));
      ASSERT_GE(stale, 0) << std::strerror(errno);
      ::close(stale);
      ::close(folder);
    }
    {
      InstanceChannel channel;
      std::vector<QStringList> received;
      ASSERT_TRUE(channel.Listen(TakeAll(&received))) << channel.Problem().toStdString();
      LaterStart start(name, {"/a.jpg"});
      EXPECT_EQ(start.Answered().result, Result::Taken);
      EXPECT_EQ(received, std::vector<QStringList>({{"/a.jpg"}}));
    }
    EXPECT_FALSE(QFileInfo::exists(name)) << "the socket file stayed";
  }
}
