#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "RecoveryCopy.h"

// A recovery copy that could not be written or removed; the message says why.
class ERecoveryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Held while one program keeps the recovery copy of a target; the system lets
// it go when the program ends, however it ends.
class TRecoveryLock {
 public:
  explicit TRecoveryLock(int fd) : Fd(fd) {}
  ~TRecoveryLock();
  TRecoveryLock(const TRecoveryLock&) = delete;
  TRecoveryLock& operator=(const TRecoveryLock&) = delete;

 private:
  int Fd;
};

// A copy found in the folder.
struct TFoundCopy {
  std::filesystem::path Path;
  TRecoveryCopy Copy;
};

// The folder of recovery copies: one copy per target file, named by a hash of
// the target's absolute name, and a lock file beside it.
class TRecoveryStore {
 public:
  explicit TRecoveryStore(std::filesystem::path folder) : Folder(std::move(folder)) {}

  std::filesystem::path CopyPath(const std::string& fileName) const;

  // Replaces the target's copy in one step: a failure or a crash part way
  // leaves the previous copy whole.
  void Write(const TRecoveryCopy& copy) const;
  // Keeps the target's copy under a name of its own, so that the next Write
  // does not replace it; nothing when there is none.
  void SetAside(const std::string& fileName) const;
  // Removes the target's copy; with setAside, also the copies set aside.
  void Remove(const std::string& fileName, bool setAside) const;
  // Removes one copy as found.
  void RemoveFound(const std::filesystem::path& path) const;

  // The copies no running program holds, newest first. A copy that cannot be
  // read is renamed out of the way and a message about it is added to problems.
  // What dead programs left besides (half-written files, lock files) is cleared.
  std::vector<TFoundCopy> StaleCopies(std::vector<std::string>& problems) const;

  // The target's lock, or nullptr when another program holds it.
  std::unique_ptr<TRecoveryLock> Lock(const std::string& fileName) const;

 private:
  std::string Key(const std::string& fileName) const;
  std::filesystem::path LockPath(const std::string& key) const;
  bool Locked(const std::string& key) const;
  void RemoveUnusedLocks() const;
  void MakeFolder() const;

  std::filesystem::path Folder;
};
