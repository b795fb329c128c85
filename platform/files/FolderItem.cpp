/*
 * Turns a cleaned absolute path into queries and changes of the file system, made by system calls
 * on the path's native bytes. Only a folder's listing is kept: Count, TrueItem and Item share it
 * until Refresh, CreateAsFolder or SetName drops it, so indexes hold still between calls but may
 * name items gone since. Failed changes throw IOException with a reason, while queries on an item
 * that is not nil tell of failure in their result.
 */
#include "platform/files/FolderItem.h"

#include "platform/Exceptions.h"
#include "platform/files/NativePath.h"
#include "platform/files/NoReplaceRename.h"

#include <QDir>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray Native(const QString& path) { return nativepath::ToNative(path); }

std::string Reason(int error) { return std::strerror(error); }

// The error comes as an argument because building the path's text could change errno.
[[noreturn]] void ThrowIO(const QString& path, int error) {
  throw IOException(nativepath::Shown(path).toStdString(), Reason(error));
}

// Keeps Child and SetName inside their folder: "/" or ".." would lead elsewhere, and a NUL would
// end the path early in the system calls.
bool IsComponent(const QString& name) {
  return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(QChar(0));
}

bool StatFollow(const QString& path, struct stat& st) { return ::stat(Native(path).constData(), &st) == 0; }
bool StatLink(const QString& path, struct stat& st) { return ::lstat(Native(path).constData(), &st) == 0; }

// Birth time when the file system keeps one (requested flag set), else modification time.
// The times of the item a link leads to, else of a dangling link itself.
std::optional<struct statx> FileTimes(const QString& path, unsigned mask) {
  const QByteArray native = Native(path);
  struct statx stx {};
  if (::statx(AT_FDCWD, native.constData(), AT_STATX_SYNC_AS_STAT, mask, &stx) != 0 &&
      ::statx(AT_FDCWD, native.constData(), AT_STATX_SYNC_AS_STAT | AT_SYMLINK_NOFOLLOW, mask, &stx) != 0)
    return std::nullopt;
  return stx;
}

Date FileDate(const QString& path, bool birth) {
  // The modification time is asked for along with the birth time, so the fallback needs no second
  // call.
  const std::optional<struct statx> stx = FileTimes(path, birth ? (STATX_BTIME | STATX_MTIME) : STATX_MTIME);
  if (!stx) return Date();
  // The mask returned tells which fields were filled in; a birth time of 0 seconds counts as none
  // too.
  if (birth && (stx->stx_mask & STATX_BTIME) && stx->stx_btime.tv_sec != 0)
    return Date::FromUnixTime(stx->stx_btime.tv_sec, stx->stx_btime.tv_nsec);
  return Date::FromUnixTime(stx->stx_mtime.tv_sec, stx->stx_mtime.tv_nsec);
}

bool NameBefore(const QString& a, const QString& b) {
  const int c = QString::compare(a, b, Qt::CaseInsensitive);
  // Names that differ only in case fall back to exact order, "A" before "a", so their places do
  // not depend on the order readdir gives.
  return c != 0 ? c < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
}

}  // namespace

FolderItem::FolderItem(const QString& absolutePath) {
  // Leaving path_ empty is what makes the item nil.
  if (!absolutePath.startsWith(u'/') || absolutePath.contains(QChar(0))) return;
  // Any ".." that cleanPath leaves at the root goes three characters at a time: "/../../a" becomes
  // "/../a", then "/a".
  QString clean = QDir::cleanPath(absolutePath);
  // ".." at the root is the root itself.
  while (clean == u"/.." || clean.startsWith(u"/../")) clean = clean.size() == 3 ? QStringLiteral("/") : clean.mid(3);
  path_ = clean;
}

void FolderItem::RequireNotNil() const {
  if (IsNil()) throw NilObjectException("FolderItem is nil");
}

QString FolderItem::Name() const {
  RequireNotNil();
  // The text after the root's only slash would be empty.
  if (path_ == u"/") return path_;
  return path_.mid(path_.lastIndexOf(u'/') + 1);
}

QString FolderItem::AbsolutePath() const {
  RequireNotNil();
  return path_;
}

bool FolderItem::Exists() const {
  RequireNotNil();
  struct stat st;
  return StatFollow(path_, st);
}

