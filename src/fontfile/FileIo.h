#pragma once

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// What the font file and the recovery copies share: whole reads and writes
// that neither stall nor flood the program, and the replacement of a file
// in one step.

// How long a device or pipe may take to give or take a file's bytes.
inline constexpr std::chrono::seconds TransferTimeLimit{5};
// The errno of a read or write that ran out of that time.
inline constexpr int ETookTooLong = ETIMEDOUT;

// A descriptor closed with its owner.
class TFd {
 public:
  explicit TFd(int fd = -1) : Fd(fd) {}
  ~TFd();
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  int Get() const { return Fd; }
  // Closes the one held, keeping errno.
  void Reset(int fd);

 private:
  int Fd;
};

// Writes all of bytes. A descriptor opened O_NONBLOCK that stops taking data
// fails with ETookTooLong once TransferTimeLimit has passed. False with errno.
bool WriteAll(int fd, std::string_view bytes);

// Reads to the end of the file, but no more than limit bytes: a longer file
// (a device) is never swallowed whole. A pipe, FIFO or device opened
// O_NONBLOCK is waited for, TransferTimeLimit in all, then fails with
// ETookTooLong. False with errno.
bool ReadAtMost(int fd, std::size_t limit, std::string& bytes);

// A new file in the folder dirFd, to be put in place under a name in one
// step. It has no name while it is written where the file system allows
// (O_TMPFILE), so that a crash leaves nothing behind; elsewhere it is named
// prefix and six random letters. Removed unless it was renamed.
class TNewFile {
 public:
  TNewFile(int dirFd, std::string prefix);
  ~TNewFile();
  TNewFile(const TNewFile&) = delete;
  TNewFile& operator=(const TNewFile&) = delete;

  // The file open for writing, mode 0600; -1 with errno when it could not be made.
  int Get() const { return Fd; }
  // Closes the written file; false with errno when it was not all stored.
  bool Close();
  // Gives an unnamed file its temporary name for the rename. Before Close().
  bool Link();
  // Moves the file to name in the folder; afterwards nothing is left to remove.
  bool RenameTo(const std::string& name);

 private:
  int DirFd;
  std::string Prefix;
  std::string Name;  // empty while the file has no name
  int Fd = -1;
};

// The name as an absolute path, "." and ".." taken out; the name itself when
// the current folder is gone.
std::string AbsoluteFileName(const std::string& fileName);

// Makes the folder's entries last: a rename lives in the folder, and
// without this a power cut may lose it. False with errno.
bool SyncFolder(int dirFd);

// The step at which a replacement stopped, errno saying why; Done when the
// new file is in place.
enum class TReplaceStep { Done, Create, Prepare, Write, Rename, Sync };

// The one durable write: puts a new file with bytes in place of name in the
// folder dirFd in one step. The new file is written beside the old one, made
// to last (fsync), renamed over it, and the folder synced, so that a failure
// or a crash part way leaves the old file whole and nothing behind. prepare,
// when given, sets the new file's owner, mode or attributes before its bytes
// go in; when it answers false nothing is replaced (Prepare). Its own errors
// it may raise.
TReplaceStep ReplaceFile(int dirFd, const std::string& name, std::string_view bytes,
                         const std::string& tempPrefix,
                         const std::function<bool(int fd)>& prepare = {});
