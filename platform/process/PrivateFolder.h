#pragma once
// Folders only their owner may enter, for things other users must not see or replace (the
// program's instance socket), and the user and process on the other end of a local socket.
#include <QString>
#include <optional>
#include <sys/types.h>

// Makes sure path is a folder of this user's that no one else may enter: creates it (mode 0700)
// when it is missing, takes away the rights of others from one of this user's own, and refuses
// anything else: a link, not a folder, another user's folder. Returns the reason for a refusal,
// nothing when the folder may be used.
std::optional<QString> MakePrivateFolder(const QString& path);

// Whether path is such a folder already, changing nothing.
bool IsPrivateFolder(const QString& path);

// Opens path when it is such a folder already, so that what was checked is what is used after;
// -1 when it is not (or cannot be opened). The caller closes the descriptor.
int OpenPrivateFolder(const QString& path);

// The user id of the process on the other end of a connected local socket; nothing when the
// system does not tell.
std::optional<uid_t> PeerUser(int socketDescriptor);
