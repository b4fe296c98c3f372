#include "RecoveryStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <random>
#include <thread>
#include <utility>

#include "FileIo.h"
#include "Translate.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view CopySuffix = ".recovery";
constexpr std::string_view LockSuffix = ".lock";
constexpr std::string_view DamagedSuffix = ".damaged";
// Keys and program ids are 64 bits in hexadecimal.
constexpr std::size_t IdSize = 16;

[[noreturn]] void Fail(const std::string& what, const std::string& reason) {
  throw ERecoveryError(what + ": " + reason);
}

[[noreturn]] void Fail(const std::string& what, int error) { Fail(what, std::strerror(error)); }

std::string NotRegular() { return Translate("RecoveryStore", "это не обычный файл"); }

bool IsId(std::string_view text) {
  return text.size() == IdSize &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c); });
}

std::string Key(const std::string& fileName) { return HexDigits(StableHash(fileName), IdSize); }

// What a name in the folder is. Copies are "<key>.<program>.recovery";
// those of older programs "<key>.recovery" (kept under the target's lock) and
// "<key>.<n>.recovery" (set aside: nobody keeps them).
struct TEntry {
  enum TKind { None, Lock, Copy, Unfinished, Damaged } Kind = None;
  // The lock file, "<id>.lock", held while the entry's program runs; empty when none is.
  std::string Owner;
};

TEntry ParseName(std::string_view name) {
  if (name.size() <= IdSize || !IsId(name.substr(0, IdSize)) || name[IdSize] != '.') return {};
  const std::string key(name.substr(0, IdSize));
  std::string_view rest = name.substr(IdSize + 1);
  if (rest == LockSuffix.substr(1)) return {TEntry::Lock, ""};
  if (rest.ends_with(DamagedSuffix)) return {TEntry::Damaged, ""};
  std::string owner = key + std::string(LockSuffix);
  if (rest.size() > IdSize && IsId(rest.substr(0, IdSize)) && rest[IdSize] == '.') {
    owner = std::string(rest.substr(0, IdSize)) + std::string(LockSuffix);
    rest.remove_prefix(IdSize + 1);
  } else if (const std::size_t dot = rest.find('.');
             dot != 0 && dot != std::string_view::npos &&
             std::all_of(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(dot),
                         [](unsigned char c) { return std::isdigit(c); })) {
    owner.clear();
    rest.remove_prefix(dot + 1);
  }
  if (rest == CopySuffix.substr(1)) return {TEntry::Copy, owner};
  // What a write left when its program died part way.
  if (rest.starts_with(std::string(CopySuffix.substr(1)) + ".")) return {TEntry::Unfinished, owner};
  return {};
}

std::string NewWriterId() {
  std::random_device seed;
  const std::uint64_t id = (std::uint64_t{seed()} << 32) | seed();
  return HexDigits(id, IdSize);
}

}  // namespace

// The folder, opened once for each use: every name is looked up in it, so that
// a folder that was checked is the one used.
class TRecoveryStore::TFolder {
 public:
  explicit TFolder(int fd) : Fd(fd) {}
  TFolder(TFolder&& other) noexcept : Fd(std::exchange(other.Fd, -1)) {}
  ~TFolder() {
    if (Fd >= 0) ::close(Fd);
  }
  TFolder(const TFolder&) = delete;
  TFolder& operator=(const TFolder&) = delete;
  TFolder& operator=(TFolder&&) = delete;

  bool Exists() const { return Fd >= 0; }
  int Get() const { return Fd; }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    const int fd = ::dup(Fd);
    DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (dir == nullptr) {
      if (fd >= 0) ::close(fd);
      return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(dir);
    return names;
  }

