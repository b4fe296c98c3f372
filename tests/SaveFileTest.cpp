/*
 * Saves a font over many kinds of target (plain files, links, FIFOs, a terminal, folders) and
 * compares the error text and what is left on disk with what is expected. A table row builds its
 * target in a folder of its own, the save runs in a forked child under the saver's identity, and
 * the row then inspects the result from the parent. The child sends its error text back through a
 * pipe, and its exit status tells an ordinary end from a kill. Further tests kill the child in
 * mid-write, make an in-place write fail, and hold the check made before a pass to the same
 * answers as a real save.
 */
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include "FontFile.h"
#include "TempDir.h"

namespace {

namespace fs = std::filesystem;

// Who saves. Permissions mean nothing to root, so under root the save runs
// as "nobody" and root only builds the targets, some of them other users' files.
struct TSaver {
  uid_t Uid;
  gid_t Gid;
  // True when the tests run as root: the child must then give up root before saving, and the cases
  // that need other users' files can run.
  bool Drop;

  // Without root the ids are the current effective ones. Under root they come from the "nobody"
  // account, or are 65534 when the system has no such account.
  static TSaver Pick() {
    if (::geteuid() != 0) return {::geteuid(), ::getegid(), false};
    if (const passwd* nobody = ::getpwnam("nobody")) return {nobody->pw_uid, nobody->pw_gid, true};
    return {65534, 65534, true};
  }
};

// The whole message a refused save is expected to give: the name as the caller passed it, the
// reason, and an optional tail for a file that may be half written.
std::string SaveMessage(const std::string& name, const char* reason, const char* tail = "") {
  return "Не удалось сохранить файл шрифта «" + name + "»: " + reason + tail;
}

// Gives each test a fresh folder owned by the saver, a font of codes 128..255 and the exact bytes
// that a successful save must leave.
class SaveTargetTest : public ::testing::Test {
 protected:
  SaveTargetTest() {
    // One dot in code 200 keeps the font from being all blank, so the byte comparisons also cover
    // a drawing.
    Symbols.Build(128, 255);
    Symbols.ForCode(200).Dots[0][7] = 1;
    Font = EncodeDownloadFont(HeaderOptions{}, 128, 255, Symbols);
    // The umask can be read only by setting it, so it is set to 0 and put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // A new file should get the usual mode: with a umask of 022 this is 0666 & ~022 = 0644.
    NewFileMode = 0666 & ~mask;
    EXPECT_EQ(::chown(Dir.Path.c_str(), Saver.Uid, Saver.Gid), 0);
  }

  // The body runs before the members are destroyed, so the permissions are back by the time Dir
  // goes.
  ~SaveTargetTest() override {
    // Folders made read-only by a case must take the clean-up's deletions again.
    std::error_code ignored;
    // A folder gets its rights before the iterator steps into it. Links are left out because
    // changing permissions through one would alter its target.
    for (const auto& e : fs::recursive_directory_iterator(Dir.Path, ignored)) {
      if (e.is_directory(ignored) && !e.is_symlink(ignored))
        fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
  }

  // A killed child leaves an empty Message too, so an empty Message means "saved" only together
  // with a Status of a normal exit with code 0.
  struct TSaveResult {
    std::string Message;  // the error message, empty when saved
    int Status;           // how the saving process ended, as waitpid() tells
  };

  // Saves (or only checks that it could) in a child process as the saver,
  // after `prepare` has run there.
  TSaveResult SaveInChild(const std::string& name, const std::function<void()>& prepare = {},
                          bool checkOnly = false) {
    int out[2];
    if (::pipe(out) != 0) return {"pipe failed", 0};
    // The child works on a copy of this process: its user, limits and signal settings end with it,
    // and the parent stays root to build and inspect targets.
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(out[0]);
      ::alarm(10);  // a save that waits for a reader fails its case instead of hanging
      std::string message;
      // The order matters: dropping the extra groups and changing the group need root, which
      // setuid() gives up for good. Keeping root's groups would also grant access the saver should
      // not have.
      if (Saver.Drop &&
          (::setgroups(0, nullptr) != 0 || ::setgid(Saver.Gid) != 0 || ::setuid(Saver.Uid) != 0)) {
        message = "cannot become the saving user";
      } else {
        // This comes after the change of user, so whatever it sets up is done with the saver's
        // rights.
        if (prepare) prepare();
        try {
          if (checkOnly) {
            CheckCanSave(name);
          } else {
            WriteDownloadFile(name, HeaderOptions{}, 128, 255, Symbols);
          }
        } catch (const std::runtime_error& e) {
          message = e.what();
        }
      }
      // A message that was not sent whole becomes exit code 3, so it cannot pass for a success.
      // _exit() skips destructors and exit handlers: the child's copy of Dir must not delete the
      // folder the parent still needs.
      const bool sent =
          ::write(out[1], message.data(), message.size()) == static_cast<ssize_t>(message.size());
      ::_exit(sent ? 0 : 3);
    }
    ::close(out[1]);
    std::string message;
    char buffer[512];
    ssize_t n = 0;
    // read() returns 0 once no process holds the writing end, which is why the parent closed its
    // own copy first. A read interrupted by a signal is tried again; another error ends the loop.
    while ((n = ::read(out[0], buffer, sizeof buffer)) != 0) {
      if (n > 0) message.append(buffer, static_cast<std::size_t>(n));
      if (n < 0 && errno != EINTR) break;
    }
    ::close(out[0]);
    // Waiting comes after the pipe is drained: a child blocked on a full pipe would never end, and
    // the parent would wait with it.
    int status = 0;
    ::waitpid(pid, &status, 0);
    return {message, status};
  }

