#pragma once
// A reference to a file or folder by absolute path, or nil. Copyable value; the item need not exist.
// Every method called on a nil item throws NilObjectException.
#include "platform/text/Date.h"
#include <QString>
#include <cstdint>
#include <compare>
#include <memory>
#include <ctime>
#include <optional>

// A file as the file system knows it, whatever path leads to it: its device and inode.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  friend auto operator<=>(const FileIdentity&, const FileIdentity&) = default;
};

class FolderItem {
public:
  // Nil.
  FolderItem() = default;
  // An item for an absolute path (cleaned: no trailing "/", no "." or ".." parts). A relative or
  // empty path gives nil.
  explicit FolderItem(const QString& absolutePath);

  bool IsNil() const { return path_.isEmpty(); }
  explicit operator bool() const { return !IsNil(); }

  // The last path component ("/" for the root).
  QString Name() const;
  QString AbsolutePath() const;

  bool Exists() const;         // false for a dangling link
  bool Directory() const;      // a folder, or a link to one
  bool Alias() const;          // a symbolic link (whatever it points to)
  bool Visible() const;        // the name does not start with "."
  bool IsReadable() const;
  bool IsWriteable() const;
  int64_t Length() const;      // bytes of a file; 0 when missing or a folder
  // The file links lead to (symbolic and hard, and a folder seen through a bind mount, alike);
  // nullopt when it cannot be reached.
  std::optional<FileIdentity> Identity() const;

  // Birth time where the file system records it, else the modification time. A missing item gives
  // the current moment.
  Date CreationDate() const;
  Date ModificationDate() const;
  // The modification time as the file system keeps it (to the nanosecond, where Date keeps
  // milliseconds), for giving it to another file; nullopt when it cannot be read.
  std::optional<timespec> ModificationTime() const;
  // Sets the modification and access time; throws IOException on failure.
  void SetModificationDate(const Date& date) const;
  // Why a date cannot be given to a file: the system's clock cannot count it.
  static const char* DateOutOfRangeReason() { return "date outside the supported range"; }
  // Linux cannot set a birth time: does nothing.
  void SetCreationDate(const Date& date) const;

  // Items of a folder, sorted by name ignoring case, then exactly, so indexes are stable. The
  // listing is read on the first call and kept (shared by copies of this item); Refresh drops it.
  // 0 items for a file, a missing or unreadable folder.
  int Count() const;
  // Why this folder's items cannot be listed and reached: the system's error number (EACCES for
  // a folder that may not be read, or may be read but not entered; ENOTDIR for a file), 0 when
  // they can.
  int FolderError() const;
  // Item index1 (1-based) with links resolved: a symbolic link gives the item it finally leads
  // to (its real path); a broken link, or an index outside 1..Count, gives nil.
  FolderItem Item(int index1) const;
  // Item index1 as listed, links not resolved (a link is the link itself); nil outside 1..Count.
  FolderItem TrueItem(int index1) const;
  void Refresh() const;

  // The item of that name inside this folder, existing or not. Nil for a name that is not one
  // path component: empty, ".", "..", or holding "/" or NUL.
  FolderItem Child(const QString& name) const;
  // The folder holding this item; nil for the root.
  FolderItem Parent() const;

  // Removes a file, a link, or an EMPTY folder; never recursive. Throws IOException.
  void Delete() const;
  // Creates this folder (its parent must exist). Throws IOException unless it then exists as a folder.
  void CreateAsFolder() const;
  // Renames in place within the same folder; this item then refers to the new name. Throws
  // IOException for a name that is not one path component, or when the rename fails (an existing
  // item of that name is not replaced).
  void SetName(const QString& name);

  // Mac file type and creator: Linux has none. The setters do nothing, the getters give "".
  void SetMacType(const QString&) const;
  void SetMacCreator(const QString&) const;
  QString MacType() const;
  QString MacCreator() const;

  friend bool operator==(const FolderItem& a, const FolderItem& b) { return a.path_ == b.path_; }
  friend bool operator!=(const FolderItem& a, const FolderItem& b) { return !(a == b); }

private:
  void RequireNotNil() const;
  const QStringList& Listing() const;

  QString path_;
  mutable std::shared_ptr<QStringList> listing_;
};

// The item for an absolute path, existing or not; nil for a relative or empty path.
FolderItem GetFolderItem(const QString& absolutePath);

namespace SpecialFolder {
// $XDG_CONFIG_HOME, else ~/.config; created when missing.
FolderItem Preferences();
}  // namespace SpecialFolder