bool FolderItem::Directory() const {
  RequireNotNil();
  struct stat st;
  return StatFollow(path_, st) && S_ISDIR(st.st_mode);
}

bool FolderItem::Alias() const {
  RequireNotNil();
  struct stat st;
  return StatLink(path_, st) && S_ISLNK(st.st_mode);
}

bool FolderItem::Visible() const { return !Name().startsWith(u'.'); }

bool FolderItem::IsReadable() const {
  RequireNotNil();
  // access follows links and answers for the real user, where FolderError asks for the effective
  // one.
  return ::access(Native(path_).constData(), R_OK) == 0;
}

bool FolderItem::IsWriteable() const {
  RequireNotNil();
  return ::access(Native(path_).constData(), W_OK) == 0;
}

int64_t FolderItem::Length() const {
  RequireNotNil();
  struct stat st;
  if (!StatFollow(path_, st) || S_ISDIR(st.st_mode)) return 0;
  return static_cast<int64_t>(st.st_size);
}

Date FolderItem::CreationDate() const {
  RequireNotNil();
  return FileDate(path_, true);
}

Date FolderItem::ModificationDate() const {
  RequireNotNil();
  return FileDate(path_, false);
}

std::optional<timespec> FolderItem::ModificationTime() const {
  RequireNotNil();
  const std::optional<struct statx> stx = FileTimes(path_, STATX_MTIME);
  if (!stx) return std::nullopt;
  return timespec{stx->stx_mtime.tv_sec, long(stx->stx_mtime.tv_nsec)};
}

void FolderItem::SetModificationDate(const Date& date) const {
  RequireNotNil();
  const std::optional<timespec> when = date.ToUnixTime();
  if (!when) throw IOException(nativepath::Shown(path_).toStdString(), DateOutOfRangeReason());
  const timespec times[2] = {*when, *when};
  // With flags 0 a link is followed, so the time goes to the same file that ModificationDate
  // reads.
  if (::utimensat(AT_FDCWD, Native(path_).constData(), times, 0) != 0) ThrowIO(path_, errno);
}

void FolderItem::SetCreationDate(const Date&) const { RequireNotNil(); }

std::optional<FileIdentity> FolderItem::Identity() const {
  RequireNotNil();
  struct stat st;
  if (!StatFollow(path_, st)) return std::nullopt;
  return FileIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

// An unreadable folder gives an empty list that is kept as well, so it still counts 0 after
// becoming readable, until the list is dropped. Copies share a list only if they were made once it
// had been read.
const QStringList& FolderItem::Listing() const {
  if (!listing_) {
    auto names = std::make_shared<QStringList>();
    if (DIR* dir = ::opendir(Native(path_).constData())) {
      while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        names->append(nativepath::FromNative(entry->d_name));
      }
      ::closedir(dir);
    }
    std::sort(names->begin(), names->end(), NameBefore);
    listing_ = std::move(names);
  }
  return *listing_;
}

int FolderItem::Count() const {
  RequireNotNil();
  return static_cast<int>(Listing().size());
}

int FolderItem::FolderError() const {
  // Opens the folder afresh instead of using the kept listing, so the answer is about the folder
  // as it is now.
  RequireNotNil();
  const QByteArray native = Native(path_);
  DIR* dir = ::opendir(native.constData());
  if (!dir) return errno;
  ::closedir(dir);
  // The listing's names are reached through the folder: that needs the right to enter it.
  return ::faccessat(AT_FDCWD, native.constData(), X_OK, AT_EACCESS) == 0 ? 0 : errno;
}

FolderItem FolderItem::TrueItem(int index1) const {
  RequireNotNil();
  const QStringList& names = Listing();
  // With three names, 1 gives the first and 3 the last; 0 and 4 give nil.
  if (index1 < 1 || index1 > names.size()) return FolderItem();
  return Child(names[index1 - 1]);
}

FolderItem FolderItem::Item(int index1) const {
  const FolderItem entry = TrueItem(index1);
  if (entry.IsNil() || !entry.Alias()) return entry;
  char resolved[PATH_MAX];
  // realpath follows the whole chain of links, so the item may lie outside this folder. It fails
  // for a dangling or circular link.
  if (::realpath(Native(entry.path_).constData(), resolved) == nullptr) return FolderItem();
  return FolderItem(nativepath::FromNative(resolved));
}

