#pragma once
// Giving a file a new name without ever replacing what stands under that name.
#include <QByteArray>
#include <fcntl.h>

// Renames `from` in the folder `fromFolder` (an open descriptor, or AT_FDCWD for a path) to `to`
// in `toFolder` unless something stands at `to`: a file, a folder or a link, a dangling one too.
// 0 when renamed, else the system's error number: EEXIST when the name is taken. One step where
// the file system allows it (renameat2 with RENAME_NOREPLACE); on one that refuses that flag,
// RenameByLinking; only where it allows neither (a folder, a file system without hard links) is
// the name looked at first.
int RenameWithoutReplacing(int fromFolder, const QByteArray& from, int toFolder, const QByteArray& to);
inline int RenameWithoutReplacing(const QByteArray& from, const QByteArray& to) {
  return RenameWithoutReplacing(AT_FDCWD, from, AT_FDCWD, to);
}

// The same by a hard link under the new name (which never replaces anything either), then the old
// name removed. 0 when both steps were taken; else the error of the step that failed, and the file
// keeps its old name alone: a link made is taken back when the old name cannot be removed (where
// that cannot be done either, the file stays under both names).
int RenameByLinking(int fromFolder, const QByteArray& from, int toFolder, const QByteArray& to);

// For tests: stands for a file system that refuses calls of the rename. Asked before each call of
// renameat2 (RENAME_NOREPLACE), linkat and the plain renameat of the last road, it gives the error
// that call is to fail with (0: the call is made). Null: none.
enum class RenameCall { NoReplace, Link, Plain };
void SetRenameCallHookForTest(int (*hook)(RenameCall)) noexcept;
