#pragma once
// Local stream sockets named by a file in a folder held open. A socket's address holds a path of
// 107 bytes at most; a longer one is reached through the open folder's descriptor
// (/proc/self/fd/N/NAME), so the socket lies in its folder however deep that folder is.
#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace localsocket {

// A socket bound to `name` in the folder open as `folder` (whose path is `folderPath`) and
// listening; -1 with errno when it cannot be (EADDRINUSE: a socket file is there already).
int Listen(int folder, const QByteArray& folderPath, const QByteArray& name);

// A socket connected to the listener there; -1 with errno (ECONNREFUSED or ENOENT: no one
// listens; EAGAIN: its queue stayed full for timeoutMs).
int Connect(int folder, const QByteArray& folderPath, const QByteArray& name, int timeoutMs);

// Sends `bytes` on a connected socket while it reads what comes back, until the other end
// closes: the bytes it sent, which may come before it has read all (then, once it closes, the rest
// is not sent). Nothing when the other end reads none of the bytes for `stallMs` or sends more
// than `replyLimit`.
std::optional<QByteArray> SendAndReceive(int fd, QByteArrayView bytes, int stallMs, qsizetype replyLimit);

}  // namespace localsocket
