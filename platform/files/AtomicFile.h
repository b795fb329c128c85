#pragma once
// A file replaced in one step: the bytes go to a temporary file in the target's folder, which is
// synced and renamed over the target only when complete. Until then, and on any failure, the old
// file stays as it was, and the temporary file never outlives the writer, nor a program that a
// signal ends at once (TemporaryFiles.h). The folder is held open from the start: the temporary
// file is made, named and removed in it, so a folder moved or replaced meanwhile keeps nothing of
// the writing, and the file is put in place only while that folder still stands at its path.
// Failures carry the system's own reason ("No space left on device", "File too large"), or
// FolderMovedReason.
#include "platform/files/TemporaryFiles.h"

#include <QByteArray>
#include <QString>
#include <ctime>
#include <optional>
#include <sys/types.h>

struct AtomicFileOptions {
  // A symbolic link at the path: true writes the file it leads to, so the link stays a link
  // (only a link to a regular file: one to a named pipe or a device is replaced); false replaces
  // the link itself, and what it leads to is never written. A named pipe or device standing at
  // the path itself is replaced, never opened.
  bool followLinks = true;
  // Forces the data and the rename to the disk before Commit returns.
  bool sync = true;
};

class AtomicFile {
public:
  // Why the file was not put in place when its folder no longer stands at its path.
  static const char* FolderMovedReason() { return "its folder was moved or replaced while it was written"; }

  // Opens the temporary file beside path (absolute). Throws IOException naming path.
  explicit AtomicFile(const QString& path, AtomicFileOptions options = {});
  // Removes the temporary file unless it was committed.
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Appends bytes; false when they could not be written (the reason is kept for Commit). Never
  // throws, so it may be called from C code.
  bool Write(const char* data, qint64 size) noexcept;
  // The reason of the first failed write; empty while none failed.
  const QString& WriteError() const { return writeError_; }
  // Gives the file this modification and access time, set on the file written before it is put in
  // place: once it stands under its name nothing is done by the name, which by then may lead to
  // another file.
  void SetModificationTime(const timespec& time) { modified_ = time; }
  // Puts the file in place with the permissions of the file it replaces (a new file: 0644). Throws IOException naming path: a failed write's reason, or the step's own.
  void Commit();
  // Puts the file in place only while nothing stands under its name (a file, a folder, a link, a
  // dangling one too): false when something does, and the file stays written beside it, for Commit
  // to put it in place after all or the destructor to remove it. Throws as Commit does.
  bool CommitIfFree();

private:
  [[noreturn]] void Fail(int error) const;
  // Ends the writing: the permissions and times set, the data synced when asked, the file closed.
  // Once.
  void FinishWriting();
  // Throws FolderMovedReason unless the folder held open still stands at its path.
  void RequireFolderInPlace() const;
  // The file stands under its name: the temporary file is no more, and the rename is synced when asked.
  void Placed();

  QString path_;
  AtomicFileOptions options_;
  QByteArray folderPath_;  // of the file written (a followed link's), as bytes
  QByteArray name_;        // its name there
  int folder_ = -1;
  QByteArray temporary_;   // the temporary file's name in the folder
  temporaryfiles::Place* listed_ = nullptr;
  mode_t mode_ = 0644;
  std::optional<timespec> modified_;
  int fd_ = -1;
  bool committed_ = false;
  QString writeError_;
};
