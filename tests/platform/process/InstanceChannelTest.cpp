// The channel by which a later start hands its documents to the running program: its messages,
// read once as they arrive and refused beyond their bounds, the answer the start waits for and its
// word that it heard it, and its socket, kept in a folder only the user may enter, however deep,
// and spoken to only by the same user.
#include "platform/files/NativePath.h"
#include "platform/process/EndSignals.h"
#include "platform/process/InstanceChannel.h"
#include "platform/process/InstanceMessage.h"
#include "platform/process/LocalSocket.h"
#include "platform/process/MachineId.h"
#include "platform/process/NameLock.h"
#include "platform/process/PrivateFolder.h"
#include "platform/process/SocketFile.h"
#include "support/ChildProcess.h"
#include "support/Environment.h"
#include "support/EventWait.h"
#include "support/SocketFiles.h"
#include "support/StartByHand.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QScopeGuard>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <gtest/gtest.h>
#include <limits>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <atomic>
#include <functional>
#include <future>
#include <optional>
#include <thread>
#include <unistd.h>
#include <utility>

using instancemessage::Answer;
using instancemessage::Parser;
using Result = InstanceChannel::HandOver::Result;

namespace {

mode_t ModeOf(const QString& path) {
  struct stat st {};
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

using testsupport::ConnectTo;
using testsupport::Environment;
using testsupport::Entries;
using testsupport::HeldLock;
using testsupport::LeaveStaleSocket;
using testsupport::Lifted;
using testsupport::SocketInode;
using testsupport::EveryTry;
using testsupport::InterruptedBurst;

void SpinFor(int ms, const std::function<bool()>& done = [] { return false; }) {
  testsupport::WaitUntil(done, ms);
}

// A receiver that keeps every start's paths in `received`, when given, and answers as `judge`
// does (taken, without one).
InstanceChannel::Receiver TakeAll(std::vector<QStringList>* received = nullptr,
                                  std::function<Answer(const QStringList&)> judge = {}) {
  return [received, judge](const QStringList& paths, const InstanceChannel::Caller&) {
    if (received) received->push_back(paths);
    return judge ? judge(paths) : Answer::Taken();
  };
}

// A later start on a thread of its own (it blocks until it is answered), while this thread's
// event loop serves the channel; launched as the test is, and with its bounds lifted, unless told
// otherwise.
class LaterStart {
public:
  LaterStart(const QString& name, QStringList paths, std::optional<Launch> launch = std::nullopt,
             std::optional<InstanceChannel::Bounds> bounds = std::nullopt)
      : thread_([this, name, paths = std::move(paths), launch, bounds] {
          InstanceChannel start(name);
          if (launch) start.SetLaunchForTest(*launch);
          if (bounds) start.SetBoundsForTest(*bounds);
          else Lifted(start);
          handOver_ = start.HandToRunningInstance(paths);
          done_ = true;
        }) {}
  ~LaterStart() {
    if (thread_.joinable()) thread_.join();
  }
  // Waits for the answer, serving the channel meanwhile.
  InstanceChannel::HandOver Answered() {
    EXPECT_TRUE(testsupport::WaitUntil([this] { return done_.load(); }, testsupport::kLiftedBoundMs)) << "no answer came";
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

// A start's kind and launch, as its bytes begin.
QByteArray Head(const Launch& launch) { return instancemessage::Encode({}, launch).chopped(4); }

TEST(InstanceMessage, ReadOnceInAnyPiecesOrRefused) {
  const QStringList paths = {"/x/one.jpg", QString::fromUtf8("/fotos/ä ö 😀"), ""};
  const Launch launch{317967, 54125, 0x0102030405060708};
  const QByteArray head = Head(launch);
  const QByteArray good = instancemessage::Encode(paths, launch);
  const QByteArray body = good.mid(head.size());
  // The same paths in two messages: the first says that another follows.
  const QByteArray split = head + QByteArray("\x80\0\0\1", 4) + instancemessage::Encode({paths[0]}, launch).mid(head.size() + 4) +
                           instancemessage::Encode(paths.mid(1), launch).mid(head.size());
  struct Case {
    const char* label;
    QByteArray bytes;
    Parser::State state;
    const char* reason;
  };
  const Case cases[] = {
      {"three paths", good, Parser::State::Complete, ""},
      {"no paths", instancemessage::Encode({}, launch), Parser::State::Complete, ""},
      {"two messages", split, Parser::State::Complete, ""},
      {"not all there yet", good.left(good.size() - 1), Parser::State::Incomplete, ""},
      {"the launch not all there yet", head.left(head.size() - 1), Parser::State::Incomplete, ""},
      {"the message said to follow not there yet", split.left(split.size() - body.size() + 8), Parser::State::Incomplete, ""},
      {"a start of the form before, which began with its paths", body, Parser::State::Broken, "another kind"},
      {"two billion paths, and more to follow", head + QByteArray("\xFF\xFF\xFF\xFF", 4), Parser::State::Broken, "2147483647 paths"},
      {"one path too many", head + QByteArray("\x00\x01\x86\xA1", 4), Parser::State::Broken, "100001 paths"},
      {"a path longer than any", head + QByteArray("\0\0\0\1\0\0\x20\x02", 8), Parser::State::Broken, "8194 bytes"},
      {"half a character", head + QByteArray("\0\0\0\1\0\0\0\3abc", 11), Parser::State::Broken, "3 bytes"},
      {"a null string", head + QByteArray("\0\0\0\1\xFF\xFF\xFF\xFF", 8), Parser::State::Broken, "4294967295 bytes"},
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
        EXPECT_EQ(parser.TheLaunch(), launch);
        Parser again;
        EXPECT_EQ(again.Feed(instancemessage::Encode(parser.Paths(), launch)), Parser::State::Complete);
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
  const QByteArray head = Head({});
  const QByteArray bytes = instancemessage::Encode(many, {});
  EXPECT_EQ(bytes.mid(head.size(), 4), QByteArray("\x80\x01\x86\xA0", 4)) << "100000 paths, and another message";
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

namespace {

// An answer's words and reasons as they go on the wire.
QByteArray Words(std::initializer_list<uint32_t> words) {
  QByteArray bytes;
  for (const uint32_t word : words)
    for (const int shift : {24, 16, 8, 0}) bytes.append(char((word >> shift) & 0xFF));
  return bytes;
}
QByteArray Reason(const QString& text) {
  QByteArray bytes = Words({uint32_t(text.size() * 2)});
  for (const QChar c : text) bytes.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
  return bytes;
}

}  // namespace

// Answers to a hand-over of ten paths: exactly the encoding of one, or nothing; and so the replies
// that carry them.
TEST(InstanceMessage, AnAnswerIsReadExactlyOrNotAtAll) {
  const QString reason = QString::fromUtf8("it is quitting 😀");
  const QByteArray notTaken = instancemessage::EncodeAnswer(Answer::NotTaken(reason));
  const Answer someRefused = Answer::Taken({{1, "it does not exist"}, {4, reason}, {9, "it does not exist"}});
  // Two reasons, "a" and "b", and refusals of the paths given as (index, reason) pairs.
  const auto refusing = [](std::initializer_list<uint32_t> pairs) {
    return Words({2, 2}) + Reason("a") + Reason("b") + Words({uint32_t(pairs.size() / 2)}) + Words(pairs);
  };
  struct Case {
    const char* label;
    QByteArray bytes;
    std::optional<Answer> answer;
  };
  const Case cases[] = {
      {"taken", instancemessage::EncodeAnswer(Answer::Taken()), Answer::Taken()},
      {"not taken", notTaken, Answer::NotTaken(reason)},
      {"taken but some", instancemessage::EncodeAnswer(someRefused), someRefused},
      {"two reasons", refusing({0, 0, 3, 1, 5, 0}), Answer::Taken({{0, "a"}, {3, "b"}, {5, "a"}})},
      {"nothing", QByteArray(), std::nullopt},
      {"half an answer", notTaken.left(notTaken.size() - 2), std::nullopt},
      {"more than an answer", instancemessage::EncodeAnswer(Answer::Taken()) + "x", std::nullopt},
      {"no such answer", QByteArray("\0\0\0\3", 4), std::nullopt},
      {"a reason of half a character", QByteArray("\0\0\0\1\0\0\0\1x", 9), std::nullopt},
      {"a reason beyond its bound", QByteArray("\0\0\0\1\0\0\x08\x02", 8) + QByteArray(2050, 'x'), std::nullopt},
      {"a refused path beyond those sent", refusing({0, 0, 10, 1}), std::nullopt},
      {"refusals out of order", refusing({3, 0, 2, 1}), std::nullopt},
      {"a path refused twice", refusing({3, 0, 3, 1}), std::nullopt},
      {"a reason used before the one listed first", refusing({0, 1, 3, 0}), std::nullopt},
      {"a reason no refusal uses", refusing({0, 0, 3, 0}), std::nullopt},
      {"a reason beyond those listed", refusing({0, 0, 3, 1, 4, 2}), std::nullopt},
      {"a reason listed twice", Words({2, 2}) + Reason("a") + Reason("a") + Words({2, 0, 0, 1, 1}), std::nullopt},
      {"some refused, but none", Words({2, 1}) + Reason("a") + Words({0}), std::nullopt},
      {"more reasons than an answer carries", Words({2, instancemessage::kMaxReasons + 1}), std::nullopt},
      {"more refusals than paths", Words({2, 1}) + Reason("a") + Words({11}), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::optional<Answer> answer = instancemessage::DecodeAnswer(c.bytes, 10);
    ASSERT_EQ(answer.has_value(), c.answer.has_value());
    if (answer) {
      EXPECT_EQ(*answer, *c.answer);
      EXPECT_EQ(instancemessage::EncodeAnswer(*answer), c.bytes);
    }
  }
  // A reply as a start reads it: a framed answer, then the window's word that the start's own comes
  // too late, only after an answer that took the paths, or nothing.
  const QByteArray taken = instancemessage::FrameAnswer(Answer::Taken());
  const QByteArray tooLate(1, instancemessage::kTooLate);
  const struct {
    const char* label;
    QByteArray bytes;
    std::optional<instancemessage::Reply> reply;
  } replies[] = {
      {"taken", taken, instancemessage::Reply{Answer::Taken(), false}},
      {"taken, too late", taken + tooLate, instancemessage::Reply{Answer::Taken(), true}},
      {"taken but some, too late", instancemessage::FrameAnswer(someRefused) + tooLate,
       instancemessage::Reply{someRefused, true}},
      {"not taken, too late", instancemessage::FrameAnswer(Answer::NotTaken(reason)) + tooLate, std::nullopt},
      {"taken, too late twice", taken + tooLate + tooLate, std::nullopt},
      {"taken, then another byte", taken + "H", std::nullopt},
      {"too late alone", tooLate, std::nullopt},
      {"half an answer", taken.left(taken.size() - 1), std::nullopt},
  };
  for (const auto& r : replies) {
    SCOPED_TRACE(r.label);
    const std::optional<instancemessage::Reply> reply = instancemessage::DecodeReply(r.bytes, 10);
    ASSERT_EQ(reply.has_value(), r.reply.has_value());
    if (reply) {
      EXPECT_EQ(reply->answer, r.reply->answer);
      EXPECT_EQ(reply->tooLate, r.reply->tooLate);
    }
  }
  // A reason too long for an answer is cut short, not lost.
  const std::optional<Answer> cut =
      instancemessage::DecodeAnswer(instancemessage::EncodeAnswer(Answer::NotTaken(QString(5000, QChar('r')))));
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->reason, QString(int(instancemessage::kMaxReasonBytes / 2), QChar('r')));
  // Refusals go in the order of their paths, once each; beyond the reasons an answer carries, the
  // rest share one.
  EXPECT_EQ(instancemessage::DecodeAnswer(instancemessage::EncodeAnswer(Answer::Taken({{4, "b"}, {1, "a"}, {4, "b"}}))),
            Answer::Taken({{1, "a"}, {4, "b"}}));
  QList<instancemessage::Refusal> each;
  for (uint32_t i = 0; i < instancemessage::kMaxReasons + 10; ++i) each.append({i, QString::number(i)});
  const std::optional<Answer> many = instancemessage::DecodeAnswer(instancemessage::EncodeAnswer(Answer::Taken(each)));
  ASSERT_TRUE(many);
  ASSERT_EQ(many->refused.size(), each.size());
  for (qsizetype i = 0; i < each.size(); ++i)
    EXPECT_EQ(many->refused[i].why, i < instancemessage::kMaxReasons - 1 ? each[i].why : instancemessage::kOtherReason);
}

// Arguments in bytes that are not UTF-8 (a Latin-1 name) cross over as they were given.
TEST(InstanceMessage, ArgumentsThatAreNotUtf8CrossAsTheyWereGiven) {
  const char* const argv[] = {"pelbrix", "/photos/caf\xe9.jpg", "/photos/\xff\xfe/", "/tmp/ok.jpg"};
  const QStringList paths = DocumentArguments(4, argv);
  Parser parser;
  ASSERT_EQ(parser.Feed(instancemessage::Encode(paths, {})), Parser::State::Complete);
  ASSERT_EQ(parser.Paths().size(), 3);
  EXPECT_EQ(nativepath::ToNative(parser.Paths()[0]), "/photos/caf\xe9.jpg");
  EXPECT_EQ(nativepath::ToNative(parser.Paths()[1]), "/photos/\xff\xfe");
  EXPECT_EQ(parser.Paths()[2], "/tmp/ok.jpg");
}

// Without a runtime folder (or with a relative one) the socket lies in "pelbrix" in the user's
// cache folder, which is made the user's alone; a folder there that is not the user's own is never
// used, and the shared temporary folder, where anyone may make a folder first, is not used at all.
// The name there is one for one preferences folder on one machine: whichever of its files the
// system keeps the machine's id in holds it, and whatever the host name; another machine's id
// gives another.
TEST(InstanceChannel, TheSocketsFolderIsPrivateOrNotUsed) {
  testsupport::TempDir tmp;
  Environment env;
  env.Set("TMPDIR", tmp.qpath().toUtf8());
  const QString home = tmp.qpath() + "/home";
  env.Set("HOME", home.toUtf8());
  ASSERT_TRUE(QDir().mkpath(home));
  // A folder made first in the temporary folder, here a link, changes nothing.
  ASSERT_TRUE(QFile::link(home, tmp.qpath() + QStringLiteral("/pelbrix-%1").arg(::geteuid())));
  // A private folder in the working directory, which a relative runtime folder would name.
  const auto back = qScopeGuard([workingDirectory = QDir::currentPath()] { QDir::setCurrent(workingDirectory); });
  ASSERT_TRUE(QDir::setCurrent(tmp.qpath()));
  ASSERT_EQ(::mkdir("run", 0700), 0);
  // XDG_RUNTIME_DIR and XDG_CACHE_HOME (null: unset; a relative one counts for nothing), and the
  // folder they give.
  struct Place {
    QByteArray runtime;
    QByteArray cacheHome;
    QString folder;
  };
  const Place places[] = {
      {QByteArray(), QByteArray(), home + "/.cache/pelbrix"},
      {"run", QByteArray(), home + "/.cache/pelbrix"},
      {QByteArray(), "relative/cache", home + "/.cache/pelbrix"},
      {QByteArray(), (tmp.qpath() + "/cache").toUtf8(), tmp.qpath() + "/cache/pelbrix"},
  };
  env.Set("XDG_RUNTIME_DIR", (tmp.qpath() + "/run").toUtf8());
  const QString runtimeName = QFileInfo(InstanceChannel::DefaultName()).fileName();
  for (const auto& [runtime, cacheHome, folder] : places) {
    SCOPED_TRACE(runtime.toStdString() + " " + cacheHome.toStdString());
    env.Set("XDG_RUNTIME_DIR", runtime);
    env.Set("XDG_CACHE_HOME", cacheHome);
    ASSERT_EQ(QFileInfo(InstanceChannel::DefaultName()).absolutePath(), folder);
    // A cache folder shared with other machines (a home on NFS) holds a name for each.
    EXPECT_NE(QFileInfo(InstanceChannel::DefaultName()).fileName(), runtimeName);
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
  const QString folder = std::end(places)[-1].folder;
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

  env.Set("XDG_RUNTIME_DIR", QByteArray());
  const auto idFiles = qScopeGuard([files = machineid::Files] { machineid::Files = files; });
  const QString kept = tmp.qpath() + "/machine-id", copy = tmp.qpath() + "/dbus-machine-id";
  machineid::Files = {QFile::encodeName(kept), QFile::encodeName(copy)};
  // Each file holds what is given, or is missing (null).
  const auto layOut = [&](const QByteArray& keptId, const QByteArray& copyId) {
    for (const auto& [path, id] : {std::pair(kept, keptId), std::pair(copy, copyId)}) {
      QFile::remove(path);
      QFile file(path);
      ASSERT_TRUE(id.isNull() || (file.open(QIODevice::WriteOnly) && file.write(id) == id.size()));
    }
  };
  const QByteArray id = "00112233445566778899aabbccddeeff\n", another = "0123456789abcdef0123456789abcdef\n";
  layOut(id, id);
  const QString machinesName = QFileInfo(InstanceChannel::DefaultName()).fileName();
  const struct {
    const char* what;
    QByteArray kept, copy;
    bool sameMachine = true;
    const char* hostName = nullptr;  // another than the machine's, in a UTS namespace of the start's own
  } ids[] = {
      {"only where the system keeps it, as where D-Bus is missing", id, QByteArray()},
      {"only in D-Bus's copy", QByteArray(), id},
      {"where the system keeps it, beside another in D-Bus's copy", id, another},
      {"in D-Bus's copy, the system's file empty, as a container's", "", id},
      {"in D-Bus's copy, the system's file not yet made, as early in a boot", "uninitialized\n", id},
      {"another machine's", another, another, false},
      // Last: only root may have a host name of its own here.
      {"in both, under another host name", id, id, true, "another-host"},
  };
  for (const auto& r : ids) {
    SCOPED_TRACE(r.what);
    layOut(r.kept, r.copy);
    if (!r.hostName) {
      EXPECT_EQ(QFileInfo(InstanceChannel::DefaultName()).fileName() == machinesName, r.sameMachine);
      continue;
    }
    // 0: the same name; 1: another; 2: no host name of its own to be had here.
    const int code = testsupport::InChild([&r, &machinesName] {
      if (::unshare(CLONE_NEWUTS) != 0 || ::sethostname(r.hostName, std::strlen(r.hostName)) != 0) return 2;
      return QFileInfo(InstanceChannel::DefaultName()).fileName() == machinesName ? 0 : 1;
    });
    if (code == 2) GTEST_SKIP() << "no host name of the test's own to be had here (root may have one); the rows before it ran";
    EXPECT_EQ(code, 0) << "the host name changed the name";
  }
}

// The machine's id is read where the system keeps it before D-Bus's copy, at their own places: a
// machine whose id was made anew keeps the old one in a copy that nothing updated, and every
// process of it must read the one the system keeps. In a child with mounts of its own, each
// place holding an id of the test's; D-Bus's is read only where the system's holds none.
TEST(InstanceChannel, TheMachinesIdIsReadWhereTheSystemKeepsItBeforeDBussCopy) {
  testsupport::TempDir tmp;
  const QByteArray systems = "00112233445566778899aabbccddeeff", dbuss = "0123456789abcdef0123456789abcdef";
  const std::string keptFile = tmp.path() + "/machine-id", emptyFile = tmp.path() + "/empty";
  for (const auto& [file, text] : {std::pair(keptFile, systems + '\n'), std::pair(emptyFile, QByteArray())}) {
    QFile made(QString::fromStdString(file));
    ASSERT_TRUE(made.open(QIODevice::WriteOnly) && made.write(text) == text.size());
  }
  constexpr int kNoMounts = 77;
  for (const bool systemHoldsOne : {true, false}) {
    SCOPED_TRACE(systemHoldsOne ? "both hold one" : "the system's empty, as a container's");
    // 0: the system's id read; 1: D-Bus's; 2: another.
    const int read = testsupport::InChild([&] {
      const std::string system = systemHoldsOne ? keptFile : emptyFile;
      if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          ::mount(system.c_str(), "/etc/machine-id", nullptr, MS_BIND, nullptr) != 0 ||
          ::mount("tmpfs", "/var/lib/dbus", "tmpfs", 0, nullptr) != 0)
        return kNoMounts;
      QFile copy("/var/lib/dbus/machine-id");
      if (!copy.open(QIODevice::WriteOnly) || copy.write(dbuss + '\n') != dbuss.size() + 1) return kNoMounts;
      copy.close();
      const QByteArray id = machineid::Read();
      return id == systems ? 0 : id == dbuss ? 1 : 2;
    });
    if (read == kNoMounts) GTEST_SKIP() << "no mounts of the test's own to be had here (root may have them)";
    EXPECT_EQ(read, systemHoldsOne ? 0 : 1);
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
    // Bound through the folder's descriptor, as the program binds at any depth.
    const int folder = ::open(QFile::encodeName(dir.qpath()).constData(), O_RDONLY | O_DIRECTORY);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "/proc/self/fd/%d/socket", folder);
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
  // A child that could not listen ends the wait for its word.
  ::close(ready[1]);
  ::close(report[1]);
  const auto closed = qScopeGuard([&] {
    ::close(ready[0]);
    ::close(report[0]);
  });
  char r;
  ASSERT_EQ(::read(ready[0], &r, 1), 1) << "the child did not listen";

  EXPECT_EQ(InstanceChannel(name).HandToRunningInstance({"/secret/photo.jpg"}, 2000).result, Result::NoListener);
  ssize_t received = -1;
  ASSERT_EQ(::read(report[0], &received, sizeof received), ssize_t(sizeof received));
  EXPECT_EQ(received, 0) << "bytes reached the other user";
  int status = 0;
  ::waitpid(child, &status, 0);

  InstanceChannel ours(name);
  EXPECT_TRUE(ours.Listen(TakeAll())) << ours.Problem().toStdString();
}

// A caller that breaks the rules is cut off and delivers nothing; the next caller is served.
TEST(InstanceChannel, ACallerBreakingTheRulesIsCutOff) {
  testsupport::TempDir dir;
  InstanceChannel server(dir.qpath() + "/socket");
  std::vector<QStringList> received;
  ASSERT_TRUE(Lifted(server).Listen(TakeAll(&received)));

  QLocalSocket rude;
  ASSERT_TRUE(ConnectTo(rude, server.Name())) << std::strerror(errno);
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
  ASSERT_TRUE(Lifted(server).Listen(TakeAll(&received, [](const QStringList&) {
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
  ASSERT_TRUE(ConnectTo(impatient, server.Name())) << std::strerror(errno);
  impatient.write(instancemessage::Encode(paths, {}));
  impatient.flush();
  SpinFor(5000, [&] { return received.size() == 4; });
  impatient.abort();
  SpinFor(400);
  ASSERT_EQ(received.size(), 4u);
  for (const QStringList& list : received) EXPECT_EQ(list, paths);
}

// Each start hears the receiver's answer, with its reason, and the paths it refused, each with
// its own; one whose paths come in several messages hears it once they are all in; with no one
// listening, a start hears that too. A start whose calls signals interrupt in a burst, then never
// (at connecting, at its waits for the window to read its paths or to answer, at saying that it
// heard), tries each again at once and is taken within the program's own bounds and the window's;
// one whose every try at reading the answer is interrupted, or finds nothing to read after all
// (EAGAIN: a socket ready with nothing in it), gives up by its bound all the same (1 s here), the
// answer there to read before it looks. A window whose tries at taking a start are interrupted, or
// find it gone (ECONNABORTED), until its event loop turns, turns it, and takes the start then.
TEST(InstanceChannel, EachStartHearsWhetherItsPathsWereTaken) {
  testsupport::TempDir dir;
  InstanceChannel server(dir.qpath() + "/socket");
  std::vector<QStringList> received;
  ASSERT_TRUE(Lifted(server).Listen(TakeAll(&received, [](const QStringList& paths) {
    if (paths.contains("/refused.jpg")) return Answer::NotTaken("it is quitting");
    QList<instancemessage::Refusal> refused;
    for (int i = 0; i < paths.size(); ++i)
      if (paths[i].startsWith("/missing")) refused.append({uint32_t(i), paths[i] + " does not exist"});
    return Answer::Taken(refused);
  })));
  QStringList many;
  for (int i = 0; i <= int(instancemessage::kMaxPaths); ++i) many << QStringLiteral("/photos/%1.jpg").arg(i);
  using Refused = QList<InstanceChannel::RefusedPath>;
  // Which of a start's calls meet signals.
  enum class Meets {
    Nothing,
    BurstAtConnecting,
    BurstBeforeSending,
    BurstForTheAnswer,
    BurstAtTheWord,
    EveryRead,
    EveryAcceptUntilTheLoopTurns  // the window's
  };
  struct Case {
    const char* label;
    QStringList paths;
    Result result;
    const char* reason;
    Refused refused = {};
    Meets meets = Meets::Nothing;
    int error = 0;  // what every read meets, or every try at taking the start
  };
  const Case cases[] = {
      {"taken", {"/a.jpg", "/b folder"}, Result::Taken, ""},
      {"no paths: taken", {}, Result::Taken, ""},
      {"more than one message", many, Result::Taken, ""},
      {"not taken", {"/refused.jpg"}, Result::NotTaken, "it is quitting"},
      {"taken but two", {"/missing1.jpg", "/a.jpg", "/missing2"}, Result::Taken, "",
       Refused{{"/missing1.jpg", "/missing1.jpg does not exist"}, {"/missing2", "/missing2 does not exist"}}},
      {"none of them taken", {"/missing.jpg"}, Result::Taken, "", Refused{{"/missing.jpg", "/missing.jpg does not exist"}}},
      {"taken after a burst of tries at connecting interrupted", {"/a.jpg"}, Result::Taken, "", {},
       Meets::BurstAtConnecting},
      {"taken after a burst of waits for the window to read interrupted", {"/a.jpg"}, Result::Taken, "", {},
       Meets::BurstBeforeSending},
      {"taken after a burst of waits for the answer interrupted", {"/a.jpg"}, Result::Taken, "", {},
       Meets::BurstForTheAnswer},
      {"taken after a burst of tries at saying that it heard interrupted", {"/a.jpg"}, Result::Taken, "", {},
       Meets::BurstAtTheWord},
      {"no answer: every try at reading it interrupted", {"/a.jpg"}, Result::NoAnswer,
       "it gave no answer within 1 seconds", {}, Meets::EveryRead, EINTR},
      {"no answer: every try at reading it finding nothing", {"/a.jpg"}, Result::NoAnswer,
       "it gave no answer within 1 seconds", {}, Meets::EveryRead, EAGAIN},
      {"taken once the window's event loop turns, every try at taking the start interrupted until then",
       {"/a.jpg"}, Result::Taken, "", {}, Meets::EveryAcceptUntilTheLoopTurns, EINTR},
      {"taken once the window's event loop turns, every try at taking the start finding it gone until then",
       {"/a.jpg"}, Result::Taken, "", {}, Meets::EveryAcceptUntilTheLoopTurns, ECONNABORTED},
  };
  const InstanceChannel::Bounds lifted = {.idleMs = testsupport::kLiftedBoundMs,
                                          .writeMs = testsupport::kLiftedBoundMs,
                                          .answerMs = testsupport::kLiftedBoundMs,
                                          .wordMs = testsupport::kLiftedBoundMs};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    received.clear();
    const bool burst = c.meets != Meets::Nothing && c.meets != Meets::EveryRead &&
                       c.meets != Meets::EveryAcceptUntilTheLoopTurns;
    // The window's own bounds on a caller that a burst holds up: for its bytes, and for its word.
    InstanceChannel::Bounds windows = lifted;
    if (burst) {
      windows.idleMs = InstanceChannel::kIdleTimeoutMs;
      windows.wordMs = InstanceChannel::kWordTimeoutMs;
    }
    server.SetBoundsForTest(windows);
    std::optional<InstanceChannel::Bounds> starts;
    if (c.meets == Meets::EveryRead) {
      starts = lifted;
      starts->answerMs = 1000;
    }
    InterruptedBurst interrupts;
    EveryTry every(c.error);
    int sends = 0;  // tries at sending: the paths' first, then the word's
    std::promise<void> answerSent;
    const std::shared_future<void> answered = answerSent.get_future().share();
    InstanceChannel::AtAnswerStep = [&](InstanceChannel::AnswerStep step) {
      if (step == InstanceChannel::AnswerStep::Sent) answerSent.set_value();
    };
    localsocket::ConnectErrorForTest = [&] { return c.meets == Meets::BurstAtConnecting ? interrupts.Next() : 0; };
    // Until a call posted at the first try has run, which only a turn of the event loop runs.
    bool loopTurned = false, turnPosted = false;
    QObject turns;
    InstanceChannel::AcceptErrorForTest = [&] {
      if (c.meets != Meets::EveryAcceptUntilTheLoopTurns || loopTurned) return 0;
      if (!std::exchange(turnPosted, true)) QTimer::singleShot(0, &turns, [&loopTurned] { loopTurned = true; });
      return every.Next();
    };
    localsocket::ExchangeErrorForTest = [&](localsocket::Exchange call) {
      using localsocket::Exchange;
      const bool pathsSent = call == Exchange::Send ? sends++ > 0 : sends > 0;
      switch (c.meets) {
        case Meets::BurstBeforeSending: return call == Exchange::Poll ? interrupts.Next() : 0;
        case Meets::BurstForTheAnswer: return call == Exchange::Poll && pathsSent ? interrupts.Next() : 0;
        case Meets::BurstAtTheWord: return call == Exchange::Send && pathsSent ? interrupts.Next() : 0;
        case Meets::EveryRead:
          if (call == Exchange::Poll && pathsSent) answered.wait_for(std::chrono::milliseconds(testsupport::kLiftedBoundMs));
          return call == Exchange::Receive ? every.Next() : 0;
        default: return 0;
      }
    };
    const auto unhook = qScopeGuard([] {
      localsocket::ConnectErrorForTest = nullptr;
      localsocket::ExchangeErrorForTest = nullptr;
      InstanceChannel::AtAnswerStep = nullptr;
      InstanceChannel::AcceptErrorForTest = nullptr;
    });
    LaterStart start(server.Name(), c.paths, std::nullopt, starts);
    const InstanceChannel::HandOver handOver = start.Answered();
    EXPECT_EQ(handOver.result, c.result);
    EXPECT_EQ(handOver.reason, QString::fromUtf8(c.reason));
    EXPECT_EQ(handOver.refused, c.refused);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], c.paths);
    EXPECT_EQ(interrupts.Over(), burst) << "the burst did not come whole";
    EXPECT_TRUE(every.NotTriedBeyondTheWaits());
    EXPECT_EQ(turnPosted, c.meets == Meets::EveryAcceptUntilTheLoopTurns);
  }
  Lifted(server);
  server.StopListening();
  received.clear();
  LaterStart late(server.Name(), {"/late.jpg"});
  EXPECT_EQ(late.Answered().result, Result::NoListener);
  EXPECT_TRUE(received.empty());
}

// Two starts raced to a socket no one listened on: the first takes it before its window is made,
// the second learns so when it tries to take it too, and hands its paths to the first, which
// answers them once it listens.
TEST(InstanceChannel, OfTwoStartsRacedToTheSocketTheSecondHandsOverToTheFirst) {
  testsupport::TempDir dir;
  InstanceChannel first(dir.qpath() + "/socket");
  InstanceChannel second(first.Name());
  ASSERT_TRUE(first.Claim()) << first.Problem().toStdString();
  EXPECT_FALSE(second.Claim());
  EXPECT_TRUE(second.AnotherListens());
  LaterStart start(second.Name(), {"/x/a.jpg"});
  std::vector<QStringList> received;
  ASSERT_TRUE(Lifted(first).Listen(TakeAll(&received)));
  EXPECT_EQ(start.Answered().result, Result::Taken);
  EXPECT_EQ(received, std::vector<QStringList>({{"/x/a.jpg"}}));
}

// A listener that never answers (a window stopped, or hung): the start gives up a few seconds
// after it has sent its paths, and says why; its paths are its own to see to.
TEST(InstanceChannel, AStartWaitsForNoAnswerLongerThanItsBound) {
  testsupport::TempDir dir;
  const int folder = OpenPrivateFolder(dir.qpath());
  ASSERT_GE(folder, 0);
  const int silent = localsocket::Listen(folder, QFile::encodeName(dir.qpath()), "socket");  // never accepts
  ASSERT_GE(silent, 0) << std::strerror(errno);
  QElapsedTimer clock;
  clock.start();
  const InstanceChannel::HandOver handOver = InstanceChannel(dir.qpath() + "/socket").HandToRunningInstance({"/a.jpg"});
  const qint64 waited = clock.elapsed();
  EXPECT_EQ(handOver.result, Result::NoAnswer);
  EXPECT_EQ(handOver.reason, "it gave no answer within 5 seconds");
  EXPECT_GE(waited, InstanceChannel::kAnswerTimeoutMs - 50);
  EXPECT_LT(waited, InstanceChannel::kAnswerTimeoutMs + 3000);
  ::close(silent);
  ::close(folder);
}

// A window that reads a long hand-over slowly, a piece at a time, keeps the start sending for as
// long as it reads: the start's bound is on a stall, each byte read restarting it, not on the
// whole. 2 MB read 64 KB every 50 ms takes about 1.6 s, more than three times a stall of 500 ms,
// each wait a tenth of it.
TEST(InstanceChannel, AStartSendingToASlowReaderWaitsAsLongAsItReads) {
  int ends[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
  const QByteArray bytes(2 << 20, 'p');
  std::atomic<qint64> read{0};
  std::thread window([&] {
    std::vector<char> piece(64 << 10);
    for (;;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      const ssize_t got = ::recv(ends[1], piece.data(), piece.size(), 0);
      if (got <= 0) break;
      read += got;
      if (read == bytes.size()) break;
    }
    ::close(ends[1]);  // all read: its end closes
  });
  const localsocket::Reply reply = localsocket::SendAndReceive(ends[0], bytes, 500, 5000, 1024);
  ::shutdown(ends[0], SHUT_RDWR);  // a start that gave up: the window's read ends
  window.join();
  ::close(ends[0]);
  EXPECT_EQ(reply.end, localsocket::Reply::End::Closed);
  EXPECT_EQ(read, bytes.size());
}

// A start that has given up before its paths were judged sees to them itself: the window, once
// it gets to them, does not take them too.
TEST(InstanceChannel, PathsOfAStartThatHungUpAreNotTaken) {
  testsupport::TempDir dir;
  InstanceChannel server(dir.qpath() + "/socket");
  std::vector<QStringList> received;
  ASSERT_TRUE(Lifted(server).Listen(TakeAll(&received)));
  {  // sent whole and gone, all before the window's event loop turns
    QLocalSocket gone;
    ASSERT_TRUE(ConnectTo(gone, server.Name())) << std::strerror(errno);
    gone.write(instancemessage::Encode({"/gave-up.jpg"}, {}));
    ASSERT_TRUE(gone.waitForBytesWritten(2000));
    gone.close();
  }
  LaterStart later(server.Name(), {"/later.jpg"});
  EXPECT_EQ(later.Answered().result, Result::Taken);
  EXPECT_EQ(received, std::vector<QStringList>({{"/later.jpg"}}));
}

// Eight callers that connect and send nothing fill the channel: a ninth start hears at once that
// its paths are not taken (it then sees to them itself). The silent ones are cut off soon, while
// one that keeps sending, however slowly, is not; after that, starts are taken again. The ninth
// meets a channel whose idle bound is lifted, so that the eight are there whenever its thread
// gets to run.
TEST(InstanceChannel, IdleCallersKeepNoOneOutForLong) {
  testsupport::TempDir dir;
  std::vector<QStringList> received;
  const auto silentCallers = [](const InstanceChannel& server) {
    std::vector<std::unique_ptr<QLocalSocket>> silent;
    for (int i = 0; i < InstanceChannel::kMaxConnections; ++i) {
      silent.push_back(std::make_unique<QLocalSocket>());
      EXPECT_TRUE(ConnectTo(*silent.back(), server.Name())) << std::strerror(errno);
    }
    return silent;
  };
  {
    InstanceChannel full(dir.qpath() + "/full");
    ASSERT_TRUE(Lifted(full).Listen(TakeAll(&received)));
    const auto silent = silentCallers(full);
    LaterStart ninth(full.Name(), {"/ninth.jpg"});
    const InstanceChannel::HandOver handOver = ninth.Answered();
    EXPECT_EQ(handOver.result, Result::NotTaken);
    EXPECT_TRUE(handOver.reason.contains("8 other starts")) << handOver.reason.toStdString();
  }
  EXPECT_TRUE(received.empty());

  InstanceChannel server(dir.qpath() + "/socket");
  ASSERT_TRUE(server.Listen(TakeAll(&received)));
  const auto idle = silentCallers(server);
  QElapsedTimer clock;
  clock.start();
  auto connected = [&] {
    return std::count_if(idle.begin(), idle.end(),
                         [](const auto& socket) { return socket->state() == QLocalSocket::ConnectedState; });
  };
  ASSERT_TRUE(testsupport::WaitUntil([&] { return connected() == 0; }, 60000))
      << connected() << " silent callers still connected";
  EXPECT_GE(clock.elapsed(), InstanceChannel::kIdleTimeoutMs - 100);
  // A slow caller, one piece of its message at a time, each within the idle time but all of them
  // longer than it. The channel is served on this thread, so its idle timer fires only while this
  // thread waits here, which ends half the idle time after each piece, however loaded the machine.
  const QByteArray message = instancemessage::Encode({"/slow.jpg"}, {});
  QLocalSocket slow;
  ASSERT_TRUE(ConnectTo(slow, server.Name())) << std::strerror(errno);
  const qsizetype piece = message.size() / 4 + 1;
  for (qsizetype at = 0; at < message.size(); at += piece) {
    slow.write(message.mid(at, piece));
    slow.flush();
    if (at + piece < message.size()) SpinFor(InstanceChannel::kIdleTimeoutMs / 2);
  }
  ASSERT_TRUE(testsupport::WaitUntil([&] { return slow.bytesAvailable() >= 8 || slow.state() != QLocalSocket::ConnectedState; },
                                     testsupport::kLiftedBoundMs));
  const QByteArray answer = slow.readAll();
  const std::optional<QByteArrayView> framed = instancemessage::FramedAnswer(answer);
  ASSERT_TRUE(framed);
  EXPECT_EQ(instancemessage::DecodeAnswer(*framed).value_or(Answer()).taken, true);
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
  QString socketName;  // the same in every runtime folder
  for (const int length : {86, 87, 120}) {  // the socket's path then 107 bytes, 108, 141
    SCOPED_TRACE(length);
    QString runtime = tmp.qpath() + "/";
    runtime += QString(length - runtime.size(), QChar('r'));
    ASSERT_TRUE(QDir().mkpath(runtime));
    ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), 0700), 0);
    env.Set("XDG_RUNTIME_DIR", runtime.toUtf8());
    const QString name = InstanceChannel::DefaultName();
    if (socketName.isEmpty()) socketName = QFileInfo(name).fileName();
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
      ASSERT_TRUE(Lifted(channel).Listen(TakeAll(&received))) << channel.Problem().toStdString();
      LaterStart start(name, {"/a.jpg"});
      EXPECT_EQ(start.Answered().result, Result::Taken);
      EXPECT_EQ(received, std::vector<QStringList>({{"/a.jpg"}}));
    }
    EXPECT_FALSE(QFileInfo::exists(name)) << "the socket file stayed";
  }
}

// A socket file removed under a channel (by a cleaner of the runtime folder): a later channel
// listens at that name with a file of its own, which the first leaves alone when it stops
// listening and when it goes, as does one that took the socket and never listened on it; starts
// hand over to the later one.
TEST(InstanceChannel, ASocketFileRemovedUnderAChannelLeavesTheNextOnesAlone) {
  testsupport::TempDir dir;
  const QString name = dir.qpath() + "/socket";
  const auto inode = [&name] {
    struct stat st {};
    return ::lstat(QFile::encodeName(name).constData(), &st) == 0 && S_ISSOCK(st.st_mode) ? st.st_ino : ino_t(0);
  };
  const struct {
    const char* what;
    bool listened;
  } cases[] = {{"listening", true}, {"taken, never listened on", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto first = std::make_unique<InstanceChannel>(name);
    ASSERT_TRUE(c.listened ? Lifted(*first).Listen(TakeAll()) : first->Claim()) << first->Problem().toStdString();
    ASSERT_EQ(::unlink(QFile::encodeName(name).constData()), 0);
    InstanceChannel second(name);
    std::vector<QStringList> received;
    ASSERT_TRUE(Lifted(second).Listen(TakeAll(&received))) << second.Problem().toStdString();
    const ino_t secondsFile = inode();
    ASSERT_NE(secondsFile, ino_t(0));
    first->StopListening();
    EXPECT_EQ(inode(), secondsFile) << "removed when the first stopped listening";
    first.reset();
    EXPECT_EQ(inode(), secondsFile) << "removed when the first went";
    LaterStart start(name, {"/a.jpg"});
    EXPECT_EQ(start.Answered().result, Result::Taken);
    EXPECT_EQ(received, std::vector<QStringList>({{"/a.jpg"}}));
  }
  EXPECT_FALSE(QFileInfo::exists(name)) << "the last channel's own file stayed";
}

// Two windows raced to the socket's name, the first held once its socket listens under a name of
// its own, once it found a stale file at the name (left by a window that crashed), or once its
// wait for the lock, which the second held, ran out, while the second takes the name: the second's
// file is never taken for the first's, nor replaced or removed by it. The first hears that another
// window listens, and hands over to it; its end leaves the second's file alone, and its own name
// and the lock's file are gone. A folder that cannot be locked (NFS without its lock manager), or
// where every try at the lock is interrupted (EINTR), keeps no stale file: each removes it once a
// second look finds it still stale, the lock tried no longer than its wait. A burst of tries
// interrupted, then none, leaves the lock to be had as without them.
TEST(InstanceChannel, OfTwoWindowsRacedToTheSocketsNameOnlyOneTakesIt) {
  const auto hooks = qScopeGuard([] {
    socketfile::AtStep = nullptr;
    socketfile::LockErrorForTest = nullptr;
  });
  // Far beyond the waits of a claim, the lock fails as one that cannot be had here, and the test
  // says so.
  const struct {
    const char* what;
    socketfile::Step held;
    int lockError = 0;  // what each try at the lock meets; EWOULDBLOCK: the second holds it until the first is held
    bool burst = false;  // a burst of tries interrupted (EINTR) comes first
  } cases[] = {{"held once it listens", socketfile::Step::Renaming},
               {"held once it listens, in a folder that cannot be locked (EBADF)", socketfile::Step::Renaming, EBADF},
               {"held once it found a stale file", socketfile::Step::FoundStale},
               {"held once it found a stale file, in a folder that cannot be locked (EBADF)", socketfile::Step::FoundStale,
                EBADF},
               {"held once it found a stale file, in a folder that cannot be locked (ENOLCK)",
                socketfile::Step::FoundStale, ENOLCK},
               {"held once it found a stale file, every try at the lock interrupted (EINTR)",
                socketfile::Step::FoundStale, EINTR},
               {"held once it found a stale file, a burst of tries at the lock interrupted (EINTR)",
                socketfile::Step::FoundStale, 0, true},
               {"held once its wait for the lock ran out", socketfile::Step::LockWaitRanOut, EWOULDBLOCK}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir dir;
    const QString name = dir.qpath() + "/socket";
    if (c.held != socketfile::Step::Renaming) LeaveStaleSocket(dir.qpath(), "socket");
    auto first = std::make_unique<InstanceChannel>(name);
    InstanceChannel second(name);
    std::vector<QStringList> received;
    bool held = false, secondListens = false;
    std::optional<HeldLock> secondsLock;
    EveryTry every(c.lockError);
    InterruptedBurst burst;
    if (c.lockError == EWOULDBLOCK) secondsLock.emplace(dir.qpath(), "socket");
    else
      socketfile::LockErrorForTest = [&] {
        if (c.burst && !burst.Over()) return burst.Next();
        return c.lockError ? every.Next() : 0;
      };
    socketfile::AtStep = [&](socketfile::Step step) {
      if (step != c.held || held) return;
      held = true;
      secondsLock.reset();  // it takes the lock again as it replaces the stale file
      secondListens = Lifted(second).Listen(TakeAll(&received));
    };
    ASSERT_FALSE(first->Claim()) << "both windows took the name";
    socketfile::AtStep = nullptr;
    socketfile::LockErrorForTest = nullptr;
    EXPECT_TRUE(every.NotTriedBeyondTheWaits());
    EXPECT_EQ(burst.Over(), c.burst);
    ASSERT_TRUE(held);
    ASSERT_TRUE(secondListens) << second.Problem().toStdString();
    EXPECT_TRUE(first->AnotherListens()) << first->Problem().toStdString();
    const ino_t secondsFile = SocketInode(name);
    ASSERT_NE(secondsFile, ino_t(0));
    LaterStart start(first->Name(), {"/a.jpg"});
    EXPECT_EQ(start.Answered().result, Result::Taken);
    EXPECT_EQ(received, std::vector<QStringList>({{"/a.jpg"}}));
    first.reset();
    EXPECT_EQ(SocketInode(name), secondsFile) << "the first window's end removed the second's file";
    // Where the folder cannot be locked, the lock's file of a stale file's replacement stays, empty:
    // another may hold it still. A window that took a free name made none.
    const bool replacedUnlocked = c.held == socketfile::Step::FoundStale && c.lockError != 0;
    EXPECT_EQ(Entries(dir.qpath()), replacedUnlocked ? QStringList({".socket.lock", "socket"}) : QStringList({"socket"}));
  }
}

// A start removes a socket file only when no listener of this user can be there: connecting to it
// was refused, or found no file, or the file, which the system refuses this user, is another
// user's (root's, left by a killed `sudo -E`) or one its owner may not write to (mode 0500, left
// by a window started under umask 0277): the start then hands nothing over and takes the name, its
// own file and the lock's of mode 0600 whatever the umask, and the next start goes to it. One that cannot reach
// the window's listener (the system refuses it the file: EACCES; it has no descriptor left to look
// with: EMFILE; signals interrupt every try within its wait: EINTR, which ends it all the same),
// at the hand-over, at its first look or at its second under the lock, and one that
// waited all the lock's wait long for another start replacing a stale file (which here is in truth
// the window's, taken for stale; or for the file that replaced the lock's file it locked), leaves
// the file alone and says why, and that a window may be open where it could not look: the window
// keeps its file, and the next start goes to it. The start's own name, and the lock's file, are
// gone. The system refuses such stale files to every user but root: the test says so for root too,
// and only root makes a file of another user here.
TEST(InstanceChannel, ASocketFileIsRemovedOnlyWhenItsListenerIsKnownGone) {
  const auto hook = qScopeGuard([] { localsocket::ConnectErrorForTest = nullptr; });
  const QString refused =
      QStringLiteral("the window already open could not be reached (%1)").arg(std::strerror(EACCES));
  const auto notLooked = [](int error) {
    return QStringLiteral("a window that may be open could not be reached (%1)").arg(std::strerror(error));
  };
  const QString replacing = "another start is replacing a stale socket file and did not finish";
  // What is at the socket's name: a window's file, or a stale one that the system refuses this user.
  enum class File { Window, Unwritable, AnotherUsers };
  const struct {
    const char* what;
    bool handOver;                   // the hand-over meets it; else the start's claim of the socket
    std::vector<int> connectErrors;  // what its tries at connecting meet, one after another
    bool lockHeld;                   // by another start, all the while
    QString problem;                 // none: the file is stale, and the start takes the name
    bool lockReplaced = false;  // by another start as this one locks it: that one holds the new file
    File file = File::Window;
    int everyTryAfter = 0;  // what each try at connecting after those meets; 0: it is tried
  } cases[] = {
      {"the hand-over, not let through to the file (EACCES)", true, {EACCES}, false, refused},
      {"the hand-over, with no descriptor left (EMFILE)", true, {EMFILE}, false, notLooked(EMFILE)},
      {"the first look, not let through to the file (EACCES)", false, {EACCES}, false, refused},
      {"the first look, with no descriptor left (EMFILE)", false, {EMFILE}, false, notLooked(EMFILE)},
      {"the first look, every try interrupted (EINTR)", false, {}, false, notLooked(EINTR), false, File::Window, EINTR},
      {"the second look, not let through to the file (EACCES)", false, {ECONNREFUSED, EACCES}, false, refused},
      {"the second look, with no descriptor left (EMFILE)", false, {ECONNREFUSED, EMFILE}, false, notLooked(EMFILE)},
      {"the lock held by another start all the wait long", false, {ECONNREFUSED, ECONNREFUSED}, true, replacing},
      {"the lock's file replaced, and the new one held all the wait long", false, {ECONNREFUSED, ECONNREFUSED},
       false, replacing, true},
      {"the hand-over, at a stale file of mode 0500", true, {EACCES}, false, "", false, File::Unwritable},
      {"the claim, at a stale file of mode 0500", false, {EACCES, EACCES}, false, "", false, File::Unwritable},
      {"the claim, at a stale file of mode 0500, with no descriptor left (EMFILE)", false, {EMFILE, EMFILE}, false,
       "", false, File::Unwritable},
      // Last: only root can make a file of another user here.
      {"the hand-over, at a stale file of another user", true, {EACCES}, false, "", false, File::AnotherUsers},
      {"the claim, at a stale file of another user", false, {EACCES, EACCES}, false, "", false, File::AnotherUsers},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.file == File::AnotherUsers && ::geteuid() != 0)
      GTEST_SKIP() << "only root can make a file of another user here; the rows before it ran";
    testsupport::TempDir dir;
    const QString name = dir.qpath() + "/socket";
    std::optional<InstanceChannel> window;
    std::vector<QStringList> received;
    if (c.file == File::Window) {
      ASSERT_TRUE(Lifted(window.emplace(name)).Listen(TakeAll(&received)));
    } else {
      LeaveStaleSocket(dir.qpath(), "socket");
      const QByteArray path = QFile::encodeName(name);
      ASSERT_EQ(c.file == File::Unwritable ? ::chmod(path.constData(), 0500) : ::chown(path.constData(), 65534, 65534), 0)
          << std::strerror(errno);
    }
    const ino_t found = SocketInode(name);
    ASSERT_NE(found, ino_t(0));
    size_t connections = 0;
    EveryTry after(c.everyTryAfter);
    mode_t lockMode = 0;
    localsocket::ConnectErrorForTest = [&] {
      if (const mode_t mode = ModeOf(dir.qpath() + "/.socket.lock")) lockMode = mode;
      if (connections < c.connectErrors.size()) return c.connectErrors[connections++];
      return c.everyTryAfter ? after.Next() : 0;
    };
    std::optional<HeldLock> held;
    if (c.lockHeld) held.emplace(dir.qpath(), "socket");
    if (c.lockReplaced) {
      socketfile::LockErrorForTest = [&] {
        if (held) return 0;
        ::unlink(QFile::encodeName(dir.qpath() + "/.socket.lock").constData());
        held.emplace(dir.qpath(), "socket");
        return 0;
      };
    }
    const auto lockHook = qScopeGuard([] { socketfile::LockErrorForTest = nullptr; });
    InstanceChannel start(name);
    const bool stale = c.problem.isEmpty();
    if (c.handOver) {
      const InstanceChannel::HandOver handOver = Lifted(start).HandToRunningInstance({"/a.jpg"});
      EXPECT_EQ(handOver.result, stale ? Result::NoListener : Result::LeftAlone);
      EXPECT_EQ(handOver.reason, c.problem);
    } else if (stale) {
      const mode_t umask = ::umask(0277);
      const bool claimed = start.Claim();
      ::umask(umask);
      ASSERT_TRUE(claimed) << start.Problem().toStdString();
      // The lock's file, as the second look under it saw it, is its owner's to lock again were the
      // start killed holding it.
      EXPECT_EQ(lockMode, 0600u);
    } else {
      ASSERT_FALSE(start.Claim()) << "the start took the window's name";
      EXPECT_TRUE(start.LeftAlone());
      EXPECT_FALSE(start.AnotherListens());
      EXPECT_EQ(start.Problem(), c.problem);
    }
    localsocket::ConnectErrorForTest = nullptr;
    held.reset();
    EXPECT_EQ(connections, c.connectErrors.size());
    EXPECT_TRUE(after.NotTriedBeyondTheWaits());
    const bool replaced = stale && !c.handOver;
    if (replaced) {
      EXPECT_NE(SocketInode(name), found) << "the stale file stayed";
      EXPECT_EQ(ModeOf(name), 0600u);
    } else {
      EXPECT_EQ(SocketInode(name), found) << "the file was removed";
    }
    EXPECT_EQ(Entries(dir.qpath()), QStringList({"socket"}));
    if (!window && !replaced) continue;  // a stale file, which the hand-over only looked at
    if (replaced) {
      ASSERT_TRUE(Lifted(start).Listen(TakeAll(&received)));
    }
    LaterStart next(name, {"/b.jpg"});
    EXPECT_EQ(next.Answered().result, Result::Taken);
    EXPECT_EQ(received, std::vector<QStringList>({{"/b.jpg"}}));
  }
}

// A start ended between its listen and its rename leaves no name of its own once a window has
// taken the socket's name: a signal that asks it to end removes the name as it ends it, and the
// window removes the names of starts killed outright, whose processes no longer run, and the
// lock's file of one that ended as it held it. One whose process runs stays (here the first
// process's: its number may be another's by now), and so does one that listens.
TEST(InstanceChannel, NoStartsOwnNameOutlivesIt) {
  const auto hook = qScopeGuard([] { socketfile::AtStep = nullptr; });
  const struct {
    const char* what;
    int signal;
    bool leftByTheStart;
  } cases[] = {{"killed", SIGKILL, true}, {"ended by SIGTERM", SIGTERM, false}, {"ended by SIGINT", SIGINT, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir dir;
    const QString name = dir.qpath() + "/socket";
    const int signal = c.signal;
    const testsupport::ChildEnd end = testsupport::EndOfChild([&name, signal] {
      EndSignals::EndAtOnce();  // as the program is from its first code
      socketfile::AtStep = [signal](socketfile::Step step) {
        if (step == socketfile::Step::Renaming) ::raise(signal);
      };
      InstanceChannel(name).Claim();
      return 0;
    });
    if (c.signal == SIGKILL) EXPECT_EQ(end.signal, SIGKILL);
    else EXPECT_EQ(end.code, EndSignals::ExitStatus(c.signal));
    const QStringList left = Entries(dir.qpath());
    EXPECT_EQ(left.size(), c.leftByTheStart ? 1 : 0) << left.join(", ").toStdString();
    const QByteArray running = ".socket.1.running";
    LeaveStaleSocket(dir.qpath(), running);
    // A start whose process this one cannot see (another process namespace): its socket listens.
    const QByteArray unseen = ".socket.2147483647.unseen";
    const int folder = OpenPrivateFolder(dir.qpath());
    ASSERT_GE(folder, 0);
    const int listening = localsocket::Listen(folder, QFile::encodeName(dir.qpath()), unseen);
    ::close(folder);
    ASSERT_GE(listening, 0) << std::strerror(errno);
    const auto unseenEnds = qScopeGuard([listening] { ::close(listening); });
    // The lock's file of a start that ended as it held it.
    ASSERT_TRUE(QFile(dir.qpath() + "/.socket.lock").open(QIODevice::WriteOnly));
    InstanceChannel window(name);
    ASSERT_TRUE(Lifted(window).Listen(TakeAll())) << window.Problem().toStdString();
    EXPECT_EQ(Entries(dir.qpath()), QStringList({QString::fromLatin1(running), QString::fromLatin1(unseen), "socket"}));
  }
}

// A window that runs short of descriptors (here: none to be had from the moment it takes its first
// caller) stops taking callers a while, and keeps its socket and its file: the start waiting then
// is taken once descriptors are free again, and so are later ones.
TEST(InstanceChannel, AWindowShortOfDescriptorsTakesStartsAgainOnceThereAreSome) {
  testsupport::TempDir dir;
  InstanceChannel server(dir.qpath() + "/socket");
  std::vector<QStringList> received;
  ASSERT_TRUE(Lifted(server).Listen(TakeAll(&received)));
  rlimit plenty{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &plenty), 0);
  const auto restore = qScopeGuard([plenty] {
    ::setrlimit(RLIMIT_NOFILE, &plenty);
    InstanceChannel::AtAcceptStep = nullptr;
  });
  bool shortened = false;
  int pauses = 0;
  // Free again as soon as the window has heard that there are none: it pauses all the same, and the
  // sanitizers' runtime, which checks the calls it makes meanwhile, needs some too. The limit is
  // the process's, the start's thread included: one descriptor, held by standard input, leaves none
  // to take and still lets the start poll its connection (poll refuses more than the limit).
  if (::fcntl(0, F_GETFD) < 0) {
    ASSERT_EQ(::open("/dev/null", O_RDONLY), 0);
  }
  InstanceChannel::AtAcceptStep = [&](InstanceChannel::AcceptStep step) {
    if (step == InstanceChannel::AcceptStep::Pausing) {
      ++pauses;
      ::setrlimit(RLIMIT_NOFILE, &plenty);
      return;
    }
    if (shortened) return;
    shortened = true;
    rlimit full = plenty;
    full.rlim_cur = 1;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &full), 0);
  };
  LaterStart waiting(server.Name(), {"/a.jpg"});
  ASSERT_TRUE(testsupport::WaitUntil([&] { return pauses > 0 || !QFileInfo::exists(server.Name()); },
                                     testsupport::kLiftedBoundMs));
  ::setrlimit(RLIMIT_NOFILE, &plenty);
  EXPECT_GT(pauses, 0) << "the window stopped listening";
  EXPECT_TRUE(QFileInfo::exists(server.Name())) << "the socket file went";
  EXPECT_TRUE(received.empty());
  const InstanceChannel::HandOver answered = waiting.Answered();
  EXPECT_EQ(answered.result, Result::Taken) << answered.reason.toStdString();
  LaterStart later(server.Name(), {"/b.jpg"});
  EXPECT_EQ(later.Answered().result, Result::Taken);
  EXPECT_EQ(received, std::vector<QStringList>({{"/a.jpg"}, {"/b.jpg"}}));
}

// The receiver hears the launch a start tells, and whether it came before the program listening:
// two starts raced to the socket, and the one launched later took it. The test's own threads are
// launched with the test.
TEST(InstanceChannel, TheReceiverHearsTheLaunchTheStartTells) {
  const Launch later{std::numeric_limits<uint64_t>::max(), std::numeric_limits<uint64_t>::max(), 1};
  const Launch earlier{1, 1, 1};
  const struct {
    const char* what;
    std::optional<Launch> listener, start;
    bool launchedBefore;
  } cases[] = {
      {"both launched with the test", std::nullopt, std::nullopt, false},
      {"the listener launched later", later, std::nullopt, true},
      {"a start that tells of an earlier launch", std::nullopt, earlier, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir dir;
    InstanceChannel server(dir.qpath() + "/socket");
    if (c.listener) server.SetLaunchForTest(*c.listener);
    std::vector<InstanceChannel::Caller> callers;
    ASSERT_TRUE(Lifted(server).Listen([&](const QStringList&, const InstanceChannel::Caller& caller) {
      callers.push_back(caller);
      return Answer::Taken();
    }));
    LaterStart start(server.Name(), {"/x/a.jpg"}, c.start);
    EXPECT_EQ(start.Answered().result, Result::Taken);
    ASSERT_EQ(callers.size(), 1u);
    EXPECT_EQ(callers[0].launch, c.start.value_or(ThisLaunch()));
    EXPECT_EQ(callers[0].launchedBefore, c.launchedBefore);
  }
}

// Taking is agreed by both sides: the receiver takes a start's paths (`then`) once the start has
// said that it heard the answer that took them, and lets go of them (`letGo`) when it ends without
// that word: it gave up, and sees to them itself; also one that gave up while the answer was made
// (held here until then), before it was sent. One silent beyond its time is cut off: its paths are
// let go, and a word it sends after that fails; a start so cut off hears that the window, still
// running, stopped waiting for its word, whether it had read the answer before or reads it only
// now, with the window's word; one whose window ended before its word hears that it ended. A word
// said as the start is cut off is in the socket by then, and read (below).
TEST(InstanceChannel, APathIsTakenOnlyOnceItsStartSaysItHeard) {
  testsupport::TempDir dir;
  InstanceChannel server(dir.qpath() + "/socket");
  std::vector<QString> outcomes;
  std::function<void()> holdAnswer;
  ASSERT_TRUE(Lifted(server).Listen([&](const QStringList& paths, const InstanceChannel::Caller&) {
    return InstanceChannel::Reception(
        [&] {
          if (holdAnswer) holdAnswer();
          return Answer::Taken();
        },
        [&, path = paths.value(0)] { outcomes.push_back("taken " + path); },
        [&, path = paths.value(0)] { outcomes.push_back("let go " + path); });
  }));
  // Callers of their own: each sends its paths, reads the answer, then says `word` and hangs up.
  const struct {
    const char* path;
    QByteArray word;
    const char* outcome;
  } cases[] = {
      {"/heard.jpg", QByteArray(1, instancemessage::kHeard), "taken /heard.jpg"},
      {"/gave-up.jpg", QByteArray(), "let go /gave-up.jpg"},
      {"/other-word.jpg", "x", "let go /other-word.jpg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    outcomes.clear();
    QLocalSocket caller;
    ASSERT_TRUE(ConnectTo(caller, server.Name())) << std::strerror(errno);
    caller.write(instancemessage::Encode({c.path}, {}));
    caller.flush();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return instancemessage::FramedAnswer(caller.peek(64)).has_value(); },
                                       testsupport::kLiftedBoundMs));
    EXPECT_EQ(instancemessage::DecodeAnswer(*instancemessage::FramedAnswer(caller.readAll())), Answer::Taken());
    SpinFor(100);
    EXPECT_TRUE(outcomes.empty()) << "decided before the start's word";
    if (!c.word.isEmpty()) caller.write(c.word);
    caller.flush();
    caller.disconnectFromServer();
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !outcomes.empty(); }, testsupport::kLiftedBoundMs));
    EXPECT_EQ(outcomes, std::vector<QString>{c.outcome});
  }

  // A start that gives up while the answer is made.
  outcomes.clear();
  std::promise<void> answering, hungUp;
  holdAnswer = [&] {
    answering.set_value();
    hungUp.get_future().wait();
  };
  std::thread impatient([&] {
    testsupport::StartByHand start(server.Name(), {"/impatient.jpg"});
    EXPECT_TRUE(start.Connected());
    answering.get_future().wait();
    start.HangUp();
    hungUp.set_value();
  });
  ASSERT_TRUE(testsupport::WaitUntil([&] { return !outcomes.empty(); }, testsupport::kLiftedBoundMs));
  impatient.join();
  EXPECT_EQ(outcomes, std::vector<QString>{"let go /impatient.jpg"});

  // A start silent beyond its time (the word's bound cut short here).
  outcomes.clear();
  holdAnswer = nullptr;
  server.SetBoundsForTest({.idleMs = testsupport::kLiftedBoundMs, .writeMs = testsupport::kLiftedBoundMs,
                           .answerMs = testsupport::kLiftedBoundMs, .wordMs = 100});
  std::promise<void> cutOff;
  bool wordSent = true;
  std::thread silent([&, cut = cutOff.get_future()] {
    testsupport::StartByHand start(server.Name(), {"/silent.jpg"});
    EXPECT_EQ(start.Answer(), Answer::Taken());
    cut.wait();
    wordSent = start.SayHeard();
  });
  ASSERT_TRUE(testsupport::WaitUntil([&] { return !outcomes.empty(); }, testsupport::kLiftedBoundMs));
  cutOff.set_value();
  silent.join();
  EXPECT_EQ(outcomes, std::vector<QString>{"let go /silent.jpg"});
  EXPECT_FALSE(wordSent);

  const QString stoppedWaiting = "it stopped waiting for this start to say that it had heard its answer";
  const auto hooks = qScopeGuard([] {
    InstanceChannel::AtAnswerStep = nullptr;
    InstanceChannel::AtHeardWord = nullptr;
    localsocket::ExchangeErrorForTest = nullptr;
  });
  {  // A start held once it has read the answer, alone, until it is cut off; then it says its word.
    outcomes.clear();
    std::promise<void> answerRead, cut;
    InstanceChannel::AtAnswerStep = [read = answerRead.get_future().share()](InstanceChannel::AnswerStep step) {
      if (step == InstanceChannel::AnswerStep::Sent) read.wait();
    };
    InstanceChannel::AtHeardWord = [&answerRead, cutOff = cut.get_future().share()] {
      answerRead.set_value();
      cutOff.wait();
    };
    LaterStart held(server.Name(), {"/held.jpg"});
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !outcomes.empty(); }, testsupport::kLiftedBoundMs));
    cut.set_value();
    const InstanceChannel::HandOver handOver = held.Answered();
    EXPECT_EQ(outcomes, std::vector<QString>{"let go /held.jpg"});
    EXPECT_EQ(handOver.result, Result::NotTaken);
    EXPECT_EQ(handOver.reason, stoppedWaiting);
    InstanceChannel::AtAnswerStep = nullptr;
    InstanceChannel::AtHeardWord = nullptr;
  }
  {  // A start stopped (as by Ctrl-Z) while it waits, once it has sent its paths, until it is cut
     // off: it reads the answer and the window's word together. A process of its own, to be stopped.
    outcomes.clear();
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t start = ::fork();
    ASSERT_GE(start, 0);
    if (start == 0) {
      ::close(report[0]);
      InstanceChannel channel(server.Name());
      const InstanceChannel::HandOver handOver = Lifted(channel).HandToRunningInstance({"/stopped.jpg"});
      const QByteArray said = QByteArray::number(int(handOver.result)) + " " + handOver.reason.toUtf8();
      ::_exit(::write(report[1], said.constData(), size_t(said.size())) == said.size() ? 0 : 1);
    }
    ::close(report[1]);
    bool stopped = false;
    holdAnswer = [&] {
      ::kill(start, SIGSTOP);
      int status = 0;
      stopped = ::waitpid(start, &status, WUNTRACED) == start && WIFSTOPPED(status);
    };
    const bool cutOff = testsupport::WaitUntil([&] { return !outcomes.empty(); }, testsupport::kLiftedBoundMs);
    holdAnswer = nullptr;
    ::kill(start, SIGCONT);
    QByteArray said;
    char buffer[256];
    for (ssize_t got; (got = ::read(report[0], buffer, sizeof buffer)) > 0;) said.append(buffer, got);
    ::close(report[0]);
    int status = 0;
    EXPECT_EQ(::waitpid(start, &status, 0), start);
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(cutOff);
    EXPECT_EQ(outcomes, std::vector<QString>{"let go /stopped.jpg"});
    EXPECT_EQ(QString::fromUtf8(said), QString::number(int(Result::NotTaken)) + " " + stoppedWaiting);
  }
  {  // A window that ends while its start is held before its word: no word of its, and none heard.
    outcomes.clear();
    auto ending = std::make_unique<InstanceChannel>(dir.qpath() + "/ending");
    ASSERT_TRUE(Lifted(*ending).Listen([&](const QStringList& paths, const InstanceChannel::Caller&) {
      return InstanceChannel::Reception(
          [] { return Answer::Taken(); }, [&, path = paths.value(0)] { outcomes.push_back("taken " + path); },
          [&, path = paths.value(0)] { outcomes.push_back("let go " + path); });
    }));
    std::atomic<bool> answered = false;
    std::promise<void> ended;
    InstanceChannel::AtHeardWord = [&answered, windowEnded = ended.get_future().share()] {
      answered = true;
      windowEnded.wait();
    };
    LaterStart held(ending->Name(), {"/ended.jpg"});
    ASSERT_TRUE(testsupport::WaitUntil([&] { return answered.load(); }, testsupport::kLiftedBoundMs));
    ending.reset();
    ended.set_value();
    const InstanceChannel::HandOver handOver = held.Answered();
    EXPECT_EQ(handOver.result, Result::NoAnswer);
    EXPECT_EQ(handOver.reason, "it ended before it took them");
    EXPECT_TRUE(outcomes.empty());
  }
  // A start held once it has read the answer until it is about to be cut off, then saying its
  // word: the word, in the socket by the cut, is read, also where signals interrupt the reads in a
  // burst; where they interrupt every read within the word's bound, whether it came is not known,
  // and the paths are taken all the same, for the start may have ended believing them taken.
  const struct {
    const char* path;
    bool everyRead;  // interrupted, else a burst of reads
  } saidAtTheCut[] = {{"/said-at-the-cut.jpg", false}, {"/unread-at-the-cut.jpg", true}};
  // Long enough for a burst of reads on a busy machine, short enough for every read interrupted.
  server.SetBoundsForTest({.idleMs = testsupport::kLiftedBoundMs, .writeMs = testsupport::kLiftedBoundMs,
                           .answerMs = testsupport::kLiftedBoundMs, .wordMs = 1000});
  for (const auto& c : saidAtTheCut) {
    SCOPED_TRACE(c.path);
    outcomes.clear();
    InterruptedBurst interrupts;
    EveryTry every(EINTR);
    std::promise<void> cutting, said;
    InstanceChannel::AtAnswerStep = [&, hasSaid = said.get_future().share()](InstanceChannel::AnswerStep step) {
      if (step != InstanceChannel::AnswerStep::CuttingOff) return;
      cutting.set_value();
      hasSaid.wait();
    };
    localsocket::ExchangeErrorForTest = [&](localsocket::Exchange call) {
      if (call != localsocket::Exchange::Receive) return 0;
      return c.everyRead ? every.Next() : interrupts.Next();
    };
    bool spoke = false;
    std::thread start([&, cut = cutting.get_future()] {
      const auto saidOrNot = qScopeGuard([&said] { said.set_value(); });
      testsupport::StartByHand byHand(server.Name(), {c.path});
      EXPECT_EQ(byHand.Answer(), Answer::Taken());
      cut.wait();
      spoke = byHand.SayHeard();
    });
    ASSERT_TRUE(testsupport::WaitUntil([&] { return !outcomes.empty(); }, testsupport::kLiftedBoundMs));
    start.join();
    InstanceChannel::AtAnswerStep = nullptr;
    localsocket::ExchangeErrorForTest = nullptr;
    EXPECT_TRUE(spoke);
    EXPECT_EQ(outcomes, std::vector<QString>{"taken " + QString::fromUtf8(c.path)});
    EXPECT_EQ(interrupts.Over(), !c.everyRead) << "the burst did not come whole";
    EXPECT_TRUE(every.NotTriedBeyondTheWaits());
  }
}
