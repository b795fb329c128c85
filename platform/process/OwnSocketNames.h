#pragma once
// The names under which starts' sockets listen until they take the socket file's name: hidden,
// beside it, and each of one process and one call alone (".NAME.PID.RANDOM"). A start removes its
// own on every road it lives through, and so does a signal that ends it (TemporaryFiles.h); one
// killed outright leaves it, and a window that takes the name removes such names.
#include <QByteArray>

namespace socketfile {

// A new name beside `name`, of this process and this call alone.
QByteArray OwnName(const QByteArray& name);

// Removes the own names beside `name` in the folder open as `folder` (whose path is `folderPath`)
// whose processes no longer run and at which no one listens. One whose process runs stays, also
// when that process is another by now, its number used again: it is removed once that one has
// ended too.
void RemoveLeftOwnNames(int folder, const QByteArray& folderPath, const QByteArray& name);

}  // namespace socketfile
