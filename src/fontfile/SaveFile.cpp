#include "SaveFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>
#include <stdexcept>

#include "FileIo.h"
#include "Translate.h"

namespace {

namespace fs = std::filesystem;

[[noreturn]] void RaiseSaveError(const std::string& fileName, int error, bool midWrite = false) {
  const std::string reason =
      error == ETookTooLong
          ? FormatText(Translate("SaveFile", "файл не принимает данные дольше %1 с"),
                       {std::to_string(TransferTimeLimit.count())})
          : std::string(std::strerror(error));
  std::string message = FormatText(
      Translate("SaveFile", "Не удалось сохранить файл шрифта «%1»: %2"), {fileName, reason});
  if (midWrite) message += Translate("SaveFile", " (файл может быть записан не полностью)");
  throw std::runtime_error(message);
}

// The name under which the kernel reaches an open descriptor's file.
std::string FdPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// What a freshly created file gets: 0666 less the umask.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Where a name leads, its links followed one by one as the kernel follows
// them, and whether any of it lies in a sticky folder that anyone may write.
// There a link is followed only when it is the user's or the folder owner's,
// as the kernel does with fs.protected_symlinks on; a system may have that
// off, the save keeps to it. Raises the save error for any other link.
struct TFollowedName {
  fs::path Path;
  bool InSharedFolder = false;
};

TFollowedName FollowLinks(const std::string& fileName) {
  TFollowedName followed;
  std::error_code error;
  fs::path base = fs::path(fileName).is_absolute() ? fs::path("/") : fs::current_path(error);
  if (error) RaiseSaveError(fileName, error.value());
  std::deque<fs::path> rest;
  for (const fs::path& part : fs::path(fileName).relative_path()) rest.push_back(part);
  constexpr int MaxLinks = 40;  // the kernel's own limit
  int links = 0;
  while (!rest.empty()) {
    const fs::path part = rest.front();
    rest.pop_front();
    if (part.empty() || part == ".") continue;
    // base holds no link: its parent is what the kernel reaches by "..".
    if (part == "..") {
      base = base.parent_path();
      continue;
    }
    struct stat folder {};
    if (::stat(base.c_str(), &folder) != 0) RaiseSaveError(fileName, errno);
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    followed.InSharedFolder = followed.InSharedFolder || shared;
    const fs::path next = base / part;
    struct stat link {};
    if (::lstat(next.c_str(), &link) != 0) {
      if (errno != ENOENT) RaiseSaveError(fileName, errno);
      // Not there (yet): nothing further on is a link.
      base = next;
      for (const fs::path& left : rest) base /= left;
      break;
    }
    if (!S_ISLNK(link.st_mode)) {
      base = next;
      continue;
    }
    if (shared && link.st_uid != ::geteuid() && link.st_uid != folder.st_uid) {
      RaiseSaveError(fileName, EACCES);
    }
    if (++links > MaxLinks) RaiseSaveError(fileName, ELOOP);
    const fs::path target = fs::read_symlink(next, error);
    if (error) RaiseSaveError(fileName, error.value());
    if (target.is_absolute()) base = "/";
    const fs::path parts = target.relative_path();
    rest.insert(rest.begin(), parts.begin(), parts.end());
  }
  followed.Path = base;
  return followed;
}

// Where the kernel resolved a name to; without /proc only a name that is no
// link can be saved.
fs::path ResolvedPath(int fd, const std::string& fileName) {
  std::error_code error;
  fs::path path = fs::read_symlink(FdPath(fd), error);
  if (!error) return path;
  if (fs::is_symlink(fileName, error)) RaiseSaveError(fileName, ENOENT);
  return fileName;
}

fs::path FolderOf(const fs::path& path) {
  return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// Refusals of the folder, not of the file: a temporary file cannot be made
// there or renamed over the file (EBUSY and EXDEV: the file is a mount point).
bool FolderRefuses(int error) {
  return error == EACCES || error == EPERM || error == EROFS || error == EBUSY || error == EXDEV;
}

// Gives the new file the old one's extended attributes, its ACL among them:
// without the ACL the old mode's group bits, which are the ACL's mask, would
// become the group's own rights. False when one cannot be copied.
bool CopyAttributes(const fs::path& from, int to) {
  std::string names(1024, '\0');
  ssize_t size = 0;
  while ((size = ::llistxattr(from.c_str(), names.data(), names.size())) < 0 && errno == ERANGE) {
    names.resize(names.size() * 4);
  }
  if (size < 0) return errno == ENOTSUP;  // no attributes on this file system
  names.resize(static_cast<std::size_t>(size));

  std::string value(1024, '\0');
  std::string present(1024, '\0');
  for (std::size_t at = 0; at < names.size(); at = names.find('\0', at) + 1) {
    const char* name = names.c_str() + at;
    ssize_t length = 0;
    while ((length = ::lgetxattr(from.c_str(), name, value.data(), value.size())) < 0 &&
           errno == ERANGE) {
      value.resize(value.size() * 4);
    }
    if (length < 0) {
      if (errno == ENODATA) continue;  // removed meanwhile
      return false;
    }
    // A security label the system gave the new file already needs no right to set.
    const ssize_t has = ::fgetxattr(to, name, present.data(), present.size());
    if (has == length && present.compare(0, static_cast<std::size_t>(has), value, 0,
                                         static_cast<std::size_t>(length)) == 0) {
      continue;
    }
    if (::fsetxattr(to, name, value.data(), static_cast<std::size_t>(length), 0) != 0) {
      return false;
    }
  }
  return true;
}

// A writer whose reader has gone must get EPIPE, not a SIGPIPE that ends the
// program with the user's drawings.
class TPipeSignalBlock {
 public:
  TPipeSignalBlock() {
    ::sigemptyset(&Pipe);
    ::sigaddset(&Pipe, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &Pipe, &Saved);
    sigset_t pending;
    ::sigpending(&pending);
    WasPending = ::sigismember(&pending, SIGPIPE) == 1;
  }
  ~TPipeSignalBlock() {
    sigset_t pending;
    ::sigpending(&pending);
    if (!WasPending && ::sigismember(&pending, SIGPIPE) == 1) {
      const timespec noWait{};
      ::sigtimedwait(&Pipe, nullptr, &noWait);
    }
    ::pthread_sigmask(SIG_SETMASK, &Saved, nullptr);
  }
  TPipeSignalBlock(const TPipeSignalBlock&) = delete;
  TPipeSignalBlock& operator=(const TPipeSignalBlock&) = delete;

 private:
  sigset_t Pipe{};
  sigset_t Saved{};
  bool WasPending = false;
};

// Writes a new file beside the target and renames it over the target, so
// that a failure leaves the old file whole. The new file keeps the old
// file's group, mode and extended attributes. Returns false, having changed
// nothing, when the folder refuses, or an attribute cannot be copied, and an
// old file could still be written in place.
bool ReplaceAtomically(const std::string& fileName, const fs::path& target, const struct stat* old,
                       const std::string& bytes, const TFollowedName& followed) {
  const fs::path dir = FolderOf(target);
  const TFd dirFd(::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (dirFd.Get() < 0) RaiseSaveError(fileName, errno);
  // Another user may have put a link where a folder was missing when the links were looked at.
  if (followed.InSharedFolder &&
      ResolvedPath(dirFd.Get(), dir.string()) != FolderOf(followed.Path)) {
    RaiseSaveError(fileName, EACCES);
  }
  const auto keepOldAttributes = [&](int fd) {
    // fchown() clears set-id bits, so the mode comes after it.
    // EPERM: the user is not in the old file's group, which a new file would drop.
    if (old != nullptr && ::fchown(fd, static_cast<uid_t>(-1), old->st_gid) != 0) {
      if (errno == EPERM) return false;
      RaiseSaveError(fileName, errno);
    }
    if (old != nullptr && !CopyAttributes(target, fd)) return false;
    if (::fchmod(fd, old != nullptr ? old->st_mode & 07777 : NewFileMode()) != 0) {
      RaiseSaveError(fileName, errno);
    }
    return true;
  };
  switch (ReplaceFile(dirFd.Get(), target.filename(), bytes, ".dotfont-", keepOldAttributes)) {
    case TReplaceStep::Done:
      return true;
    case TReplaceStep::Prepare:
      return false;
    case TReplaceStep::Create:
    case TReplaceStep::Rename:
      if (old != nullptr && FolderRefuses(errno)) return false;
      break;
    case TReplaceStep::Write:
    case TReplaceStep::Sync:
      break;
  }
  RaiseSaveError(fileName, errno);
}

// Opens the existing file, truncates it and writes it. O_NONBLOCK keeps the
// open from waiting for a FIFO's reader (no reader is ENXIO) or a line's
// carrier, and the writes from waiting for ever on a device that stopped.
void WriteInPlace(const std::string& fileName, const fs::path& target, const std::string& bytes) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) RaiseSaveError(fileName, errno);

  int error = 0;
  {
    TPipeSignalBlock noSigPipe;
    // Pipes and most devices cannot be synced (EINVAL); what they took is all there is.
    if (!WriteAll(fd, bytes) || (::fsync(fd) != 0 && errno != EINVAL)) error = errno;
  }
  // A serial line would hold the close until the stalled output drained.
  if (error == ETookTooLong && ::isatty(fd)) ::tcflush(fd, TCOFLUSH);
  if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
  if (error != 0) RaiseSaveError(fileName, error, true);
}

}  // namespace