  // The file, opened without following a link and without waiting for a FIFO
  // or device; -1 with errno, EINVAL for anything but a regular file.
  int OpenRegular(const std::string& name, int flags, mode_t mode = 0) const {
    const int fd =
        ::openat(Fd, name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
    if (fd < 0) return -1;
    struct stat file {};
    if (::fstat(fd, &file) != 0 || !S_ISREG(file.st_mode)) {
      ::close(fd);
      errno = EINVAL;
      return -1;
    }
    return fd;
  }

  // Whether the name still stands for the open file.
  bool StillNames(const std::string& name, int fd) const {
    struct stat named {
    }, opened{};
    return ::fstatat(Fd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           ::fstat(fd, &opened) == 0 && named.st_ino == opened.st_ino &&
           named.st_dev == opened.st_dev;
  }

  // Whether a running program holds the lock file; a missing one is free.
  bool Held(const std::string& lockName) const {
    if (lockName.empty()) return false;
    const int fd = OpenRegular(lockName, O_RDONLY);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
  }

 private:
  int Fd;
};

TRecoveryLock::~TRecoveryLock() { ::close(Fd); }

TRecoveryStore::TRecoveryStore(fs::path folder)
    : Folder(std::move(folder)), Writer(NewWriterId()) {}

TRecoveryStore::~TRecoveryStore() = default;

fs::path TRecoveryStore::CopyPath(const std::string& fileName) const {
  return Folder / (Key(fileName) + "." + Writer + std::string(CopySuffix));
}

TRecoveryStore::TFolder TRecoveryStore::OpenFolder(bool create) const {
  const std::string name = Folder.string();
  if (create) {
    std::error_code error;
    fs::create_directories(Folder.parent_path(), error);
    // Drawings are the user's own: the folder is private from the start.
    if (!error && ::mkdir(Folder.c_str(), 0700) != 0 && errno != EEXIST) {
      error.assign(errno, std::generic_category());
    }
    if (error) {
      throw ERecoveryError(FormatText(
          Translate("RecoveryStore", "Папка копий для восстановления «%1» не создана: %2"),
          {name, error.message()}));
    }
  }
  TFolder folder(::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC));
  if (!folder.Exists() && !create && errno == ENOENT) return folder;
  const std::string unused = FormatText(
      Translate("RecoveryStore", "Папка копий для восстановления «%1» не используется"), {name});
  if (!folder.Exists()) Fail(unused, errno);
  // Another user could read the drawings there, or plant files for the program to follow.
  struct stat dir {};
  if (::fstat(folder.Get(), &dir) != 0) Fail(unused, errno);
  if (dir.st_uid != ::geteuid()) {
    Fail(unused, Translate("RecoveryStore", "её владелец — другой пользователь"));
  }
  if ((dir.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    Fail(unused, Translate("RecoveryStore", "в неё могут писать другие пользователи"));
  }
  return folder;
}

std::unique_ptr<TRecoveryLock> TRecoveryStore::LockFile(const TFolder& folder,
                                                        const std::string& name) const {
  const std::string path = (Folder / name).string();
  for (;;) {
    const int fd = folder.OpenRegular(name, O_RDWR | O_CREAT, 0600);
    if (fd < 0) {
      const std::string what =
          FormatText(Translate("RecoveryStore", "Файл блокировки «%1» не открыт"), {path});
      if (errno == EINVAL || errno == ELOOP) Fail(what, NotRegular());
      Fail(what, errno);
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      ::close(fd);
      if (error == EWOULDBLOCK) return nullptr;
      Fail(FormatText(Translate("RecoveryStore", "Файл блокировки «%1» не заблокирован"), {path}),
           error);
    }
    // A lock file removed as unused (StaleCopies) while this one was being
    // opened locks nothing: open the name anew.
    if (folder.StillNames(name, fd)) return std::make_unique<TRecoveryLock>(fd);
    ::close(fd);
  }
}

std::unique_ptr<TRecoveryLock> TRecoveryStore::Lock(const std::string& fileName) {
  const TFolder folder = OpenFolder(true);
  return LockFile(folder, Key(fileName) + std::string(LockSuffix));
}

void TRecoveryStore::Write(const TRecoveryCopy& copy) {
  const std::string failed = Translate("RecoveryStore", "Копия для восстановления не записана");
  std::string bytes;
  try {
    bytes = EncodeRecoveryCopy(copy);
  } catch (const ERecoveryCopyError& e) {
    Fail(failed, e.what());
  }
  const TFolder folder = OpenFolder(true);
  {
    const std::lock_guard guard(WriterMutex);
    // Another program clearing unused locks may hold a new one for a moment.
    for (int attempt = 0; !WriterLock && attempt < 100; ++attempt) {
      if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      WriterLock = LockFile(folder, Writer + std::string(LockSuffix));
    }
    if (!WriterLock) Fail(failed, std::strerror(EWOULDBLOCK));
  }
  const std::string name = CopyPath(copy.FileName).filename().string();
  if (ReplaceFile(folder.Get(), name, bytes, name + ".") != TReplaceStep::Done) {
    Fail(failed, errno);
  }
}

void TRecoveryStore::Remove(const std::string& fileName) {
  const TFolder folder = OpenFolder(false);
  const std::string name = CopyPath(fileName).filename().string();
  if (folder.Exists() && ::unlinkat(folder.Get(), name.c_str(), 0) != 0 && errno != ENOENT) {
    Fail(FormatText(Translate("RecoveryStore", "Копия для восстановления «%1» не удалена"),
                    {(Folder / name).string()}),
         errno);
  }
}

void TRecoveryStore::RemoveFound(const TFoundCopy& found) {
  const TFolder folder = OpenFolder(false);
  const std::string name = found.Path.filename().string();
  if (folder.Exists() && ::unlinkat(folder.Get(), name.c_str(), 0) != 0 && errno != ENOENT) {
    Fail(FormatText(Translate("RecoveryStore", "Копия для восстановления «%1» не удалена"),
                    {found.Path.string()}),
         errno);
  }
}

std::vector<TFoundCopy> TRecoveryStore::StaleCopies(std::vector<std::string>& problems) {
  std::vector<TFoundCopy> found;
  std::optional<TFolder> folder;
  try {
    folder.emplace(OpenFolder(false));
  } catch (const ERecoveryError&) {
    // Nothing of a folder unfit for copies is read; the drawing page says why.
    return found;
  }
  if (!folder->Exists()) return found;

  const std::vector<std::string> names = folder->Names();
  for (const std::string& name : names) {
    const TEntry entry = ParseName(name);
    if (entry.Kind != TEntry::Copy && entry.Kind != TEntry::Unfinished) continue;
    if (folder->Held(entry.Owner)) continue;
    if (entry.Kind == TEntry::Unfinished) {
      ::unlinkat(folder->Get(), name.c_str(), 0);
      continue;
    }

    const fs::path path = Folder / name;
    const auto problem = [&](const std::string& reason) {
      return FormatText(
          Translate("RecoveryStore", "Копия для восстановления «%1» не загружена: %2."),
          {path.string(), reason});
    };
    const auto damaged = [&](const std::string& reason) {
      std::string message = problem(reason);
      const std::string aside = name + std::string(DamagedSuffix);
      if (::renameat(folder->Get(), name.c_str(), folder->Get(), aside.c_str()) == 0) {
        message += FormatText(Translate("RecoveryStore", " Она переименована в «%1»."),
                              {(Folder / aside).string()});
      } else {
        message += FormatText(Translate("RecoveryStore", " Переименовать её не удалось: %1."),
                              {std::strerror(errno)});
      }
      problems.push_back(message);
    };

    const int fd = folder->OpenRegular(name, O_RDONLY);
    if (fd < 0) {
      if (errno == EINVAL || errno == ELOOP) {
        damaged(NotRegular());
      } else if (errno != ENOENT) {
        problems.push_back(problem(std::strerror(errno)));
      }
      continue;
    }
    auto hold = std::make_shared<TRecoveryLock>(fd);
    // Offered to another program just now, or replaced since it was listed.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !folder->StillNames(name, fd)) continue;
    std::string bytes;
    if (!ReadAtMost(fd, MaxRecoveryCopySize + 1, bytes)) {
      problems.push_back(problem(std::strerror(errno)));
      continue;
    }
    try {
      if (bytes.size() > MaxRecoveryCopySize) {
        throw ERecoveryCopyError(Translate("RecoveryStore", "копия длиннее, чем бывают копии"));
      }
      found.push_back({path, DecodeRecoveryCopy(bytes), std::move(hold)});
    } catch (const ENewerRecoveryCopy& e) {
      // Its own version takes it back; this one only says that it is there.
      problems.push_back(problem(e.what()) +
                         Translate("RecoveryStore", " Она оставлена на месте."));
    } catch (const ERecoveryCopyError& e) {
      damaged(e.what());
    }
  }

  // Lock files nobody holds: their programs have ended.
  for (const std::string& name : names) {
    if (ParseName(name).Kind != TEntry::Lock) continue;
    const int fd = folder->OpenRegular(name, O_RDONLY);
    if (fd < 0) continue;
    // Removed while held here, so that nobody takes it meanwhile; a lock
    // checks that the file it locked still has the name.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlinkat(folder->Get(), name.c_str(), 0);
    ::close(fd);
  }

  std::sort(found.begin(), found.end(), [](const TFoundCopy& a, const TFoundCopy& b) {
    return a.Copy.WrittenAt != b.Copy.WrittenAt ? a.Copy.WrittenAt > b.Copy.WrittenAt
                                                : a.Path < b.Path;
  });
  return found;
}
