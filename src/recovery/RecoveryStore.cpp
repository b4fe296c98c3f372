#include "RecoveryStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

#include "Translate.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view CopySuffix = ".recovery";
constexpr std::string_view LockSuffix = ".lock";
constexpr std::string_view DamagedSuffix = ".damaged";
constexpr std::size_t KeySize = 16;

[[noreturn]] void Fail(const std::string& what, int error) {
  throw ERecoveryError(what + ": " + std::strerror(error));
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

// The key of a file in the folder: the hash its name begins with, or empty
// for a file that is none of ours.
std::string KeyOf(const std::string& name) {
  if (name.size() <= KeySize || name[KeySize] != '.') return {};
  const std::string key = name.substr(0, KeySize);
  const auto hex = [](unsigned char c) { return std::isxdigit(c) != 0; };
  if (!std::all_of(key.begin(), key.end(), hex)) return {};
  return key;
}

void RemoveFile(const fs::path& path) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    Fail(FormatText(Translate("RecoveryStore", "Копия для восстановления «%1» не удалена"),
                    {path.string()}),
         errno);
  }
}

}  // namespace

TRecoveryLock::~TRecoveryLock() { ::close(Fd); }

std::string TRecoveryStore::Key(const std::string& fileName) const {
  const std::uint64_t hash = StableHash(fileName);
  std::string key(KeySize, '0');
  for (std::size_t i = 0; i < KeySize; ++i) {
    key[KeySize - 1 - i] = "0123456789abcdef"[(hash >> (4 * i)) & 0xF];
  }
  return key;
}

fs::path TRecoveryStore::CopyPath(const std::string& fileName) const {
  return Folder / (Key(fileName) + std::string(CopySuffix));
}

fs::path TRecoveryStore::LockPath(const std::string& key) const {
  return Folder / (key + std::string(LockSuffix));
}

void TRecoveryStore::MakeFolder() const {
  std::error_code error;
  // Drawings are the user's own: the folder is private.
  if (fs::create_directories(Folder, error)) {
    fs::permissions(Folder, fs::perms::owner_all, error);
  }
  if (error) {
    throw ERecoveryError(
        FormatText(Translate("RecoveryStore", "Папка копий для восстановления «%1» не создана: %2"),
                   {Folder.string(), error.message()}));
  }
}

void TRecoveryStore::Write(const TRecoveryCopy& copy) const {
  MakeFolder();
  const std::string bytes = EncodeRecoveryCopy(copy);
  const fs::path path = CopyPath(copy.FileName);
  std::string tempName = path.string() + ".XXXXXX";
  const int fd = ::mkostemp(tempName.data(), O_CLOEXEC);
  if (fd < 0) Fail(Translate("RecoveryStore", "Копия для восстановления не записана"), errno);
  int error = 0;
  if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(tempName.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(tempName.c_str());
    Fail(Translate("RecoveryStore", "Копия для восстановления не записана"), error);
  }
  // The new name lives in the folder: without this a power cut may lose it.
  const int dirFd = ::open(Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
}

void TRecoveryStore::SetAside(const std::string& fileName) const {
  const fs::path path = CopyPath(fileName);
  const std::string key = Key(fileName);
  for (int n = 1;; ++n) {
    const fs::path aside = Folder / (key + "." + std::to_string(n) + std::string(CopySuffix));
    // link() does not replace an existing name, as rename() would.
    if (::link(path.c_str(), aside.c_str()) == 0) break;
    if (errno == ENOENT) return;
    if (errno != EEXIST)
      Fail(FormatText(Translate("RecoveryStore", "Копия для восстановления «%1» не отложена"),
                      {path.string()}),
           errno);
  }
  RemoveFile(path);
}

void TRecoveryStore::Remove(const std::string& fileName, bool setAside) const {
  RemoveFile(CopyPath(fileName));
  if (!setAside) return;
  const std::string key = Key(fileName);
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(Folder, error)) {
    const std::string name = entry.path().filename().string();
    if (KeyOf(name) == key && name.ends_with(CopySuffix)) RemoveFile(entry.path());
  }
}