  // Saves in a child process as the saver; returns the error message, empty when saved.
  std::string Save(const std::string& name, bool checkOnly = false) {
    const TSaveResult result = SaveInChild(name, {}, checkOnly);
    // Catches a child killed by its alarm or unable to send its message, both of which could
    // otherwise look like a save without an error.
    EXPECT_TRUE(WIFEXITED(result.Status) && WEXITSTATUS(result.Status) == 0)
        << "the saving process ended with status " << result.Status;
    return result.Message;
  }

  // The mode is set by chmod() because the one given at creation is cut by the umask; 01777 would
  // not survive it. A failed ASSERT leaves this helper, not the calling test.
  void MakeDir(const fs::path& path, mode_t mode, uid_t uid, gid_t gid) const {
    fs::create_directory(path);
    ASSERT_EQ(::chown(path.c_str(), uid, gid), 0) << path;
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
  }
  void MakeDir(const fs::path& path, mode_t mode = 0755) const {
    MakeDir(path, mode, Saver.Uid, Saver.Gid);
  }

  // The contents go in first, so a mode such as 0444 cannot stop the file from being filled. "old
  // contents" is the mark by which a refused save is seen to have changed nothing.
  void MakeFile(const fs::path& path, mode_t mode, uid_t uid, gid_t gid) const {
    WriteFileBytes(path, "old contents");
    ASSERT_EQ(::chown(path.c_str(), uid, gid), 0) << path;
    ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
  }
  void MakeFile(const fs::path& path, mode_t mode = 0640) const {
    MakeFile(path, mode, Saver.Uid, Saver.Gid);
  }

  // lstat() describes a symbolic link itself, not the file it leads to.
  static struct stat Stat(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
  }

  // Where a symbolic link points, empty when the path is no link.
  static fs::path LinkTarget(const fs::path& path) {
    std::error_code error;
    return fs::read_symlink(path, error);
  }

  // An extended attribute's value, empty when the file has none of that name.
  static std::string Attribute(const fs::path& path, const char* name) {
    // A missing attribute makes the call return -1, which becomes an empty string. So does a value
    // longer than the 4096 bytes offered.
    std::string value(4096, '\0');
    const ssize_t n = ::lgetxattr(path.c_str(), name, value.data(), value.size());
    value.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return value;
  }

  // Compares the files themselves, not their names or contents: two hard links to one file are
  // equal, a replacement with the same bytes is not. A path that cannot be examined gives false.
  static bool SameFile(const fs::path& a, const fs::path& b) {
    std::error_code error;
    return fs::equivalent(a, b, error);
  }

