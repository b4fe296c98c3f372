#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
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
  ASSERT_EQ(a.Symbols.size(), b.Symbols.size());
  for (std::size_t i = 0; i < a.Symbols.size(); ++i) {
    EXPECT_EQ(a.Symbols[i].Code, b.Symbols[i].Code);
    EXPECT_EQ(a.Symbols[i].Dots, b.Symbols[i].Dots) << "code " << int(a.Symbols[i].Code);
    EXPECT_EQ(a.Symbols[i].LeftToPrinter, b.Symbols[i].LeftToPrinter);
  }
}

class RecoveryStoreTest : public ::testing::Test {
 protected:
  // The copies no program holds; fails on any problem unless asked for them.
  std::vector<TFoundCopy> Stale(std::vector<std::string>* problems = nullptr) {
    std::vector<std::string> found;
    auto copies = Store.StaleCopies(found);
    if (problems != nullptr) {
      *problems = found;
    } else {
      EXPECT_TRUE(found.empty()) << found.front();
    }
    return copies;
  }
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
  TRecoveryStore Store{Folder};
};

TEST_F(RecoveryStoreTest, WritesReadsBackAndRemoves) {
  EXPECT_TRUE(Stale().empty()) << "no folder yet";
  const TRecoveryCopy older = SampleCopy();
  TRecoveryCopy newer = SampleCopy("/tmp/MyFont.fnt");
  newer.WrittenAt = older.WrittenAt + 60;
  Store.Write(older);
  Store.Write(newer);
  EXPECT_EQ(fs::status(Folder).permissions() & fs::perms::all, fs::perms::owner_all);

  auto copies = Stale();
  ASSERT_EQ(copies.size(), 2u);
  ExpectSame(copies[0].Copy, newer);
  ExpectSame(copies[1].Copy, older);
  EXPECT_EQ(copies[1].Path, Store.CopyPath(older.FileName));

  // A second write replaces the first: one copy per target.
  newer.Symbols[2].Dots[0][0] = 1;
  Store.Write(newer);
  copies = Stale();
  ASSERT_EQ(copies.size(), 2u);
  ExpectSame(copies[0].Copy, newer);

  Store.Remove(older.FileName, false);
  copies = Stale();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].Copy.FileName, newer.FileName);
  EXPECT_NO_THROW(Store.Remove(older.FileName, false)) << "already gone";
}

TEST_F(RecoveryStoreTest, CopySetAsideSurvivesTheNextWriteUntilTheFontIsSaved) {
  TRecoveryCopy declined = SampleCopy();
  Store.Write(declined);
  Store.SetAside(declined.FileName);
  Store.SetAside(declined.FileName);  // nothing left to set aside
  TRecoveryCopy current = SampleCopy();
  current.Symbols[0].Dots = {};
  current.WrittenAt += 10;
  Store.Write(current);
  ASSERT_EQ(Stale().size(), 2u);

  Store.Remove(current.FileName, false);
  auto copies = Stale();
  ASSERT_EQ(copies.size(), 1u);
  ExpectSame(copies[0].Copy, declined);

  Store.Write(current);
  Store.Remove(current.FileName, true);
  EXPECT_TRUE(Stale().empty());
}

TEST_F(RecoveryStoreTest, FailedWriteKeepsThePreviousCopyWhole) {
  const TRecoveryCopy previous = SampleCopy();
  Store.Write(previous);
  TRecoveryCopy next = SampleCopy();
  next.Symbols[1].Dots[3][3] = 1;
  const std::string copyName = Store.CopyPath(previous.FileName).filename().string();

  {
    // The disk fills part way through the write.
    const TFileSizeLimit limit(100);
    EXPECT_THROW(Store.Write(next), ERecoveryError);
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
      Store.Write(next);
    } catch (...) {
    }
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
  EXPECT_EQ(Files().size(), 2u) << "the half-written file";

  const auto copies = Stale();
  ASSERT_EQ(copies.size(), 1u);
  ExpectSame(copies[0].Copy, previous);
  EXPECT_EQ(Files(), std::set<std::string>{copyName}) << "the half-written file is cleared";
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
  std::string newer = good;
  newer.replace(newer.find("version 1"), 9, "version 2");
  const TCase cases[] = {
      {"one bit flipped", flipped, "контрольная сумма"},
      {"cut short", good.substr(0, good.size() - 20), "длина"},
      {"a later version", newer, "неизвестной версией"},
      {"empty", "", "не копия"},
      {"something else", "MZ\x90\x00", "не копия"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const fs::path path = Folder / "0123456789abcdef.recovery";
    fs::create_directories(Folder);
    WriteFileBytes(path, c.Bytes);
    Store.Write(SampleCopy("/tmp/good.fnt"));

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

TEST_F(RecoveryStoreTest, LockKeepsACopyFromOtherProgramsUntilItsOwnerDies) {
  const TRecoveryCopy copy = SampleCopy();
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t owner = ::fork();
  if (owner == 0) {
    const auto lock = Store.Lock(copy.FileName);
    Store.Write(copy);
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

  EXPECT_EQ(Store.Lock(copy.FileName), nullptr) << "held by the running program";
  EXPECT_NE(Store.Lock("/tmp/another.fnt"), nullptr) << "a lock per target";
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
    const auto lock = Store.Lock(copy.FileName);
    EXPECT_NE(lock, nullptr) << "released when its program died";
    Store.Remove(copy.FileName, false);
    EXPECT_TRUE(Stale().empty());
    EXPECT_EQ(lockFiles(), 1u) << "a held lock stays, copy or none";
    Store.Write(copy);
  }
  EXPECT_EQ(Stale().size(), 1u) << "the dead program's copy, once nobody holds it";
  Store.Remove(copy.FileName, false);
  Stale();
  EXPECT_EQ(lockFiles(), 0u) << "unused lock files are cleared";
}

}  // namespace
