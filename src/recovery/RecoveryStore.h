#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "RecoveryCopy.h"

// A recovery copy that could not be written or removed, or a folder that is
// not fit for copies; the message says why.
class ERecoveryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A lock held on a file of the folder; the system lets it go when the
// program ends, however it ends.
class TRecoveryLock {
 public:
  explicit TRecoveryLock(int fd) : Fd(fd) {}
  ~TRecoveryLock();
  TRecoveryLock(const TRecoveryLock&) = delete;
  TRecoveryLock& operator=(const TRecoveryLock&) = delete;

 private:
  int Fd;
};

// A copy found in the folder, held for the program it was offered to: no
// other program is offered it meanwhile.
struct TFoundCopy {
  std::filesystem::path Path;
  TRecoveryCopy Copy;
  std::shared_ptr<TRecoveryLock> Hold;
};

// The folder of recovery copies, private to the user. Each program writes
// copies of its own, one per target file, named by a hash of the target's
// absolute name and the program's own id; it holds the id's lock file for as
// long as it runs, so that the copies of a program that died are known by
// their free lock. A lock per target lets one program at a time keep copies
// of it.
class TRecoveryStore {
 public:
  explicit TRecoveryStore(std::filesystem::path folder);
  ~TRecoveryStore();
  TRecoveryStore(const TRecoveryStore&) = delete;
  TRecoveryStore& operator=(const TRecoveryStore&) = delete;

  // This program's copy of the target.
  std::filesystem::path CopyPath(const std::string& fileName) const;

  // Replaces this program's copy of the target in one step: a failure or a
  // crash part way leaves the previous copy whole.
  void Write(const TRecoveryCopy& copy);
  // Removes this program's copy of the target.
  void Remove(const std::string& fileName);
  // Removes a copy that was offered to this program.
  void RemoveFound(const TFoundCopy& found);

  // The copies whose programs have ended, newest first, each held for this
  // program. A copy that cannot be read is renamed out of the way, and one
  // that a newer dotfont wrote is left as it is; a message about each is
  // added to problems. What dead programs left besides (half-written files,
  // lock files) is cleared.
  std::vector<TFoundCopy> StaleCopies(std::vector<std::string>& problems);

  // The target's lock, or nullptr when another program holds it.
  std::unique_ptr<TRecoveryLock> Lock(const std::string& fileName);

 private:
  class TFolder;
  TFolder OpenFolder(bool create) const;
  std::unique_ptr<TRecoveryLock> LockFile(const TFolder& folder, const std::string& name) const;

  std::filesystem::path Folder;
  // Names this program's copies.
  std::string Writer;
  // Held from the first copy on.
  std::mutex WriterMutex;
  std::unique_ptr<TRecoveryLock> WriterLock;
};
