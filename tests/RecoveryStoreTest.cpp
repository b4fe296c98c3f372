#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>

#include "RecoveryStore.h"
#include "TempDir.h"

namespace {

namespace fs = std::filesystem;

// A font of codes 65..67 with a few dots, one code left to the printer, and
// a target name that is not UTF-8 and holds a line break.
TRecoveryCopy SampleCopy(const std::string& fileName = "/home/u/\xff\xfe\nшрифт.fnt") {
  TRecoveryCopy copy;
  copy.FileName = fileName;
  copy.FirstCode = 65;
  copy.LastCode = 67;
  copy.Options.CopyRomToRam = false;
  copy.Options.DefineUserDefinedCharacters = false;
  for (int code = 65; code <= 67; ++code) copy.Symbols.emplace_back(code);
  copy.Symbols[0].Dots[0][7] = 1;
  copy.Symbols[0].Dots[10][0] = 1;
  copy.Symbols[2].Dots[5][3] = 1;
  copy.Symbols[1].LeftToPrinter = true;
  copy.WrittenAt = 1'800'000'000;
  return copy;
}

void ExpectSame(const TRecoveryCopy& a, const TRecoveryCopy& b) {
  EXPECT_EQ(a.FileName, b.FileName);
  EXPECT_EQ(a.FirstCode, b.FirstCode);
  EXPECT_EQ(a.LastCode, b.LastCode);
  EXPECT_EQ(a.Options, b.Options);
  EXPECT_EQ(a.WrittenAt, b.WrittenAt);
  EXPECT_EQ(a.ShownCode, b.ShownCode);
  ASSERT_EQ(a.Symbols.size(), b.Symbols.size());
  for (std::size_t i = 0; i < a.Symbols.size(); ++i) {
    EXPECT_EQ(a.Symbols[i].Code, b.Symbols[i].Code);
    EXPECT_EQ(a.Symbols[i].Dots, b.Symbols[i].Dots) << "code " << int(a.Symbols[i].Code);
    EXPECT_EQ(a.Symbols[i].LeftToPrinter, b.Symbols[i].LeftToPrinter);
    EXPECT_EQ(a.Symbols[i].FileAttribute, b.Symbols[i].FileAttribute);
  }
}

// Runs work in a child process; whether it ended on its own within the
// time, instead of waiting for a FIFO or a device.
bool EndsInTime(const std::function<void()>& work) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(30);
    try {
      work();
    } catch (...) {
    }
    ::_exit(0);
  }
  int status = 0;
  return ::waitpid(child, &status, 0) == child && WIFEXITED(status);
}

class RecoveryStoreTest : public ::testing::Test {
 protected:
  // The copies whose programs have ended, as the next program to start finds
  // them; fails on any problem unless asked for them.
  std::vector<TFoundCopy> Stale(std::vector<std::string>* problems = nullptr) {
    std::vector<std::string> found;
    auto copies = Next.StaleCopies(found);
    if (problems != nullptr) {
      *problems = found;
    } else {
      EXPECT_TRUE(found.empty()) << found.front();
    }
    return copies;
  }
  // The program writing copies ends without removing them, as if killed.
  void Dies() { Store = std::make_unique<TRecoveryStore>(Folder); }
  std::set<std::string> Files() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(Folder)) {
      const std::string name = entry.path().filename().string();
      if (!name.ends_with(".lock")) names.insert(name);
    }
    return names;
  }

  TTempDir Dir;
  fs::path Folder = Dir.Path / "data/dotfont/recovery";
  std::unique_ptr<TRecoveryStore> Store = std::make_unique<TRecoveryStore>(Folder);
  TRecoveryStore Next{Folder};
};

