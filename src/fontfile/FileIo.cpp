#include "FileIo.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>

namespace {

using TClock = std::chrono::steady_clock;

// Waits until fd is ready for events or the deadline; false with errno
// ETookTooLong when the time is up.
bool WaitFor(int fd, short events, TClock::time_point deadline) {
  for (;;) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - TClock::now()).count();
    pollfd ready{fd, events, 0};
    const int n = left > 0 ? ::poll(&ready, 1, static_cast<int>(left)) : 0;
    if (n > 0) return true;
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = ETookTooLong;
    return false;
  }
}

std::string FdPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// prefix and six random letters.
std::string RandomName(const std::string& prefix) {
  static thread_local std::mt19937 random(std::random_device{}());
  const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
  std::string name = prefix;
  for (int i = 0; i < 6; ++i) name += letters[pick(random)];
  return name;
}

}  // namespace

TFd::~TFd() {
  if (Fd >= 0) ::close(Fd);
}

void TFd::Reset(int fd) {
  const int error = errno;
  if (Fd >= 0) ::close(Fd);
  Fd = fd;
  errno = error;
}

bool WriteAll(int fd, std::string_view bytes) {
  const TClock::time_point deadline = TClock::now() + TransferTimeLimit;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n >= 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN || !WaitFor(fd, POLLOUT, deadline)) return false;
  }
  return true;
}

bool ReadAtMost(int fd, std::size_t limit, std::string& bytes) {
  const TClock::time_point deadline = TClock::now() + TransferTimeLimit;
  bytes.assign(limit, '\0');
  std::size_t size = 0;
  while (size < limit) {
    // Asked first: a FIFO whose writer has not come yet reads as empty.
    if (!WaitFor(fd, POLLIN, deadline)) {
      bytes.clear();
      return false;
    }
    const ssize_t n = ::read(fd, bytes.data() + size, limit - size);
    if (n == 0) break;
    if (n > 0) {
      size += static_cast<std::size_t>(n);
    } else if (errno != EINTR && errno != EAGAIN) {
      bytes.clear();
      return false;
    }
  }
  bytes.resize(size);
  return true;
}

TNewFile::TNewFile(int dirFd, std::string prefix) : DirFd(dirFd), Prefix(std::move(prefix)) {
  // Linking an unnamed file needs /proc.
  if (::access("/proc/self/fd", X_OK) == 0) {
    Fd = ::openat(DirFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    // EISDIR: a kernel without O_TMPFILE; EOPNOTSUPP: a file system without it.
    if (Fd >= 0 || (errno != EISDIR && errno != EOPNOTSUPP)) return;
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = RandomName(Prefix);
    Fd = ::openat(DirFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (Fd >= 0) {
      Name = std::move(name);
      return;
    }
    if (errno != EEXIST) return;
  }
}

TNewFile::~TNewFile() {
  Close();
  if (!Name.empty()) ::unlinkat(DirFd, Name.c_str(), 0);
}

bool TNewFile::Close() {
  const int fd = Fd;
  Fd = -1;
  return fd < 0 || ::close(fd) == 0;
}

bool TNewFile::Link() {
  if (!Name.empty()) return true;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = RandomName(Prefix);
    if (::linkat(AT_FDCWD, FdPath(Fd).c_str(), DirFd, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      Name = std::move(name);
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

bool TNewFile::RenameTo(const std::string& name) {
  if (::renameat(DirFd, Name.c_str(), DirFd, name.c_str()) != 0) return false;
  Name.clear();
  return true;
}

std::string AbsoluteFileName(const std::string& fileName) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(fileName, error);
  return error ? fileName : absolute.lexically_normal().string();
}

bool SyncFolder(int dirFd) {
  // dirFd may be opened only to name the folder (O_PATH), which cannot be synced.
  const TFd folder(::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // A folder the user may not read cannot be synced either; its entry stays as the system keeps it.
  if (folder.Get() < 0) return true;
  return ::fsync(folder.Get()) == 0 || errno == EINVAL;
}

TReplaceStep ReplaceFile(int dirFd, const std::string& name, std::string_view bytes,
                         const std::string& tempPrefix,
                         const std::function<bool(int fd)>& prepare) {
  TReplaceStep step = TReplaceStep::Done;
  int error = 0;
  {
    TNewFile file(dirFd, tempPrefix);
    if (file.Get() < 0) {
      step = TReplaceStep::Create;
    } else if (prepare && !prepare(file.Get())) {
      step = TReplaceStep::Prepare;
    } else if (!WriteAll(file.Get(), bytes) || ::fsync(file.Get()) != 0 || !file.Link() ||
               !file.Close()) {
      step = TReplaceStep::Write;
    } else if (!file.RenameTo(name)) {
      step = TReplaceStep::Rename;
    } else if (!SyncFolder(dirFd)) {
      step = TReplaceStep::Sync;
    }
    error = step == TReplaceStep::Done ? 0 : errno;
  }
  // Removing what was left behind must not change the reason.
  errno = error;
  return step;
}
