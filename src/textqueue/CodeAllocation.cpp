#include "CodeAllocation.h"

#include <algorithm>

namespace {

constexpr char32_t Planes = 0x10000;
constexpr int FirstUpper = 128;
constexpr int LastUpperControl = 159;
constexpr int LastCode = 255;

bool IsAscii(char32_t character) { return character >= 0x20 && character < 0x7F; }

}  // namespace

TCodeAllocation::TCodeAllocation(const TDownloadFont& font, const TCodePage* rom, TGlyphBank bank,
                                 std::u32string_view text)
    : Bank(std::move(bank)), Resident(Planes, -1), Printable(Planes, false) {
  const HeaderOptions& options = font.Options;
  // Without ESC % 1 the printer prints its own characters only; without
  // ESC : 0 0 0 it has nothing of its own in the user-defined set above ASCII.
  const bool userSet = options.SelectUserDefinedSet;
  const bool romAbove = !userSet || options.CopyRomToRam;
  const int first = options.EnableUpperControlCodes ? FirstUpper : LastUpperControl + 1;
  // Codes of no use go first, then the ROM's, least recently used last.
  for (int code = first; code <= LastCode; ++code)
    Codes[static_cast<std::size_t>(code)].LastUsed = -2;
  if (userSet) {
    for (int code = first; code <= LastCode; ++code) {
      if (font.Defines(code)) Hold(code, Cp866().Character(code));
    }
  }
  bool anyFree = false;
  for (int code = first; code <= LastCode; ++code) {
    TCode& slot = Codes[static_cast<std::size_t>(code)];
    if (userSet && font.Defines(code)) continue;
    // The font's character comes from the font, wherever the ROM has it too.
    const char32_t own = rom != nullptr && romAbove ? rom->Character(code) : 0;
    const bool used = text.empty() || text.find(own) != std::u32string_view::npos;
    if (own >= 0xA0 && own < Planes && own != 0xFFFD && Resident[own] < 0 && used) {
      Hold(code, own);
      slot.LastUsed = -1;
    }
    // A ROM character the bank lacks could not be brought back.
    slot.Free = userSet && (slot.Character == 0 || Bank.Find(slot.Character) != nullptr);
    anyFree |= slot.Free;
  }
  for (char32_t c = 0; c < Planes; ++c) Printable[c] = IsAscii(c) || Resident[c] >= 0 ? 1 : 0;
  if (anyFree) {
    for (const auto& [character, definition] : Bank.Glyphs()) {
      if (character < Planes) Printable[character] = 1;
    }
  }
}

int TCodeAllocation::CodeOf(char32_t character) const {
  if (IsAscii(character)) return static_cast<int>(character);
  if (character >= RawByte) return static_cast<int>(character - RawByte);
  return character < Planes ? Resident[character] : -1;
}

void TCodeAllocation::Hold(int code, char32_t character) {
  TCode& slot = Codes[static_cast<std::size_t>(code)];
  if (slot.Character != 0 && Resident[slot.Character] == code) Resident[slot.Character] = -1;
  slot.Character = character;
  if (character != 0) Resident[character] = static_cast<std::int16_t>(code);
}

void TCodeAllocation::FindVictims() {
  Victims.clear();
  for (int code = FirstUpper; code <= LastCode; ++code) {
    const TCode& slot = Codes[static_cast<std::size_t>(code)];
    if (slot.Free && slot.LastUsed < Clock) Victims.push_back(code);
  }
  std::stable_sort(Victims.begin(), Victims.end(), [this](int a, int b) {
    return Codes[static_cast<std::size_t>(a)].LastUsed <
           Codes[static_cast<std::size_t>(b)].LastUsed;
  });
}

