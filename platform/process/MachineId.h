#pragma once
// The id of the machine a program runs on, as the system keeps it: the same for every process on
// it, while it runs and after, whatever its host name (which may change while a program runs, and
// differs in a UTS namespace of its own, as under `unshare -u`).
#include <QByteArray>
#include <QList>

namespace machineid {

// The files the id is read from, the first that holds one counting: where the system keeps it,
// then D-Bus's copy, which a system without D-Bus lacks. Tests point them elsewhere.
inline QList<QByteArray> Files = {"/etc/machine-id", "/var/lib/dbus/machine-id"};

// The id, its 32 hexadecimal digits as the file holds them; empty where no file holds one (one
// empty, as a container's may be, or "uninitialized", as early in a boot).
QByteArray Read();

}  // namespace machineid
