#include "CodeAllocation.h"

#include <algorithm>

namespace {

constexpr char32_t Planes = 0x10000;
constexpr int FirstUpper = 128;
constexpr int LastUpperControl = 159;
constexpr int LastCode = 255;

constexpr char Esc = '\x1B';
// A pass gathered from the layout's pieces is printed in parts beyond this
// many characters and codes, so that a line without end holds no more; it
// is more than the longest printer code.
constexpr std::size_t MaxOpenPass = std::size_t{1} << 20;
// ESC \\ moves at most this far to the right, in 1/120 inch.
constexpr int MaxMove = 0x7FFF;

bool IsAscii(char32_t character) { return character >= 0x20 && character < 0x7F; }

void AppendRaw(std::u32string& pass, std::string_view bytes) {
  for (const char byte : bytes) pass.push_back(RawByte + static_cast<unsigned char>(byte));
}

// A pass's characters in turn, its printer codes (RawByte) split as the
// printer reads them.
template <class TOnCode, class TOnCharacter>
void SplitPass(std::u32string_view pass, TOnCode onCode, TOnCharacter onCharacter) {
  struct TSink : TPrinterCodes::TSink {
    explicit TSink(TOnCode& on) : On(on) {}
    void Text(std::string_view) override {}
    void Code(const TPrinterCode& code) override { On(code); }
    TOnCode& On;
  } sink(onCode);
  std::string bytes;
  for (std::size_t i = 0; i < pass.size();) {
    if (pass[i] < RawByte) {
      onCharacter(pass[i++]);
      continue;
    }
    bytes.clear();
    for (; i < pass.size() && pass[i] >= RawByte; ++i) {
      bytes.push_back(static_cast<char>(pass[i] - RawByte));
    }
    TPrinterCodes codes;
    codes.Split(bytes, sink);
    codes.Finish(sink);
  }
}

// ESC \\ to the right by a width in 1/720 inch, in as many moves as it takes.
std::string MoveRight(int width) {
  std::string moves;
  for (int units = (width + 3) / 6; units > 0; units -= MaxMove) {
    const int move = std::min(units, MaxMove);
    moves += {Esc, '\\', static_cast<char>(move & 0xFF), static_cast<char>(move >> 8)};
  }
  return moves;
}

// A later pass over a line: the characters it prints, spaces for the others,
// and the line's printer codes that place them as the first pass did: those
// of pitch, attributes and position again, graphics as a move of their
// width, no feed of the paper (the first pass made it) and no line spacing.
std::u32string LaterPass(std::u32string_view pass, std::u32string_view later) {
  std::u32string rest;
  SplitPass(
      pass,
      [&](const TPrinterCode& code) {
        if (code.Kind != TPrinterCode::Pass) return;
        switch (code.Effect) {
          case TCodeEffect::Feed:
          case TCodeEffect::LineSpacing:
            return;
          case TCodeEffect::Graphics:
            AppendRaw(rest, MoveRight(code.Value));
            return;
          default:
            AppendRaw(rest, code.Bytes);
        }
      },
      [&](char32_t c) { rest.push_back(later.find(c) != std::u32string_view::npos ? c : U' '); });
  rest.erase(rest.find_last_not_of(U' ') + 1);
  return rest;
}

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
  if (CodedAsHeld(characters, out)) return;
  // A later pass starts from the line's start: the attributes too.
  const TTextAttributes atStart = Printer;
  std::u32string_view pass = characters;
  std::u32string current;
  std::u32string later;
  for (;;) {
    PassWithDownloads(pass, later, out);
    Track(pass);
    if (later.empty()) return;
    out.push_back('\r');
    Printer.Control('\r');
    if (Printer != atStart) Send(atStart.Codes(), out);
    current.swap(later);
    pass = current;
    ++Clock;
  }
}

bool TCodeAllocation::CodedAsHeld(std::u32string_view characters, std::string& out) {
  const std::size_t start = out.size();
  bool codes = false;
  for (const char32_t c : characters) {
    const int code = CodeOf(c);
    if (code < 0 && Has(c)) {
      out.resize(start);
      return false;
    }
    if (c >= RawByte) {
      codes = true;
    } else if (code >= FirstUpper) {
      Codes[static_cast<std::size_t>(code)].LastUsed = Clock;
    }
    out.push_back(code >= 0 ? static_cast<char>(code) : '?');
  }
  if (codes) Track(characters);
  return true;
}

void TCodeAllocation::PassWithDownloads(std::u32string_view characters, std::u32string& later,
                                        std::string& out) {
  later.clear();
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
  Download({Wanted.begin(), Wanted.begin() + static_cast<std::ptrdiff_t>(now)},
           {Victims.begin(), Victims.begin() + static_cast<std::ptrdiff_t>(now)}, out);

  const std::u32string_view rest(Wanted.data() + now, Wanted.size() - now);
  const auto isLater = [&](char32_t c) { return rest.find(c) != std::u32string_view::npos; };
  std::size_t printed = out.size();
  for (const char32_t c : characters) {
    const int code = isLater(c) ? ' ' : CodeOf(c);
    out.push_back(code >= 0 ? static_cast<char>(code) : '?');
    // Spaces at the end go, never a code's byte.
    if (code != ' ' || c >= RawByte) printed = out.size();
  }
  if (rest.empty()) return;
  out.resize(printed);
  later = LaterPass(characters, rest);
}

void TCodeAllocation::Put(std::u32string_view text, std::string& out) {
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t end = from;
    while (end < text.size() && text[end] >= 0x20) ++end;
    if (end == text.size()) {
      // The pass goes on in the next piece; a line without end is printed
      // in parts (a part's later passes, if any, start at the line's start).
      Open.append(text.substr(from));
      if (Open.size() > MaxOpenPass) Finish(out);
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
    Printer.Control(text[end]);
    from = end + 1;
  }
}

void TCodeAllocation::Finish(std::string& out) {
  if (Open.empty()) return;
  Pass(Open, out);
  Open.clear();
}

void TCodeAllocation::Raw(std::string_view bytes, std::string& out) {
  Finish(out);
  Send(bytes, out);
}

void TCodeAllocation::Send(std::string_view bytes, std::string& out) {
  out += bytes;
  std::u32string codes;
  AppendRaw(codes, bytes);
  Track(codes);
}

void TCodeAllocation::Track(std::u32string_view pass) {
  SplitPass(
      pass, [this](const TPrinterCode& code) { Printer.Apply(code); }, [](char32_t) {});
}