void SaveFileBytes(const std::string& fileName, const std::string& bytes) {
  const TFollowedName followed = FollowLinks(fileName);
  // The kernel follows the links, so that its protections apply as well.
  TFd file(::open(fileName.c_str(), O_PATH | O_CLOEXEC));
  bool created = false;
  if (file.Get() < 0 && errno == ENOENT) {
    struct stat link {};
    if (::lstat(fileName.c_str(), &link) != 0) {
      if (errno != ENOENT) RaiseSaveError(fileName, errno);
      ReplaceAtomically(fileName, fileName, nullptr, bytes, followed);
      return;
    }
    // A link to a file not there yet: the kernel makes the file where it points.
    file.Reset(
        ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
    created = file.Get() >= 0;
  }
  if (file.Get() < 0) RaiseSaveError(fileName, errno);
  struct stat old {};
  if (::fstat(file.Get(), &old) != 0) RaiseSaveError(fileName, errno);
  const fs::path target = ResolvedPath(file.Get(), fileName);

  try {
    // A link put in a shared folder after the links were looked at.
    if (followed.InSharedFolder && target != followed.Path) RaiseSaveError(fileName, EACCES);
    if (S_ISDIR(old.st_mode)) RaiseSaveError(fileName, EISDIR);
    // Asked of the file itself: a folder that would let the file be replaced
    // gives no right to overwrite a file the user may not write.
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
      RaiseSaveError(fileName, errno);
    }
    // Replacing would make a new file where the name stood for a device or
    // FIFO, split a hard link, or take another user's file over.
    const bool keepFile = !S_ISREG(old.st_mode) || old.st_nlink > 1 || old.st_uid != ::geteuid();
    if (keepFile || !ReplaceAtomically(fileName, target, &old, bytes, followed)) {
      WriteInPlace(fileName, target, bytes);
    }
  } catch (const std::exception&) {
    // The empty file made through the link goes again.
    if (created) ::unlink(target.c_str());
    throw;
  }
}

