#include "SaveFile.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>

#include "Translate.h"

namespace {

namespace fs = std::filesystem;

using TClock = std::chrono::steady_clock;

// How long a device or pipe may take the file before the save gives up.
constexpr std::chrono::seconds WriteTimeLimit{5};
// What write() reports for a stalled device; the message says it in words.
constexpr int ETookTooLong = ETIMEDOUT;

[[noreturn]] void RaiseSaveError(const std::string& fileName, int error, bool midWrite = false) {
  const std::string reason =
      error == ETookTooLong
          ? FormatText(Translate("SaveFile", "файл не принимает данные дольше %1 с"),
                       {std::to_string(WriteTimeLimit.count())})
          : std::string(std::strerror(error));
  std::string message = FormatText(
      Translate("SaveFile", "Не удалось сохранить файл шрифта \"%1\": %2"), {fileName, reason});
  if (midWrite) message += Translate("SaveFile", " (файл может быть записан не полностью)");
  throw EFontFileError(message);
}

// A descriptor closed with its owner.
class TFd {
 public:
  explicit TFd(int fd = -1) : Fd(fd) {}
  ~TFd() {
    if (Fd >= 0) ::close(Fd);
  }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  int Get() const { return Fd; }
  void Reset(int fd) {
    const int error = errno;
    if (Fd >= 0) ::close(Fd);
    Fd = fd;
    errno = error;
  }

 private:
  int Fd;
};

// The name under which the kernel reaches an open descriptor's file.
std::string FdPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// What a freshly created file gets: 0666 less the umask.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// On a non-blocking descriptor, a device or pipe that stops taking data
// ends the write with errno ETookTooLong once the time limit has passed.
bool WriteAll(int fd, const std::string& bytes) {
  const TClock::time_point deadline = TClock::now() + WriteTimeLimit;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n >= 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN) return false;
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - TClock::now()).count();
    pollfd ready{fd, POLLOUT, 0};
    if (left <= 0 || ::poll(&ready, 1, static_cast<int>(left)) == 0) {
      errno = ETookTooLong;
      return false;
    }
  }
  return true;
}

// Where the kernel resolved a name to. Links are never followed by hand:
// without /proc only a name that is no link can be saved.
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

// The new file beside the target. It has no name while it is written where
// the file system allows (O_TMPFILE), so that a crash leaves nothing behind;
// elsewhere it is a hidden temporary file. Removed unless it was renamed.
class TNewFile {
 public:
  explicit TNewFile(const fs::path& dir) : Dir(dir) {
    // Linking an unnamed file needs /proc; the mode is set once the file is written.
    if (::access("/proc/self/fd", X_OK) == 0) {
      Fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
      // EISDIR: a kernel without O_TMPFILE; EOPNOTSUPP: a file system without it.
      if (Fd >= 0 || (errno != EISDIR && errno != EOPNOTSUPP)) return;
    }
    Name = (dir / ".dotfont-XXXXXX").string();
    Fd = ::mkostemp(Name.data(), O_CLOEXEC);
    if (Fd < 0) Name.clear();
  }
  ~TNewFile() {
    Close();
    if (!Name.empty()) ::unlink(Name.c_str());
  }
  TNewFile(const TNewFile&) = delete;
  TNewFile& operator=(const TNewFile&) = delete;

  int Get() const { return Fd; }

  // Closes the written file; false with errno when it was not all stored.
  bool Close() {
    const int fd = Fd;
    Fd = -1;
    return fd < 0 || ::close(fd) == 0;
  }

  // Gives an unnamed file a hidden name for the rename. Before Close().
  bool Link() {
    if (!Name.empty()) return true;
    std::random_device seed;
    std::mt19937 random(seed());
    const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string name = ".dotfont-";
      for (int i = 0; i < 6; ++i) name += letters[pick(random)];
      const std::string path = (Dir / name).string();
      if (::linkat(AT_FDCWD, FdPath(Fd).c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        Name = path;
        return true;
      }
      if (errno != EEXIST) return false;
    }
    return false;
  }

  // Moves the file to the target's name; afterwards nothing is left to remove.
  bool RenameTo(const fs::path& target) {
    if (::rename(Name.c_str(), target.c_str()) != 0) return false;
    Name.clear();
    return true;
  }

 private:
  fs::path Dir;
  std::string Name;  // empty while the file has no name
  int Fd = -1;
};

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
                       const std::string& bytes) {
  const fs::path dir = FolderOf(target);
  TNewFile file(dir);
  if (file.Get() < 0) {
    if (old != nullptr && FolderRefuses(errno)) return false;
    RaiseSaveError(fileName, errno);
  }

  // fchown() clears set-id bits, so the mode comes after it.
  // EPERM: the user is not in the old file's group, which a new file would drop.
  if (old != nullptr && ::fchown(file.Get(), static_cast<uid_t>(-1), old->st_gid) != 0) {
    if (errno == EPERM) return false;
    RaiseSaveError(fileName, errno);
  }
  if (old != nullptr && !CopyAttributes(target, file.Get())) return false;
  const mode_t mode = old != nullptr ? old->st_mode & 07777 : NewFileMode();
  if (::fchmod(file.Get(), mode) != 0 || !WriteAll(file.Get(), bytes) || ::fsync(file.Get()) != 0 ||
      !file.Link() || !file.Close()) {
    RaiseSaveError(fileName, errno);
  }
  if (!file.RenameTo(target)) {
    if (old != nullptr && FolderRefuses(errno)) return false;
    RaiseSaveError(fileName, errno);
  }

  // The rename lives in the folder: sync it, or the new name may not survive a power cut.
  const TFd dirFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dirFd.Get() >= 0 && ::fsync(dirFd.Get()) != 0 && errno != EINVAL) {
    RaiseSaveError(fileName, errno);
  }
  return true;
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
  // The kernel follows the links, so that its protections apply, such as
  // fs.protected_symlinks refusing another user's link in a shared folder.
  TFd file(::open(fileName.c_str(), O_PATH | O_CLOEXEC));
  bool created = false;
  if (file.Get() < 0 && errno == ENOENT) {
    struct stat link {};
    if (::lstat(fileName.c_str(), &link) != 0) {
      if (errno != ENOENT) RaiseSaveError(fileName, errno);
      ReplaceAtomically(fileName, fileName, nullptr, bytes);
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
    if (S_ISDIR(old.st_mode)) RaiseSaveError(fileName, EISDIR);
    // Asked of the file itself: a folder that would let the file be replaced
    // gives no right to overwrite a file the user may not write.
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
      RaiseSaveError(fileName, errno);
    }
    // Replacing would make a new file where the name stood for a device or
    // FIFO, split a hard link, or take another user's file over.
    const bool keepFile = !S_ISREG(old.st_mode) || old.st_nlink > 1 || old.st_uid != ::geteuid();
    if (keepFile || !ReplaceAtomically(fileName, target, &old, bytes)) {
      WriteInPlace(fileName, target, bytes);
    }
  } catch (const EFontFileError&) {
    // The empty file made through the link goes again.
    if (created) ::unlink(target.c_str());
    throw;
  }
}

void CheckCanSave(const std::string& fileName) {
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
