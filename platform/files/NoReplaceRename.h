#pragma once
// Giving a file a new name without ever replacing what stands under that name.
#include <QByteArray>

// Renames `from` to `to` (paths as bytes) unless something stands at `to`: a file, a folder or a
// link, a dangling one too. 0 when renamed, else the system's error number: EEXIST when the name
// is taken. One step where the file system allows it (renameat2 with RENAME_NOREPLACE; on one
// that refuses that flag, a hard link under the new name and the old name removed); only where it
// allows neither (a folder, a file system without hard links) is the name looked at first.
int RenameWithoutReplacing(const QByteArray& from, const QByteArray& to);
