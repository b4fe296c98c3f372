#include "GlyphBank.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>

namespace {

// Each bank's bytes start with their layout's number.
constexpr char Layout = 1;
// A character's code point in three bytes, high first, then its definition.
constexpr std::size_t EntrySize = 3 + TSymbolRecord::Size;

bool ByCharacter(const std::pair<char32_t, TSymbolRecord>& glyph, char32_t character) {
  return glyph.first < character;
}

}  // namespace

const TSymbolRecord* TGlyphBank::Find(char32_t character) const {
  const auto found =
      std::lower_bound(Definitions.begin(), Definitions.end(), character, ByCharacter);
  return found != Definitions.end() && found->first == character ? &found->second : nullptr;
}

void TGlyphBank::Add(char32_t character, const TSymbolRecord& definition) {
  const auto at = std::lower_bound(Definitions.begin(), Definitions.end(), character, ByCharacter);
  if (at != Definitions.end() && at->first == character) {
    at->second = definition;
  } else {
    Definitions.insert(at, {character, definition});
  }
}

void TGlyphBank::Add(char32_t character, const std::optional<TDots>& dots) {
  if (!dots || !HasSetDots(*dots)) return;
  TESymbol symbol(0);
  symbol.Dots = *dots;
  Add(character, WriteSymbolData(symbol));
}

std::string TGlyphBank::Bytes() const {
  std::string bytes(1, Layout);
  bytes.reserve(1 + Definitions.size() * EntrySize);
  for (const auto& [character, definition] : Definitions) {
    for (const int shift : {16, 8, 0})
      bytes.push_back(static_cast<char>(character >> shift & 0xFF));
    for (const std::uint8_t byte : definition.Bytes()) bytes.push_back(static_cast<char>(byte));
  }
  return bytes;
}

std::optional<TGlyphBank> TGlyphBank::FromBytes(std::string_view bytes) {
  if (bytes.empty() || bytes[0] != Layout || (bytes.size() - 1) % EntrySize != 0) {
    return std::nullopt;
  }
  TGlyphBank bank;
  bank.Definitions.reserve((bytes.size() - 1) / EntrySize);
  for (std::size_t at = 1; at < bytes.size(); at += EntrySize) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[at + i]); };
    const char32_t character = static_cast<char32_t>(byte(0) << 16 | byte(1) << 8 | byte(2));
    // In order and each once, as Bytes() writes them.
    if (!bank.Definitions.empty() && bank.Definitions.back().first >= character)
      return std::nullopt;
    std::array<std::uint8_t, TSymbolRecord::Size> record{};
    for (std::size_t i = 0; i < record.size(); ++i) record[i] = byte(3 + i);
    bank.Definitions.emplace_back(character, TSymbolRecord::FromBytes(record));
  }
  return bank;
}

const std::vector<char32_t>& BankRepertoire() {
  static const std::vector<char32_t> repertoire = [] {
    // First and last of each run, in order.
    constexpr std::pair<char32_t, char32_t> runs[] = {
        {0x00A1, 0x00AC}, {0x00AE, 0x017F},  // Latin-1 (no no-break or soft hyphen), Extended-A
        {0x018F, 0x018F}, {0x0192, 0x0192}, {0x0218, 0x021B},  // Ə ƒ Ș ș Ț ț
        {0x0259, 0x0259},                                      // ə
        {0x0384, 0x038A}, {0x038C, 0x038C}, {0x038E, 0x03A1}, {0x03A3, 0x03CE},  // Greek
        {0x0400, 0x0482}, {0x048A, 0x04FF},  // Cyrillic, without the combining marks
        {0x2010, 0x2027}, {0x2030, 0x203A}, {0x203C, 0x203C}, {0x203E, 0x203E},
        {0x2044, 0x2044},                    // dashes, quotes, bullets, …, ‰, ‹ ›
        {0x2070, 0x208E},                    // super- and subscripts
        {0x20A0, 0x20C0},                    // currency signs
        {0x2100, 0x214F}, {0x2150, 0x2189},  // letterlike symbols, number forms
        {0x2190, 0x21FF}, {0x2200, 0x22FF},  // arrows, mathematical operators
        {0x2300, 0x2312}, {0x2320, 0x2321},  // ⌂ ⌐ ⌠ ⌡
        {0x2500, 0x25FF},                    // box drawing, blocks, geometric shapes
        {0x263A, 0x263C}, {0x2640, 0x2640}, {0x2642, 0x2642}, {0x2660, 0x266B},
        {0x2713, 0x2714}, {0x2717, 0x2718},  // ☺ ♀ ♂ ♠ ♪ ✓ ✗
    };
    std::vector<char32_t> characters;
    for (const auto& [first, last] : runs) {
      for (char32_t c = first; c <= last; ++c) characters.push_back(c);
    }
    return characters;
  }();
  return repertoire;
}

bool InRepertoire(char32_t character) {
  const std::vector<char32_t>& repertoire = BankRepertoire();
  return std::binary_search(repertoire.begin(), repertoire.end(), character);
}

TGlyphBank MakeGlyphBank(const TGlyphSource& source, const std::vector<char32_t>& characters) {
  // A thread for every few dozen characters, at most one per core.
  constexpr std::size_t PerThread = 32;
  const std::size_t threads = std::clamp<std::size_t>(
      std::min<std::size_t>(std::thread::hardware_concurrency(), characters.size() / PerThread), 1,
      16);
  std::vector<TGlyphBank> drawn(threads);
  std::vector<std::exception_ptr> failures(threads);
  // Each thread takes the next character left, so that those that run draw
  // them all however many could be started.
  std::atomic<std::size_t> next = 0;
  const auto draw = [&](std::size_t thread) {
    try {
      const TCharacterDots dots = source();
      for (std::size_t i = next++; i < characters.size(); i = next++) {
        drawn[thread].Add(characters[i], dots(characters[i]));
      }
    } catch (...) {
      failures[thread] = std::current_exception();
      next = characters.size();
    }
  };
  {
    // Joined when the block is left, also by an exception.
    std::vector<std::jthread> workers;
    workers.reserve(threads - 1);
    try {
      for (std::size_t thread = 1; thread < threads; ++thread) workers.emplace_back(draw, thread);
    } catch (const std::system_error&) {
      // The system gives no more threads: those started and this one draw the rest.
    }
    draw(0);
  }
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
  // In order of the characters, each goes at the bank's end.
  std::vector<std::pair<char32_t, TSymbolRecord>> glyphs;
  for (const TGlyphBank& part : drawn) {
    glyphs.insert(glyphs.end(), part.Glyphs().begin(), part.Glyphs().end());
  }
  std::sort(glyphs.begin(), glyphs.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  TGlyphBank bank;
  for (const auto& [character, definition] : glyphs) bank.Add(character, definition);
  return bank;
}