void TCodeAllocation::Download(const std::vector<char32_t>& glyphs, std::vector<int> codes,
                               std::string& out) {
  // Ascending codes, so that a run of them is one block.
  std::sort(codes.begin(), codes.end());
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    Hold(codes[i], glyphs[i]);
    Codes[static_cast<std::size_t>(codes[i])].LastUsed = Clock;
  }
  for (std::size_t i = 0; i < codes.size();) {
    std::size_t end = i + 1;
    while (end < codes.size() && codes[end] == codes[end - 1] + 1) ++end;
    out += DefineCommand;
    out.push_back(static_cast<char>(codes[i]));
    out.push_back(static_cast<char>(codes[end - 1]));
    for (; i < end; ++i) {
      for (const std::uint8_t byte : Bank.Find(glyphs[i])->Bytes()) {
        out.push_back(static_cast<char>(byte));
      }
    }
  }
}

void TCodeAllocation::Pass(std::u32string_view characters, std::string& out) {
  ++Clock;
  // Most passes have every character where it is already: coded at once.
  const std::size_t start = out.size();
  bool held = true;
  for (const char32_t c : characters) {
    const int code = CodeOf(c);
    if (code < 0 && Has(c)) {
      held = false;
      break;
    }
    if (code >= FirstUpper && c < RawByte) Codes[static_cast<std::size_t>(code)].LastUsed = Clock;
    out.push_back(code >= 0 ? static_cast<char>(code) : '?');
  }
  if (held) return;
  out.resize(start);
  // What the printer holds prints from there; the bank's other glyphs must come.
  Wanted.clear();
  for (const char32_t c : characters) {
    if (c < 0x80 || c >= RawByte) continue;
    if (const int code = CodeOf(c); code >= FirstUpper) {
      Codes[static_cast<std::size_t>(code)].LastUsed = Clock;
    } else if (code < 0 && Has(c) && std::find(Wanted.begin(), Wanted.end(), c) == Wanted.end()) {
      Wanted.push_back(c);
    }
  }
  FindVictims();
  const std::size_t now = std::min(Wanted.size(), Victims.size());
  // Kept apart: a pass of the rest finds its own.
  const std::vector<char32_t> wanted = Wanted;
  Download({wanted.begin(), wanted.begin() + static_cast<std::ptrdiff_t>(now)},
           {Victims.begin(), Victims.begin() + static_cast<std::ptrdiff_t>(now)}, out);

  const std::u32string_view later(wanted.data() + now, wanted.size() - now);
  const auto isLater = [&](char32_t c) { return later.find(c) != std::u32string_view::npos; };
  std::size_t printed = out.size();
  for (const char32_t c : characters) {
    const int code = isLater(c) ? ' ' : CodeOf(c);
    out.push_back(code >= 0 ? static_cast<char>(code) : '?');
    if (code != ' ') printed = out.size();
  }
  if (later.empty()) return;
  // The rest in a pass of its own over the same line.
  out.resize(printed);
  out.push_back('\r');
  // The printer codes again, all but a feed of the paper (ESC J), which the
  // first pass made: the carriage stands where the line's codes put it.
  std::u32string rest;
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const char32_t c = characters[i];
    if (c == RawByte + 0x1B && i + 1 < characters.size() && characters[i + 1] == RawByte + 'J') {
      i += 2;
    } else if (c >= RawByte) {
      rest.push_back(c);
    } else {
      rest.push_back(isLater(c) ? c : U' ');
    }
  }
  rest.erase(rest.find_last_not_of(U' ') + 1);
  Pass(rest, out);
}

void TCodeAllocation::Put(std::u32string_view text, std::string& out) {
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t end = from;
    while (end < text.size() && text[end] >= 0x20) ++end;
    if (end == text.size()) {
      // The pass goes on in the next piece.
      Open.append(text.substr(from));
      return;
    }
    if (!Open.empty()) {
      Open.append(text.substr(from, end - from));
      Pass(Open, out);
      Open.clear();
    } else if (end > from) {
      Pass(text.substr(from, end - from), out);
    }
    out.push_back(static_cast<char>(text[end]));
    from = end + 1;
  }
}

void TCodeAllocation::Finish(std::string& out) {
  if (Open.empty()) return;
  Pass(Open, out);
  Open.clear();
}