void FolderItem::Refresh() const {
  RequireNotNil();
  // Lets go of this item's list only; copies that share it keep the old one.
  listing_.reset();
}

FolderItem FolderItem::Child(const QString& name) const {
  RequireNotNil();
  if (!IsComponent(name)) return FolderItem();
  // The root's path is itself the separator: "/" and "etc" give "/etc".
  return FolderItem(path_ == u"/" ? u'/' + name : path_ + u'/' + name);
}

FolderItem FolderItem::Parent() const {
  RequireNotNil();
  if (path_ == u"/") return FolderItem();
  const int slash = path_.lastIndexOf(u'/');
  // For "/etc" the slash is at 0 and the text left of it is empty, which would give nil instead of
  // the root.
  return FolderItem(slash == 0 ? QStringLiteral("/") : path_.left(slash));
}

void FolderItem::Delete() const {
  RequireNotNil();
  struct stat st;
  // Looks at the link itself, so a link to a folder is unlinked and the folder stays.
  if (!StatLink(path_, st)) ThrowIO(path_, errno);
  const QByteArray native = Native(path_);
  const int result = S_ISDIR(st.st_mode) ? ::rmdir(native.constData()) : ::unlink(native.constData());
  if (result != 0) ThrowIO(path_, errno);
}

void FolderItem::CreateAsFolder() const {
  RequireNotNil();
  if (::mkdir(Native(path_).constData(), 0777) != 0) {
    // Saved first, because the stat in Directory may change errno. A folder already there, or a
    // link to one, counts as success.
    const int error = errno;
    if (!(error == EEXIST && Directory())) ThrowIO(path_, error);
  }
  listing_.reset();
}

void FolderItem::SetName(const QString& name) {
  RequireNotNil();
  if (!IsComponent(name)) throw IOException(nativepath::Shown(path_).toStdString(), "invalid name: " + name.toStdString());
  const FolderItem parent = Parent();
  if (parent.IsNil()) throw IOException(nativepath::Shown(path_).toStdString(), "the root folder cannot be renamed");
  const FolderItem target = parent.Child(name);
  // Keeping the same name must end here: the item itself would stand in the way of a rename that
  // replaces nothing.
  if (target.path_ == path_) return;
  const QByteArray from = Native(path_), to = Native(target.path_);
  if (const int error = RenameWithoutReplacing(from, to); error != 0)
    throw IOException(nativepath::Shown(path_).toStdString(), "cannot rename to " + name.toStdString() + ": " + Reason(error));
  // Changed only after the rename succeeded, so a throw leaves the item at its old name. Copies
  // made earlier keep the old path.
  path_ = target.path_;
  listing_.reset();
}

void FolderItem::SetMacType(const QString&) const { RequireNotNil(); }
void FolderItem::SetMacCreator(const QString&) const { RequireNotNil(); }
QString FolderItem::MacType() const {
  RequireNotNil();
  return QString();
}
QString FolderItem::MacCreator() const {
  RequireNotNil();
  return QString();
}

FolderItem GetFolderItem(const QString& absolutePath) { return FolderItem(absolutePath); }

namespace SpecialFolder {

FolderItem Preferences() {
  // The variables as bytes: a home folder whose name is not UTF-8 is still the user's.
  QString path = nativepath::FromNative(qgetenv("XDG_CONFIG_HOME"));
  // An unset or relative variable is passed over, first this one, then HOME, before Qt is asked
  // for the home folder.
  if (!path.startsWith(u'/')) {
    QString home = nativepath::FromNative(qgetenv("HOME"));
    if (!home.startsWith(u'/')) home = QDir::homePath();
    path = home + QStringLiteral("/.config");
  }
  const FolderItem folder(path);
  if (folder.IsNil()) return folder;
  // Each missing folder on the way, from the top.
  const QString clean = folder.AbsolutePath();
  // For "/home/u/.config" the slashes at 5 and 7 give "/home" and "/home/u"; then none is left
  // (-1) and the whole path is made. On a folder that exists mkdir fails and changes nothing.
  for (qsizetype slash = clean.indexOf(u'/', 1);; slash = clean.indexOf(u'/', slash + 1)) {
    ::mkdir(Native(slash < 0 ? clean : clean.left(slash)).constData(), 0777);
    if (slash < 0) break;
  }
  return folder;
}

}  // namespace SpecialFolder