TEST_F(RecoveryStoreTest, WritesReadsBackAndRemoves) {
  EXPECT_TRUE(Stale().empty()) << "no folder yet";
  const mode_t mask = ::umask(0);
  const TRecoveryCopy older = SampleCopy();
  TRecoveryCopy newer = SampleCopy("/tmp/MyFont.fnt");
  newer.WrittenAt = older.WrittenAt + 60;
  Store->Write(older);
  Store->Write(newer);
  ::umask(mask);
  EXPECT_EQ(fs::status(Folder).permissions(), fs::perms::owner_all) << "private from the start";
  EXPECT_TRUE(Stale().empty()) << "the copies of a running program";

  // A second write replaces the first: one copy per target and program.
  newer.Symbols[2].Dots[0][0] = 1;
  Store->Write(newer);
  EXPECT_EQ(Files().size(), 2u);
  const fs::path olderPath = Store->CopyPath(older.FileName);
  Dies();

  auto copies = Stale();
  ASSERT_EQ(copies.size(), 2u);
  ExpectSame(copies[0].Copy, newer);
  ExpectSame(copies[1].Copy, older);
  EXPECT_EQ(copies[1].Path, olderPath);

  Next.RemoveFound(copies[1]);
  copies.clear();
  copies = Stale();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].Copy.FileName, newer.FileName);
  copies.clear();

  Store->Write(older);
  Store->Remove(older.FileName);
  EXPECT_NO_THROW(Store->Remove(older.FileName)) << "already gone";
  Dies();
  EXPECT_EQ(Stale().size(), 1u) << "only the dead program's copy";
}

// A copy is offered to one program at a time: the first to find it holds it.
TEST_F(RecoveryStoreTest, ACopyIsOfferedToOneProgramAtATime) {
  Store->Write(SampleCopy());
  Dies();
  std::vector<TFoundCopy> first = Stale();
  ASSERT_EQ(first.size(), 1u);
  TRecoveryStore other(Folder);
  std::vector<std::string> problems;
  EXPECT_TRUE(other.StaleCopies(problems).empty()) << "held by the first";
  first.clear();
  EXPECT_EQ(other.StaleCopies(problems).size(), 1u) << "let go";
}

// The copy of a program that died is offered to the next program to start,
// also while another program keeps a copy of the same font; that program's
// save removes its own copy only.
TEST_F(RecoveryStoreTest, ADeadProgramsCopyOutlivesAnotherProgramOnTheSameFont) {
  const TRecoveryCopy theirs = SampleCopy("/tmp/MyFont.fnt");
  auto theirLock = Store->Lock(theirs.FileName);
  ASSERT_NE(theirLock, nullptr);
  Store->Write(theirs);

  TRecoveryStore second(Folder);
  std::vector<std::string> problems;
  EXPECT_TRUE(second.StaleCopies(problems).empty()) << "its program runs";
  EXPECT_EQ(second.Lock(theirs.FileName), nullptr);

  const fs::path theirPath = Store->CopyPath(theirs.FileName);
  // Killed: the system lets its locks go.
  theirLock.reset();
  Store.reset();
  const auto lock = second.Lock(theirs.FileName);
  ASSERT_NE(lock, nullptr) << "the font is the second program's now";
  TRecoveryCopy mine = theirs;
  mine.Symbols[0].Dots = {};
  mine.WrittenAt += 10;
  second.Write(mine);

  auto copies = Stale();
  ASSERT_EQ(copies.size(), 1u) << "the dead program's copy, not the running one's";
  EXPECT_EQ(copies[0].Path, theirPath);
  ExpectSame(copies[0].Copy, theirs);

  second.Remove(mine.FileName);
  EXPECT_TRUE(fs::exists(theirPath)) << "saving ends the second program's copy only";
  Next.RemoveFound(copies[0]);
  EXPECT_TRUE(Files().empty());
}