void CheckCanSave(const std::string& fileName) {
  FollowLinks(fileName);
  // The name as the save opens it: the kernel follows the links.
  TFd file(::open(fileName.c_str(), O_PATH | O_CLOEXEC));
  if (file.Get() >= 0) {
    struct stat old {};
    if (::fstat(file.Get(), &old) != 0) RaiseSaveError(fileName, errno);
    if (S_ISDIR(old.st_mode)) RaiseSaveError(fileName, EISDIR);
    const fs::path target = ResolvedPath(file.Get(), fileName);
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
      RaiseSaveError(fileName, errno);
    }
    return;
  }
  if (errno != ENOENT) RaiseSaveError(fileName, errno);
  // A new file needs a folder to search and to write in; for a link to a file
  // not there yet, the folder it points into (only looked at, never written).
  fs::path target = fileName;
  std::error_code error;
  if (fs::is_symlink(target, error)) {
    const fs::path to = fs::read_symlink(target, error);
    if (!error) target = to.is_absolute() ? to : FolderOf(target) / to;
  }
  const fs::path folder = FolderOf(target);
  struct stat dir {};
  if (::stat(folder.c_str(), &dir) != 0) RaiseSaveError(fileName, errno);
  if (!S_ISDIR(dir.st_mode)) RaiseSaveError(fileName, ENOTDIR);
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    RaiseSaveError(fileName, errno);
  }
}
