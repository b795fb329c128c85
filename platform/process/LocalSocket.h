#pragma once
// Local stream sockets named by a file in a folder held open. A socket's address holds a path of
// 107 bytes at most; a longer one is reached through the open folder's descriptor
// (/proc/self/fd/N/NAME), so the socket lies in its folder however deep that folder is.
#include <QByteArray>
#include <QByteArrayView>
#include <functional>

namespace localsocket {

// A socket bound to `name` in the folder open as `folder` (whose path is `folderPath`) and
// listening, non-blocking (connections are accepted until none waits); -1 with errno when it
// cannot be (EADDRINUSE: a socket file is there already).
int Listen(int folder, const QByteArray& folderPath, const QByteArray& name);

// A socket connected to the listener there, within timeoutMs; -1 with errno (ECONNREFUSED or
// ENOENT: no one listens; EAGAIN: its queue stayed full for timeoutMs; any other: whether one
// listens is not known, as when this process may not reach the file (EACCES), has no descriptor
// left (EMFILE), or was interrupted by signals at every try within timeoutMs (EINTR)). An
// interrupted try is tried again at once, within the wait.
int Connect(int folder, const QByteArray& folderPath, const QByteArray& name, int timeoutMs);

// Whether a Connect that failed with `error` says that no one listens there.
bool NoOneListens(int error);

// For tests: stands for a system that refuses a connection or interrupts it. Asked before each try
// at connecting, it gives the error that one is to fail with (EINTR: a signal interrupted it; 0:
// it is tried). Nothing by default.
inline std::function<int()> ConnectErrorForTest;

// For tests: stands for a system whose calls on a connection fail. Asked before each poll, recv
// and send of SendAndReceive, SendWord and ReceiveWord, it gives the error that call is to fail
// with (EINTR: a signal interrupted it; EAGAIN: there was nothing to move after all; ENOMEM: the
// system had no memory for it; 0: it is called). Nothing by default.
enum class Exchange { Poll, Receive, Send };
inline std::function<int(Exchange)> ExchangeErrorForTest;

// What came back on a connection: the other end closed, having sent `bytes` (which may come
// before it has read all that was sent: then, once it closes, the rest is not sent), or the
// connection failed, a wait on it or a read of it (no memory for it), after `bytes`; or it sent
// `bytes`, a whole reply, and the connection is still open; or the other end read none of the
// bytes for the time allowed, or had not closed (or sent a whole reply) in time once all was sent,
// or sent more than the limit.
struct Reply {
  enum class End { Closed, Whole, SendStalled, Late, TooLong };
  End end = End::Closed;
  QByteArray bytes;
};

// Sends `bytes` on a connected socket while it reads what comes back, until the other end
// closes or, once all is sent, what came back is whole (as `whole` tells, when given), within
// `stallMs` without a byte sent or read while sending and `replyMs` after the last byte is sent,
// whatever its calls give (signals that interrupt them, a socket ready with nothing to move), and
// up to `replyLimit` bytes.
Reply SendAndReceive(int fd, QByteArrayView bytes, int stallMs, int replyMs, qsizetype replyLimit,
                     const std::function<bool(QByteArrayView)>& whole = {});

// Sends one byte on a connected socket with nothing else waiting to go, trying again at once a
// try that a signal interrupts, for timeoutMs at most; whether it went (else errno says why).
bool SendWord(int fd, char word, int timeoutMs);

// What a look for a byte that the other end sent found: the byte; none (the other end sent none
// or has closed); or whether one is there is not known (every try within the wait interrupted, no
// memory), errno saying why.
enum class Waiting { Word, Nothing, NotKnown };

// Reads the one byte waiting on a connected socket into `word`, without waiting for one to come,
// trying again at once a try that a signal interrupts, for timeoutMs at most.
Waiting ReceiveWord(int fd, char& word, int timeoutMs);

}  // namespace localsocket