TEST_F(RecoveryStoreTest, FailedWriteKeepsThePreviousCopyWhole) {
  const TRecoveryCopy previous = SampleCopy();
  Store->Write(previous);
  TRecoveryCopy next = SampleCopy();
  next.Symbols[1].Dots[3][3] = 1;
  const std::string copyName = Store->CopyPath(previous.FileName).filename().string();

  {
    // The disk fills part way through the write.
    const TFileSizeLimit limit(100);
    EXPECT_THROW(Store->Write(next), ERecoveryError);
  }
  EXPECT_EQ(Files(), std::set<std::string>{copyName}) << "nothing left behind";

  // The program dies part way through the write.
  const pid_t child = ::fork();
  if (child == 0) {
    const struct rlimit noCore {
    }, small{100, 100};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::setrlimit(RLIMIT_FSIZE, &small);
    std::signal(SIGXFSZ, SIG_DFL);
    try {
      Store->Write(next);
    } catch (...) {
    }
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
  Dies();

  const auto copies = Stale();
  ASSERT_EQ(copies.size(), 1u);
  ExpectSame(copies[0].Copy, previous);
  EXPECT_EQ(Files(), std::set<std::string>{copyName}) << "a half-written file is cleared";
}

TEST_F(RecoveryStoreTest, DamagedOrForeignCopyIsMovedAsideNotLoaded) {
  const std::string good = EncodeRecoveryCopy(SampleCopy());
  const std::size_t dots = good.find("code 65 0 ") + 10;
  struct TCase {
    const char* Name;
    std::string Bytes;
    const char* Reason;
  };
  std::string flipped = good;
  flipped[dots] = flipped[dots] == '0' ? '1' : '0';
  std::string unknown = good;
  unknown.replace(unknown.find("version 1"), 9, "version x");
  const TCase cases[] = {
      {"one bit flipped", flipped, "контрольная сумма"},
      {"cut short", good.substr(0, good.size() - 20), "длина"},
      {"an unknown version", unknown, "неизвестной версией"},
      {"empty", "", "не копия"},
      {"something else", "MZ\x90\x00", "не копия"},
      {"longer than any copy", good + std::string(MaxRecoveryCopySize, ' '), "длиннее"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const fs::path path = Folder / "0123456789abcdef.fedcba9876543210.recovery";
    Store->Write(SampleCopy("/tmp/good.fnt"));
    WriteFileBytes(path, c.Bytes);
    Dies();

    std::vector<std::string> problems;
    const auto copies = Stale(&problems);
    ASSERT_EQ(copies.size(), 1u) << "the good copy still comes back";
    EXPECT_EQ(copies[0].Copy.FileName, "/tmp/good.fnt");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("«" + path.string() + "»"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find(c.Reason), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("«" + path.string() + ".damaged»"), std::string::npos);
    EXPECT_EQ(ReadFileBytes(path.string() + ".damaged"), c.Bytes) << "kept as it was";
    EXPECT_FALSE(fs::exists(path));

    Stale(nullptr);  // asked once only
    fs::remove_all(Folder);
  }
}

// A newer dotfont's copy is neither taken in part nor hidden: it stays where
// its own version finds it, and each start says that it is there.
TEST_F(RecoveryStoreTest, ACopyOfANewerVersionIsLeftInPlaceAndNamed) {
  std::string newer = EncodeRecoveryCopy(SampleCopy());
  newer.replace(newer.find("version 1"), 9, "version 9");
  fs::create_directories(Folder);
  const fs::path path = Folder / "0123456789abcdef.fedcba9876543210.recovery";
  WriteFileBytes(path, newer);
  for (int start = 0; start < 2; ++start) {
    std::vector<std::string> problems;
    EXPECT_TRUE(Stale(&problems).empty());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "Копия для восстановления «" + path.string() +
                               "» не загружена: копия записана более новой версией dotfont "
                               "(версия 9). Она оставлена на месте.");
    EXPECT_EQ(ReadFileBytes(path), newer);
  }
}

// The attribute byte a character keeps from its file comes back with it;
// only a copy that holds one is of the version that older programs cannot read.
TEST_F(RecoveryStoreTest, AnAttributeByteKeptFromTheFileComesBack) {
  TRecoveryCopy copy = SampleCopy();
  EXPECT_NE(EncodeRecoveryCopy(copy).find("version 1\n"), std::string::npos);
  // The writer would set the descender bit: 0x8B.
  copy.Symbols[0].FileAttribute = 0x0B;
  copy.Symbols[0].FileDots = copy.Symbols[0].Dots;
  // As the writer computes it: nothing to keep.
  copy.Symbols[2].FileAttribute = 0x57;
  copy.Symbols[2].FileDots = copy.Symbols[2].Dots;
  const std::string bytes = EncodeRecoveryCopy(copy);
  EXPECT_NE(bytes.find("version 2\n"), std::string::npos);
  copy.Symbols[2].FileAttribute.reset();
  ExpectSame(DecodeRecoveryCopy(bytes), copy);
}

// The code on screen comes back; a copy needs the version of what it holds.
TEST_F(RecoveryStoreTest, TheCodeOnScreenComesBack) {
  TRecoveryCopy copy = SampleCopy();
  copy.ShownCode = 66;
  const std::string shown = EncodeRecoveryCopy(copy);
  EXPECT_NE(shown.find("version 3\n"), std::string::npos);
  ExpectSame(DecodeRecoveryCopy(shown), copy);
  copy.Symbols[0].FileAttribute = 0x0B;
  copy.Symbols[0].FileDots = copy.Symbols[0].Dots;
  ExpectSame(DecodeRecoveryCopy(EncodeRecoveryCopy(copy)), copy);
}

TEST_F(RecoveryStoreTest, LockKeepsTheFontFromOtherProgramsUntilItsOwnerDies) {
  const TRecoveryCopy copy = SampleCopy();
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t owner = ::fork();
  if (owner == 0) {
    TRecoveryStore store(Folder);
    const auto lock = store.Lock(copy.FileName);
    store.Write(copy);
    const char yes = lock ? 'y' : 'n';
    (void)!::write(ready[1], &yes, 1);
    ::pause();
    ::_exit(0);
  }
  ::close(ready[1]);
  char answer = 0;
  ASSERT_EQ(::read(ready[0], &answer, 1), 1);
  ::close(ready[0]);
  ASSERT_EQ(answer, 'y');

  EXPECT_EQ(Store->Lock(copy.FileName), nullptr) << "held by the running program";
  EXPECT_NE(Store->Lock("/tmp/another.fnt"), nullptr) << "a lock per target";
  EXPECT_TRUE(Stale().empty()) << "a running program's copy is not stale";

  ::kill(owner, SIGKILL);
  ::waitpid(owner, nullptr, 0);
  const auto lockFiles = [&] {
    std::size_t count = 0;
    for (const auto& entry : fs::directory_iterator(Folder))
      count += entry.path().extension() == ".lock";
    return count;
  };
  {
    const auto lock = Store->Lock(copy.FileName);
    EXPECT_NE(lock, nullptr) << "released when its program died";
    auto copies = Stale();
    EXPECT_EQ(copies.size(), 1u) << "the dead program's copy, once nobody holds it";
    EXPECT_EQ(lockFiles(), 1u) << "a held lock stays; the dead program's are cleared";
    Next.RemoveFound(copies.at(0));
  }
  Stale();
  EXPECT_EQ(lockFiles(), 0u) << "unused lock files are cleared";
}

// The folder is the user's own and nobody else may write it: otherwise the
// copies are neither written nor read there, and nothing in it is touched.
TEST_F(RecoveryStoreTest, AFolderOthersMayWriteOrOwnIsNotUsed) {
  struct TCase {
    const char* Name;
    std::function<fs::path()> Spoil;  // the folder, spoilt
    const char* Reason;
  };
  const TCase cases[] = {
      {"writable by others",
       [&] {
         fs::permissions(Folder, fs::perms(0777));
         return Folder;
       },
       "в неё могут писать другие пользователи"},
      {"writable by the group",
       [&] {
         fs::permissions(Folder, fs::perms(0770));
         return Folder;
       },
       "в неё могут писать другие пользователи"},
      {"another user's",
       [&] {
         // Only root can give a folder away; anyone else finds one of root's.
         if (::geteuid() != 0) return fs::path("/");
         EXPECT_EQ(::chown(Folder.c_str(), 65534, 65534), 0);
         return Folder;
       },
       "её владелец — другой пользователь"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A copy of a program that died, planted or real: neither offered nor moved.
    Store->Write(SampleCopy());
    Dies();
    const std::set<std::string> before = Files();
    const fs::path folder = c.Spoil();
    TRecoveryStore store(folder);
    std::vector<std::string> problems;
    EXPECT_TRUE(store.StaleCopies(problems).empty()) << "nothing of it is offered";
    EXPECT_TRUE(problems.empty());
    for (const std::function<void()>& use :
         {std::function<void()>([&] { store.Lock("/tmp/MyFont.fnt"); }),
          std::function<void()>([&] { store.Write(SampleCopy()); })}) {
      try {
        use();
        ADD_FAILURE() << "used";
      } catch (const ERecoveryError& e) {
        EXPECT_EQ(std::string(e.what()), "Папка копий для восстановления «" + folder.string() +
                                             "» не используется: " + c.Reason);
      }
    }
    EXPECT_EQ(Files(), before) << "nothing touched";
    fs::remove_all(Folder);
  }
}

// Whatever sits in the folder, the program follows no link, waits for no FIFO
// and reads no more than a copy can hold.
TEST_F(RecoveryStoreTest, EntriesThatAreNoPlainFilesAreNeitherFollowedNorWaitedFor) {
  const std::string target = "/tmp/MyFont.fnt";
  Store->Write(SampleCopy("/tmp/other.fnt"));
  const std::string key = Store->CopyPath(target).filename().string().substr(0, 16);
  const fs::path lock = Folder / (key + ".lock");
  const fs::path copy = Folder / (key + ".fedcba9876543210.recovery");
  const fs::path aside = copy.string() + ".damaged";
  const std::string victim = Dir / "victim";
  struct TCase {
    const char* Name;
    std::function<void()> Plant;
    bool IsLock;  // else it is a copy, set aside as damaged
  };
  const TCase cases[] = {
      {"a lock file that links elsewhere", [&] { fs::create_symlink(victim, lock); }, true},
      {"a FIFO as the lock file", [&] { ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); }, true},
      {"a FIFO as a copy", [&] { ASSERT_EQ(::mkfifo(copy.c_str(), 0600), 0); }, false},
      {"a copy that links to an endless device", [&] { fs::create_symlink("/dev/zero", copy); },
       false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Plant();
    if (c.IsLock) {
      // In a child: a lock that waited would hold the test.
      const pid_t child = ::fork();
      if (child == 0) {
        ::alarm(30);
        try {
          Store->Lock(target);
        } catch (const ERecoveryError& e) {
          ::_exit(std::string(e.what()).find("это не обычный файл") != std::string::npos ? 0 : 1);
        }
        ::_exit(2);
      }
      int status = 0;
      ::waitpid(child, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "refused: " << status;
      EXPECT_FALSE(fs::exists(victim)) << "the link's target is not made";
    }
    EXPECT_TRUE(EndsInTime([&] {
      std::vector<std::string> problems;
      Next.StaleCopies(problems);
    })) << "the start-up waits";
    if (c.IsLock) {
      fs::remove(lock);
    } else {
      EXPECT_TRUE(fs::is_symlink(fs::symlink_status(aside)) ||
                  fs::is_fifo(fs::symlink_status(aside)))
          << "set aside as it is";
      fs::remove(aside);
    }
  }
}

}  // namespace
