#include <gtest/gtest.h>
#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "GlyphBank.h"

namespace {

// A character's own dots: its code point's low bits down the first columns.
std::optional<TDots> DotsOf(char32_t character) {
  TDots dots{};
  for (int bit = 0; bit < 8; ++bit) dots[bit % 2 == 0 ? 0 : 2][bit] = (character >> bit & 1);
  dots[4][0] = 1;  // never blank
  return dots;
}

// A source that notes the threads it draws on. With company, a thread waits
// until another has drawn too, so one thread that starts first and is quick
// cannot draw them all before the others start on a busy machine.
struct TCountingSource {
  bool WaitForCompany = false;
  std::mutex Lock;
  std::condition_variable Drawn;
  std::set<std::thread::id> Threads;

  TGlyphSource Source() {
    return [this]() -> TCharacterDots {
      return [this](char32_t character) {
        std::unique_lock guard(Lock);
        Threads.insert(std::this_thread::get_id());
        Drawn.notify_all();
        // Bounded only to catch a hang.
        if (WaitForCompany) {
          Drawn.wait_for(guard, std::chrono::seconds(20), [this] { return Threads.size() > 1; });
        }
        return DotsOf(character);
      };
    };
  }
};

// While it lives, no thread can be started: each would need a stack larger
// than any address space.
class TNoMoreThreads {
 public:
  TNoMoreThreads() {
    pthread_getattr_default_np(&Saved);
    pthread_attr_t huge;
    pthread_attr_init(&huge);
    pthread_attr_setstacksize(&huge, std::size_t{1} << 62);
    Refused = pthread_setattr_default_np(&huge) == 0 && !Starts();
    pthread_attr_destroy(&huge);
  }
  ~TNoMoreThreads() {
    pthread_setattr_default_np(&Saved);
    pthread_attr_destroy(&Saved);
  }
  TNoMoreThreads(const TNoMoreThreads&) = delete;
  TNoMoreThreads& operator=(const TNoMoreThreads&) = delete;

  bool Refused = false;  // whether starting a thread fails as it should

 private:
  static bool Starts() {
    try {
      std::thread([] {}).join();
      return true;
    } catch (const std::system_error&) {
      return false;
    }
  }
  pthread_attr_t Saved;
};

std::vector<char32_t> ManyCharacters() {
  std::vector<char32_t> characters;
  for (char32_t c = 0x0400; c < 0x0500; ++c) characters.push_back(c);
  return characters;
}

TEST(MakeGlyphBank, DrawsEveryCharacterOnTheThreadsItStarts) {
  const std::vector<char32_t> characters = ManyCharacters();
  TGlyphBank expected;
  for (const char32_t c : characters) expected.Add(c, DotsOf(c));

  TCountingSource machine;
  machine.WaitForCompany = std::thread::hardware_concurrency() > 1;
  EXPECT_EQ(MakeGlyphBank(machine.Source(), characters), expected);
  if (std::thread::hardware_concurrency() > 1) {
    EXPECT_GT(machine.Threads.size(), 1u);
  }

  // Where the system starts no thread, the calling thread draws them all.
  TCountingSource alone;
  TGlyphBank bank;
  {
    const TNoMoreThreads noMore;
    ASSERT_TRUE(noMore.Refused);
    bank = MakeGlyphBank(alone.Source(), characters);
  }
  EXPECT_EQ(bank, expected);
  EXPECT_EQ(alone.Threads, std::set{std::this_thread::get_id()});
}

TEST(MakeGlyphBank, ASourcesFailureReachesTheCallerAfterEveryThreadEnds) {
  const std::vector<char32_t> characters = ManyCharacters();
  const TGlyphSource failing = [] {
    return [](char32_t character) -> std::optional<TDots> {
      if (character == 0x0480) throw std::runtime_error("no such glyph");
      return DotsOf(character);
    };
  };
  EXPECT_THROW(MakeGlyphBank(failing, characters), std::runtime_error);
  const TGlyphSource unopened = []() -> TCharacterDots { throw std::runtime_error("no font"); };
  EXPECT_THROW(MakeGlyphBank(unopened, characters), std::runtime_error);
}

}  // namespace