  // Sorted because a folder is listed in no fixed order. Hidden names are included, so a leftover
  // temporary file shows up whatever it is called.
  static std::vector<std::string> Entries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Must stay above OtherUid and OtherGid: members are initialised in order of declaration, and
  // those two are computed from it. A saver of 65534 makes the other user 65533.
  const TSaver Saver = TSaver::Pick();
  // Another user and group: only root can hand files to them.
  const uid_t OtherUid = Saver.Uid - 1;
  const gid_t OtherGid = Saver.Gid - 1;
  TTempDir Dir;
  TSymbolList Symbols;
  std::string Font;
  mode_t NewFileMode = 0;
};

// One row of the table: Make prepares the target, the save is tried on the name it returned, and
// Check runs whether or not the save was refused.
struct TSaveCase {
  const char* Name;
  bool NeedsRoot;  // the target belongs to another user or group
  // Builds the target in its own folder and returns the name to save.
  std::function<std::string(const fs::path& dir)> Make;
  // Just the reason; SaveMessage() puts the name and the fixed wording around it.
  const char* Error;  // the reason the save is refused, nullptr when it succeeds
  // What became of the target and its old contents.
  std::function<void(const fs::path& dir)> Check;
};

TEST_F(SaveTargetTest, EachTargetIsSavedOrRefusedAsTheUserExpects) {
  // A Linux file name holds at most 255 bytes, so a temporary name made by adding more than 5
  // bytes to this one would be refused.
  const std::string longName(250, 'n');
  // Shared by the rows through capture by reference: Make opens a descriptor, it stays open during
  // the save, and Check closes it.
  int fifoReader = -1;
  int ptyMaster = -1;
  int ptySlave = -1;
  std::string acl;
  // The 5 s named here must stay below the child's alarm of 10 s, or the child would be killed
  // before it could report the stall.
  const char* stalled =
      "файл не принимает данные дольше 5 с (файл может быть записан не полностью)";
  const std::vector<TSaveCase> cases = {
      {"new file", false, [](const fs::path& d) { return d / "MyFont.fnt"; }, nullptr,
       [&](const fs::path& d) {
         EXPECT_EQ(ReadFileBytes(d / "MyFont.fnt"), Font);
         // 07777 strips the file type from st_mode and keeps the permission, set-id and sticky
         // bits.
         EXPECT_EQ(Stat(d / "MyFont.fnt").st_mode & 07777, NewFileMode);
         EXPECT_EQ(Entries(d), std::vector<std::string>{"MyFont.fnt"});
       }},
      {"plain file", false,
       [&](const fs::path& d) {
         MakeFile(d / "f", 0640);
         return d / "f";
       },
       nullptr,
       [&](const fs::path& d) {
         EXPECT_EQ(ReadFileBytes(d / "f"), Font);
         // 0640 is not what a new file gets under the common umask of 022 (0644), so a save that
         // forgot the old mode would show.
         EXPECT_EQ(Stat(d / "f").st_mode & 07777, 0640u);
         EXPECT_EQ(Entries(d), std::vector<std::string>{"f"});
       }},
      {"symlink to a file in another folder", false,
       [&](const fs::path& d) {
         MakeDir(d / "fonts");
         MakeFile(d / "fonts/f", 0640);
         MakeDir(d / "links");
         // The relative target is resolved from the link's folder, links/, not from the folder the
         // program runs in.
         fs::create_symlink("../fonts/f", d / "links/f");
         return d / "links/f";
       },
       nullptr,
       [&](const fs::path& d) {
         // The link must still be a link with the same text; the new bytes belong in the file
         // behind it. The listings below show that neither folder keeps a temporary file.
         EXPECT_EQ(LinkTarget(d / "links/f"), "../fonts/f");
         EXPECT_EQ(ReadFileBytes(d / "fonts/f"), Font);
         EXPECT_EQ(Stat(d / "fonts/f").st_mode & 07777, 0640u);
         EXPECT_EQ(Entries(d / "fonts"), std::vector<std::string>{"f"});
         EXPECT_EQ(Entries(d / "links"), std::vector<std::string>{"f"});
       }},
      {"symlink to a file not yet there", false,
       [&](const fs::path& d) {
         // The link dangles at first: the save has to create the file it names, not replace the
         // link.
         fs::create_symlink("MyFont.fnt", d / "link");
         return d / "link";
       },
       nullptr,
       [&](const fs::path& d) {
         EXPECT_EQ(LinkTarget(d / "link"), "MyFont.fnt");
         EXPECT_EQ(ReadFileBytes(d / "MyFont.fnt"), Font);
       }},
      // The kernel refuses to follow another user's link in a sticky folder
      // that anyone may write, unless the folder is that user's own; the save
      // keeps to it also where fs.protected_symlinks is switched off.
      {"another user's link to the user's file in a sticky folder", true,
       [&](const fs::path& d) {
         MakeFile(d / "mine.fnt", 0644);
         MakeDir(d / "shared", 01777, 0, 0);  // as /tmp
         fs::create_symlink(d / "mine.fnt", d / "shared/MyFont.fnt");
         // lchown() gives away the link itself; chown() would follow it and hand over mine.fnt.
         EXPECT_EQ(::lchown((d / "shared/MyFont.fnt").c_str(), OtherUid, OtherGid), 0);
         return d / "shared/MyFont.fnt";
       },
       std::strerror(EACCES),
       [&](const fs::path& d) {
         EXPECT_EQ(ReadFileBytes(d / "mine.fnt"), "old contents");
         EXPECT_EQ(LinkTarget(d / "shared/MyFont.fnt"), d / "mine.fnt");
         EXPECT_EQ(Entries(d), (std::vector<std::string>{"mine.fnt", "shared"}));
       }},
      {"another user's link to a folder of the user's in a sticky folder", true,
       [&](const fs::path& d) {
         MakeDir(d / "fonts");
         MakeFile(d / "fonts/mine.fnt", 0644);
         MakeDir(d / "shared", 01777, 0, 0);
         // Here the foreign link is a folder in the middle of the path, so testing the last name
         // alone would not be enough to refuse the save.
         fs::create_symlink(d / "fonts", d / "shared/fonts");
         EXPECT_EQ(::lchown((d / "shared/fonts").c_str(), OtherUid, OtherGid), 0);
         return d / "shared/fonts/mine.fnt";
       },
       std::strerror(EACCES),
       [&](const fs::path& d) { EXPECT_EQ(ReadFileBytes(d / "fonts/mine.fnt"), "old contents"); }},
      {"the folder owner's link in a sticky folder", true,
       [&](const fs::path& d) {
         MakeFile(d / "mine.fnt", 0644);
         // The folder and the link have the same owner, which is the exception to the sticky rule,
         // so the save goes through.
         MakeDir(d / "shared", 01777, OtherUid, OtherGid);
         fs::create_symlink(d / "mine.fnt", d / "shared/MyFont.fnt");
         EXPECT_EQ(::lchown((d / "shared/MyFont.fnt").c_str(), OtherUid, OtherGid), 0);
         return d / "shared/MyFont.fnt";
       },
       nullptr, [&](const fs::path& d) { EXPECT_EQ(ReadFileBytes(d / "mine.fnt"), Font); }},
      {"another user's link in a folder that is not sticky", true,
       [&](const fs::path& d) {
         MakeFile(d / "mine.fnt", 0644);
         // Anyone may write here too, but without the sticky bit (0777, not 01777) the rule does
         // not apply.
         MakeDir(d / "open", 0777, 0, 0);
         fs::create_symlink(d / "mine.fnt", d / "open/MyFont.fnt");
         EXPECT_EQ(::lchown((d / "open/MyFont.fnt").c_str(), OtherUid, OtherGid), 0);
         return d / "open/MyFont.fnt";
       },
       nullptr, [&](const fs::path& d) { EXPECT_EQ(ReadFileBytes(d / "mine.fnt"), Font); }},
      {"the user's own link in a sticky folder", true,
       [&](const fs::path& d) {
         MakeFile(d / "mine.fnt", 0644);
         MakeDir(d / "shared", 01777, 0, 0);  // as /tmp
         fs::create_symlink(d / "mine.fnt", d / "shared/MyFont.fnt");
         // The link belongs to the user who follows it, so it is allowed even in root's sticky
         // folder.
         EXPECT_EQ(::lchown((d / "shared/MyFont.fnt").c_str(), Saver.Uid, Saver.Gid), 0);
         return d / "shared/MyFont.fnt";
       },
       nullptr,
       [&](const fs::path& d) {
         EXPECT_EQ(ReadFileBytes(d / "mine.fnt"), Font);
         EXPECT_EQ(LinkTarget(d / "shared/MyFont.fnt"), d / "mine.fnt");
         EXPECT_EQ(Entries(d), (std::vector<std::string>{"mine.fnt", "shared"}));
       }},
      {"hard link", false,
       [&](const fs::path& d) {
         MakeFile(d / "a", 0644);
         fs::create_hard_link(d / "a", d / "b");
         return d / "b";
       },
       nullptr,
       [&](const fs::path& d) {
         // Renaming a new file over "b" would leave "a" with the old contents. The two names stay
         // together only if the bytes are written into the existing file.
         EXPECT_TRUE(SameFile(d / "a", d / "b"));
         EXPECT_EQ(ReadFileBytes(d / "a"), Font);
       }},
      {"read-only file", false,
       [&](const fs::path& d) {
         // The folder is writable, so the file could be replaced by a rename; the save must still
         // respect the file's own mode.
         MakeFile(d / "f", 0444);
         return d / "f";
       },
       std::strerror(EACCES),
       [&](const fs::path& d) {
         EXPECT_EQ(ReadFileBytes(d / "f"), "old contents");
         EXPECT_EQ(Stat(d / "f").st_mode & 07777, 0444u);
         EXPECT_EQ(Entries(d), std::vector<std::string>{"f"});
       }},
      {"writable file in a read-only folder", false,
       [&](const fs::path& d) {
         MakeDir(d / "locked");
         MakeFile(d / "locked/f", 0644);
         // The folder is locked after the file is in it. From then on no temporary file can be
         // created beside it, so the save has to write into the existing one.
         fs::permissions(d / "locked", fs::perms(0555));
         return d / "locked/f";
       },
       nullptr,
       [&](const fs::path& d) {
         EXPECT_EQ(ReadFileBytes(d / "locked/f"), Font);
         EXPECT_EQ(Entries(d / "locked"), std::vector<std::string>{"f"});
       }},
      {"file with an ACL and an extended attribute", false,
       [&](const fs::path& d) {
         MakeFile(d / "f", 0640);
         EXPECT_EQ(std::system(("setfacl -m u:daemon:rw " + (d / "f").string()).c_str()), 0);
         EXPECT_EQ(::setxattr((d / "f").c_str(), "user.origin", "scan", 4, 0), 0);
         // Read back after setfacl has run, so that Check can compare the raw attribute before and
         // after the save.
         acl = Attribute(d / "f", "system.posix_acl_access");
         EXPECT_FALSE(acl.empty());
         return d / "f";
       },
       nullptr,
       [&](const fs::path& d) {
         EXPECT_EQ(ReadFileBytes(d / "f"), Font);
         // daemon keeps its rights and the owning group its read-only ones:
         // the group bits of the mode are the ACL's mask.
         EXPECT_EQ(Attribute(d / "f", "system.posix_acl_access"), acl);
         // The entry for daemon raises the mask to rw, so the group digit of the original 0640
         // reads 6.
         EXPECT_EQ(Stat(d / "f").st_mode & 07777, 0660u);
         EXPECT_EQ(Attribute(d / "f", "user.origin"), "scan");
         EXPECT_EQ(Entries(d), std::vector<std::string>{"f"});
       }},
      {"another user's group-writable file", true,
       [&](const fs::path& d) {
         // The saver may write through the group alone. A new file put in its place would belong
         // to the saver, which the owner check below would reveal.
         MakeFile(d / "f", 0664, OtherUid, Saver.Gid);
         return d / "f";
       },
       nullptr,
       [&](const fs::path& d) {
         EXPECT_EQ(ReadFileBytes(d / "f"), Font);
         EXPECT_EQ(Stat(d / "f").st_uid, OtherUid);
         EXPECT_EQ(Stat(d / "f").st_mode & 07777, 0664u);
       }},
      {"another user's file in a sticky folder", true,
       [&](const fs::path& d) {
         MakeDir(d / "shared", 01777, OtherUid, OtherGid);
         // In a sticky folder the saver may not rename over or delete another user's file, but
         // 0666 lets it write into that file.
         MakeFile(d / "shared/f", 0666, OtherUid, OtherGid);
         return d / "shared/f";
       },
       nullptr,
       [&](const fs::path& d) {
         EXPECT_EQ(ReadFileBytes(d / "shared/f"), Font);
         EXPECT_EQ(Stat(d / "shared/f").st_uid, OtherUid);
         EXPECT_EQ(Entries(d / "shared"), std::vector<std::string>{"f"});
       }},
      {"own file of a group the user is not in", true,
       [&](const fs::path& d) {
         // An ordinary user cannot give a new file to a group it is not in, so replacing this file
         // would lose its group.
         MakeFile(d / "f", 0640, Saver.Uid, OtherGid);
         return d / "f";
       },
       nullptr,
       [&](const fs::path& d) {
         EXPECT_EQ(ReadFileBytes(d / "f"), Font);
         EXPECT_EQ(Stat(d / "f").st_gid, OtherGid);
         EXPECT_EQ(Stat(d / "f").st_mode & 07777, 0640u);
       }},
      {"FIFO with a reader", false,
       [&](const fs::path& d) {
         EXPECT_EQ(::mkfifo((d / "fifo").c_str(), 0600), 0);
         EXPECT_EQ(::chown((d / "fifo").c_str(), Saver.Uid, Saver.Gid), 0);
         // Without O_NONBLOCK this open would wait for a writer, and the writer is started only
         // later.
         fifoReader = ::open((d / "fifo").c_str(), O_RDONLY | O_NONBLOCK);
         return d / "fifo";
       },
       nullptr,
       [&](const fs::path& d) {
         // The font fits the pipe's buffer, so the reader finds it all there.
         std::string got;
         char buffer[4096];
         ssize_t n = 0;
         while ((n = ::read(fifoReader, buffer, sizeof buffer)) > 0)
           got.append(buffer, static_cast<std::size_t>(n));
         ::close(fifoReader);
         EXPECT_EQ(got, Font);
         EXPECT_TRUE(fs::is_fifo(d / "fifo"));
       }},
      {"FIFO without a reader", false,
       [&](const fs::path& d) {
         // A non-blocking open for writing fails with ENXIO when nobody reads the FIFO; a blocking
         // one would wait for a reader that never comes.
         EXPECT_EQ(::mkfifo((d / "fifo").c_str(), 0600), 0);
         EXPECT_EQ(::chown((d / "fifo").c_str(), Saver.Uid, Saver.Gid), 0);
         return d / "fifo";
       },
       std::strerror(ENXIO), [&](const fs::path& d) { EXPECT_TRUE(fs::is_fifo(d / "fifo")); }},
      {"FIFO whose reader stopped reading", false,
       [&](const fs::path& d) {
         EXPECT_EQ(::mkfifo((d / "fifo").c_str(), 0600), 0);
         EXPECT_EQ(::chown((d / "fifo").c_str(), Saver.Uid, Saver.Gid), 0);
         // The reader comes first, because the non-blocking open for writing below needs one.
         fifoReader = ::open((d / "fifo").c_str(), O_RDONLY | O_NONBLOCK);
         const int writer = ::open((d / "fifo").c_str(), O_WRONLY | O_NONBLOCK);
         const std::string page(4096, 'x');
         // Fills the pipe until a write fails: with the usual 65536-byte buffer that takes 16
         // pages. The bytes stay after the writer closes because the reader is still open, so the
         // save finds no room.
         while (::write(writer, page.data(), page.size()) > 0) {
         }
         ::close(writer);
         return d / "fifo";
       },
       stalled,
       [&](const fs::path& d) {
         ::close(fifoReader);
         EXPECT_TRUE(fs::is_fifo(d / "fifo"));
       }},
      {"terminal whose output is stopped", false,
       [&](const fs::path&) {
         ptyMaster = ::posix_openpt(O_RDWR | O_NOCTTY);
         EXPECT_TRUE(ptyMaster >= 0 && ::grantpt(ptyMaster) == 0 && ::unlockpt(ptyMaster) == 0);
         const std::string terminal = ::ptsname(ptyMaster);
         // Kept open until Check, so the terminal and its stopped output last through the save.
         // O_NOCTTY keeps it from becoming this process's controlling terminal.
         ptySlave = ::open(terminal.c_str(), O_RDWR | O_NOCTTY);
         // As after an XOFF from the far end: a write waits until output resumes.
         EXPECT_EQ(::tcflow(ptySlave, TCOOFF), 0);
         EXPECT_EQ(::chown(terminal.c_str(), Saver.Uid, Saver.Gid), 0);
         return terminal;
       },
       stalled,
       [&](const fs::path&) {
         ::close(ptySlave);
         ::close(ptyMaster);
       }},
      {"character device", false, [](const fs::path&) { return fs::path("/dev/null"); }, nullptr,
       [](const fs::path&) { EXPECT_TRUE(fs::is_character_file("/dev/null")); }},
      {"250-byte name", false,
       [&](const fs::path& d) {
         MakeFile(d / longName, 0644);
         return d / longName;
       },
       nullptr,
       [&](const fs::path& d) {
         EXPECT_EQ(ReadFileBytes(d / longName), Font);
         EXPECT_EQ(Entries(d), std::vector<std::string>{longName});
       }},
      {"folder in the file's place", false,
       [&](const fs::path& d) {
         MakeDir(d / "taken");
         return d / "taken";
       },
       std::strerror(EISDIR),
       [&](const fs::path& d) {
         // The folder must not be removed or swapped for a file, and nothing may be left inside or
         // beside it.
         EXPECT_TRUE(fs::is_directory(d / "taken"));
         EXPECT_TRUE(Entries(d / "taken").empty());
         EXPECT_EQ(Entries(d), std::vector<std::string>{"taken"});
       }},
      {"missing folder", false, [](const fs::path& d) { return d / "missing/MyFont.fnt"; },
       std::strerror(ENOENT), [&](const fs::path& d) { EXPECT_TRUE(Entries(d).empty()); }},
  };

  for (std::size_t i = 0; i < cases.size(); ++i) {
    const TSaveCase& c = cases[i];
    if (c.NeedsRoot && !Saver.Drop) continue;  // only root can make another user's file
    SCOPED_TRACE(c.Name);
    // The row's index names its folder, so the exact listings see no other row's files.
    const fs::path dir = Dir.Path / std::to_string(i);
    MakeDir(dir);
    const std::string name = c.Make(dir);
    const std::string message = Save(name);
    // The message carries the name that was asked for, even when that is a link and the trouble
    // lies behind it.
    EXPECT_EQ(message, c.Error != nullptr ? SaveMessage(name, c.Error) : "");
    c.Check(dir);
  }
}

// The kill for passing the file size limit stands for a crash while the new
// file is written: the old file stays as it was and no temporary file is left.
TEST_F(SaveTargetTest, CrashWhileWritingLeavesNothingBehind) {
  for (const bool hadFile : {true, false}) {
    SCOPED_TRACE(hadFile ? "over an old file" : "new file");
    const fs::path dir = Dir.Path / (hadFile ? "old" : "new");
    MakeDir(dir);
    if (hadFile) MakeFile(dir / "f");
    // SaveInChild() is called directly because Save() would report the kill expected here as a
    // failure. The lambda runs in the child, so the limit does not touch the test program.
    const TSaveResult result = SaveInChild(dir / "f", [] {
      ::prctl(PR_SET_DUMPABLE, 0);  // no core file
      struct rlimit limit {};
      ::getrlimit(RLIMIT_FSIZE, &limit);
      // Lowers the soft limit alone. A write that crosses 100 bytes is cut short there, and the
      // next one, starting at the limit, raises SIGXFSZ.
      limit.rlim_cur = 100;
      ::setrlimit(RLIMIT_FSIZE, &limit);
      // If the signal were ignored, as a parent process may have arranged, the write would fail
      // with EFBIG and the child would live on.
      std::signal(SIGXFSZ, SIG_DFL);
    });
    EXPECT_TRUE(WIFSIGNALED(result.Status) && WTERMSIG(result.Status) == SIGXFSZ)
        << "the saving process ended with status " << result.Status;
    if (hadFile) {
      EXPECT_EQ(Entries(dir), std::vector<std::string>{"f"});
      EXPECT_EQ(ReadFileBytes(dir / "f"), "old contents");
    } else {
      // With no old file to keep, the folder must be as empty as before the save.
      EXPECT_EQ(Entries(dir), std::vector<std::string>{});
    }
  }
}

TEST_F(SaveTargetTest, FailureWritingInPlaceSaysTheFileMayBeIncomplete) {
  const std::string name = Dir / "a";
  WriteFileBytes(name, "old contents");
  // The second name forces the save to write into the existing file, where a failure can leave it
  // part new and part missing.
  fs::create_hard_link(name, Dir / "b");

  std::string message;
  try {
    // Runs in this process, not a child: the expected outcome is an EFBIG error that can be
    // caught, not a kill.
    const TFileSizeLimit limit(100);
    WriteDownloadFile(name, HeaderOptions{}, 128, 255, Symbols);
  } catch (const std::runtime_error& e) {
    message = e.what();
  }

  EXPECT_EQ(message,
            SaveMessage(name, std::strerror(EFBIG), " (файл может быть записан не полностью)"));
  // Still one file under both names, so the failed save really was writing in place.
  EXPECT_TRUE(SameFile(name, Dir / "b"));
}

// Runs the check alone on each target, compares the folder before and after, and follows each
// approval with a real save to see that the two agree.
TEST_F(SaveTargetTest, TheCheckBeforeAPassRefusesWhatASaveWouldAndCreatesNothing) {
  struct Case {
    const char* Name;
    std::function<std::string(const fs::path& dir)> Make;
    const char* Error;  // nullptr: the save may go ahead
  };
  std::vector<Case> cases = {
      {"new file", [](const fs::path& d) { return d / "MyFont.fnt"; }, nullptr},
      {"missing folder", [](const fs::path& d) { return d / "missing/MyFont.fnt"; },
       std::strerror(ENOENT)},
      {"read-only folder",
       [&](const fs::path& d) {
         // Mode 0555 blocks the creation of a new file; the next case shows that an existing
         // writable file in such a folder is accepted.
         MakeDir(d / "ro", 0555);
         return d / "ro/MyFont.fnt";
       },
       std::strerror(EACCES)},
      {"writable file in a read-only folder",
       [&](const fs::path& d) {
         MakeDir(d / "ro", 0755);
         MakeFile(d / "ro/f", 0640);
         ::chmod((d / "ro").c_str(), 0555);
         return d / "ro/f";
       },
       nullptr},
      {"read-only file",
       [&](const fs::path& d) {
         MakeFile(d / "f", 0440);
         return d / "f";
       },
       std::strerror(EACCES)},
      {"folder in the file's place",
       [&](const fs::path& d) {
         MakeDir(d / "f");
         return d / "f";
       },
       std::strerror(EISDIR)},
      {"file in the folder's place",
       [&](const fs::path& d) {
         // A plain file stands where the path needs a folder, which gives ENOTDIR, unlike the
         // ENOENT of a missing one.
         MakeFile(d / "f", 0640);
         return d / "f/MyFont.fnt";
       },
       std::strerror(ENOTDIR)},
      {"dangling link into a missing folder",
       [&](const fs::path& d) {
         // A dangling link is no obstacle in itself; this one is refused because the folder its
         // target would go in does not exist.
         fs::create_symlink("missing/f", d / "link");
         return d / "link";
       },
       std::strerror(ENOENT)},
  };
  // Only root can make another user's link.
  if (Saver.Drop) {
    cases.push_back({"another user's link in a sticky folder",
                     [&](const fs::path& d) {
                       MakeFile(d / "mine.fnt", 0644);
                       MakeDir(d / "shared", 01777, 0, 0);
                       fs::create_symlink(d / "mine.fnt", d / "shared/MyFont.fnt");
                       EXPECT_EQ(::lchown((d / "shared/MyFont.fnt").c_str(), OtherUid, OtherGid),
                                 0);
                       return d / "shared/MyFont.fnt";
                     },
                     std::strerror(EACCES)});
  }
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const fs::path dir = Dir.Path / std::to_string(i++);
    MakeDir(dir);
    const std::string name = c.Make(dir);
    // Listed after Make, so the target's own files are in both lists and any difference comes from
    // the check.
    std::vector<std::string> before;
    for (const auto& e : fs::recursive_directory_iterator(dir)) before.push_back(e.path());
    EXPECT_EQ(Save(name, true), c.Error != nullptr ? SaveMessage(name, c.Error) : "");
    std::vector<std::string> after;
    for (const auto& e : fs::recursive_directory_iterator(dir)) after.push_back(e.path());
    EXPECT_EQ(after, before) << "nothing is created";
    // The real save comes after the comparison, since it may create files itself. It goes to the
    // same target, so a check that was too lenient fails here.
    if (c.Error == nullptr) {
      EXPECT_EQ(Save(name), "") << "the save agrees";
    }
  }
}

}  // namespace