void TRecoveryStore::RemoveFound(const fs::path& path) const { RemoveFile(path); }

bool TRecoveryStore::Locked(const std::string& key) const {
  const int fd = ::open(LockPath(key).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return locked;
}

std::unique_ptr<TRecoveryLock> TRecoveryStore::Lock(const std::string& fileName) const {
  MakeFolder();
  const fs::path path = LockPath(Key(fileName));
  for (;;) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
      Fail(
          FormatText(Translate("RecoveryStore", "Файл блокировки «%1» не открыт"), {path.string()}),
          errno);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      ::close(fd);
      if (error == EWOULDBLOCK) return nullptr;
      Fail(FormatText(Translate("RecoveryStore", "Файл блокировки «%1» не заблокирован"),
                      {path.string()}),
           error);
    }
    // A lock file removed as unused (StaleCopies) while this one was being
    // opened locks nothing: open the name anew.
    struct stat opened {
    }, named{};
    if (::fstat(fd, &opened) == 0 && ::stat(path.c_str(), &named) == 0 &&
        opened.st_ino == named.st_ino && opened.st_dev == named.st_dev) {
      return std::make_unique<TRecoveryLock>(fd);
    }
    ::close(fd);
  }
}

void TRecoveryStore::RemoveUnusedLocks() const {
  std::set<std::string> locks, inUse;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(Folder, error)) {
    const std::string name = entry.path().filename().string();
    const std::string key = KeyOf(name);
    if (key.empty()) continue;
    if (name.ends_with(LockSuffix)) {
      locks.insert(key);
    } else if (!name.ends_with(DamagedSuffix)) {
      inUse.insert(key);
    }
  }
  for (const std::string& key : locks) {
    if (inUse.contains(key)) continue;
    // Removed while held here, so that nobody holds it meanwhile; Lock() checks
    // that the file it locked still has the name.
    const fs::path path = LockPath(key);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(path.c_str());
    ::close(fd);
  }
}

std::vector<TFoundCopy> TRecoveryStore::StaleCopies(std::vector<std::string>& problems) const {
  std::vector<TFoundCopy> found;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(Folder, error)) {
    const fs::path& path = entry.path();
    const std::string name = path.filename().string();
    const std::string key = KeyOf(name);
    if (key.empty() || name.ends_with(LockSuffix) || name.ends_with(DamagedSuffix) || Locked(key)) {
      continue;
    }
    if (!name.ends_with(CopySuffix)) {
      // What a write left when the program died part way.
      if (name.find(std::string(CopySuffix) + ".") != std::string::npos) ::unlink(path.c_str());
      continue;
    }
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    try {
      if (!in) throw ERecoveryCopyError(std::strerror(errno));
      found.push_back({path, DecodeRecoveryCopy(bytes)});
    } catch (const ERecoveryCopyError& e) {
      const fs::path aside = path.string() + std::string(DamagedSuffix);
      std::string message =
          FormatText(Translate("RecoveryStore", "Копия для восстановления «%1» не загружена: %2."),
                     {path.string(), e.what()});
      if (::rename(path.c_str(), aside.c_str()) == 0) {
        message +=
            FormatText(Translate("RecoveryStore", " Она переименована в «%1»."), {aside.string()});
      } else {
        message += FormatText(Translate("RecoveryStore", " Переименовать её не удалось: %1."),
                              {std::strerror(errno)});
      }
      problems.push_back(message);
    }
  }
  RemoveUnusedLocks();
  std::sort(found.begin(), found.end(), [](const TFoundCopy& a, const TFoundCopy& b) {
    return a.Copy.WrittenAt != b.Copy.WrittenAt ? a.Copy.WrittenAt > b.Copy.WrittenAt
                                                : a.Path < b.Path;
  });
  return found;
}
