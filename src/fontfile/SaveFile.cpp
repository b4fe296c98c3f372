#include "SaveFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

[[noreturn]] void RaiseSaveError(const std::string& fileName, int error, bool midWrite = false) {
  throw EFontFileError("Не удалось сохранить файл шрифта \"" + fileName +
                       "\": " + std::strerror(error) +
                       (midWrite ? " (файл может быть записан не полностью)" : ""));
}

// What a freshly created file gets: 0666 less the umask.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The file a name finally stands for: symbolic links are followed so that
// the file they point to is saved and the links stay. After as many hops as
// the kernel allows the result may still be a link: the caller takes that
// for a loop.
fs::path FollowLinks(fs::path path) {
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::error_code error;
    const fs::path to = fs::read_symlink(path, error);
    if (error) return path;
    path = to.is_absolute() ? to : path.parent_path() / to;
  }
  return path;
}

fs::path FolderOf(const fs::path& path) {
  return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// Refusals of the folder, not of the file: a temporary file cannot be made
// there or renamed over the file (EBUSY and EXDEV: the file is a mount point).
bool FolderRefuses(int error) {
  return error == EACCES || error == EPERM || error == EROFS || error == EBUSY || error == EXDEV;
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
// file's group and mode. Returns false, having changed nothing, when the
// folder refuses and an old file could still be written in place.
bool ReplaceAtomically(const std::string& fileName, const fs::path& target, const struct stat* old,
                       const std::string& bytes) {
  const fs::path dir = FolderOf(target);
  // A short name of its own, so that any name the file system takes can be saved.
  std::string tempName = (dir / ".dotfont-XXXXXX").string();
  const int fd = ::mkostemp(tempName.data(), O_CLOEXEC);
  if (fd < 0) {
    if (old != nullptr && FolderRefuses(errno)) return false;
    RaiseSaveError(fileName, errno);
  }

  bool refused = false;
  int error = 0;
  // fchown() clears set-id bits, so the mode comes after it.
  // EPERM: the user is not in the old file's group, which a new file would drop.
  if (old != nullptr && ::fchown(fd, static_cast<uid_t>(-1), old->st_gid) != 0) {
    if (errno == EPERM) {
      refused = true;
    } else {
      error = errno;
    }
  }
  if (!refused && error == 0) {
    const mode_t mode = old != nullptr ? old->st_mode & 07777 : NewFileMode();
    if (::fchmod(fd, mode) != 0 || !WriteAll(fd, bytes) || ::fsync(fd) != 0) error = errno;
  }
  if (::close(fd) != 0 && error == 0 && !refused) error = errno;
  if (!refused && error == 0 && ::rename(tempName.c_str(), target.c_str()) != 0) {
    if (old != nullptr && FolderRefuses(errno)) {
      refused = true;
    } else {
      error = errno;
    }
  }
  if (refused || error != 0) {
    ::unlink(tempName.c_str());
    if (refused) return false;
    RaiseSaveError(fileName, error);
  }

  // The rename lives in the folder: sync it, or the new name may not survive a power cut.
  const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    if (::fsync(dirFd) != 0 && errno != EINVAL) error = errno;
    ::close(dirFd);
    if (error != 0) RaiseSaveError(fileName, error);
  }
  return true;
}

// Opens the existing file, truncates it and writes it. O_NONBLOCK keeps the
// open from waiting for a FIFO's reader (no reader is ENXIO) or a line's
// carrier; it is cleared before writing.
void WriteInPlace(const std::string& fileName, const fs::path& target, const std::string& bytes) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) RaiseSaveError(fileName, errno);

  int error = 0;
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    error = errno;
  } else {
    TPipeSignalBlock noSigPipe;
    // Pipes and most devices cannot be synced (EINVAL); what they took is all there is.
    if (!WriteAll(fd, bytes) || (::fsync(fd) != 0 && errno != EINVAL)) error = errno;
  }
  if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
  if (error != 0) RaiseSaveError(fileName, error, true);
}

}  // namespace

void SaveFileBytes(const std::string& fileName, const std::string& bytes) {
  const fs::path target = FollowLinks(fileName);
  struct stat old {};
  if (::lstat(target.c_str(), &old) != 0) {
    if (errno != ENOENT) RaiseSaveError(fileName, errno);
    ReplaceAtomically(fileName, target, nullptr, bytes);
    return;
  }
  if (S_ISLNK(old.st_mode)) RaiseSaveError(fileName, ELOOP);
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
}

void CheckCanSave(const std::string& fileName) {
  const fs::path target = FollowLinks(fileName);
  struct stat old {};
  if (::lstat(target.c_str(), &old) == 0) {
    if (S_ISLNK(old.st_mode)) RaiseSaveError(fileName, ELOOP);
    if (S_ISDIR(old.st_mode)) RaiseSaveError(fileName, EISDIR);
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
      RaiseSaveError(fileName, errno);
    }
    return;
  }
  if (errno != ENOENT) RaiseSaveError(fileName, errno);
  // A new file needs a folder to search and to write in.
  const fs::path folder = FolderOf(target);
  struct stat dir {};
  if (::stat(folder.c_str(), &dir) != 0) RaiseSaveError(fileName, errno);
  if (!S_ISDIR(dir.st_mode)) RaiseSaveError(fileName, ENOTDIR);
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    RaiseSaveError(fileName, errno);
  }
}
