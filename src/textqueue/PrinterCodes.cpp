/*
 * Splits a printer's byte stream into text and ESC/P codes, and keeps track of the text attributes
 * those codes leave. Split finds where a code starts, has its length measured and hands the
 * classified code to the sink; a length of 0 means the code is not whole yet, and its bytes wait
 * in Pending for the next piece. Finish has to follow the last piece, or such a remainder stays
 * there. Apply folds classified codes into the attributes, and Codes turns these back into bytes.
 * Widths and positions are in 1/720 inch, line spacing and feeds in 1/216 inch.
 */
#include "PrinterCodes.h"

#include <iconv.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <utility>

namespace {

constexpr char Esc = '\x1B';
constexpr char So = '\x0E';
constexpr char Si = '\x0F';
constexpr char Dc2 = '\x12';
constexpr char Dc4 = '\x14';

// A terminal's colour codes (ESC [ ... m) end within this many bytes, or are no such code.
constexpr std::size_t MaxCsiLength = 64;

// Goes through unsigned char because a plain char may be signed: a count byte of 0xFF has to read
// as 255, not as a negative number.
unsigned At(std::string_view s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

bool StartsCode(char c) { return c == Esc || c == So || c == Si || c == Dc2 || c == Dc4; }

// The parameters after ESC and a command byte, by command; -1 for a code
// whose length its parameters tell (below).
int FixedParameters(unsigned command) {
  static const std::array<std::int8_t, 128> parameters = [] {
    std::array<std::int8_t, 128> p{};
    // The entries start at zero, so a command in none of the lists below is taken to have no
    // parameters.
    const auto set = [&p](std::string_view commands, std::int8_t count) {
      for (const char c : commands) p[static_cast<unsigned char>(c)] = count;
    };
    set("\x19 !%-/3AIJNQRSUWaijklmpqrstwx+h", 1);
    set("$\\?efc", 2);
    set(":X", 3);
    set("&(*^KLYZBDbC[", -1);
    return p;
  }();
  // Command bytes from 128 up lie outside the table and count as having no parameters, so such a
  // code is two bytes long.
  return command < parameters.size() ? parameters[command] : 0;
}

// How far values run up to their closing NUL (ESC B, ESC D, ESC b): at most
// `max` of them after `head` bytes; 0 while more bytes are needed.
std::size_t UpToNul(std::string_view s, std::size_t head, std::size_t max) {
  // The bound includes the place just after the last value allowed, where the NUL may stand. For
  // ESC B (head 2, max 16) that is index 18, which makes the longest code 19 bytes.
  for (std::size_t i = head; i < s.size() && i <= head + max; ++i) {
    if (s[i] == '\0') return i + 1;
  }
  // Without a NUL the code ends after `max` values, and the byte that followed them is left to be
  // read as text or a new code. With exactly 18 bytes of ESC B at hand the answer is still 0,
  // since the next byte may be the NUL.
  return s.size() > head + max ? head + max : 0;
}

// A count of data units in two bytes after `head` bytes, then the data.
std::size_t Counted(std::string_view s, std::size_t head, std::size_t unit) {
  if (s.size() < head + 2) return 0;
  // The low byte of the count comes first. ESC * 33 with count bytes 44 and 1 means 300 columns of
  // 3 bytes: 3 + 2 + 900 = 905 bytes.
  const std::size_t total = head + 2 + (At(s, head) + 256 * At(s, head + 1)) * unit;
  return s.size() >= total ? total : 0;
}

// Bytes a graphics column takes in ESC * m, and its width in 1/720 inch.
std::pair<std::size_t, int> GraphicsColumn(unsigned density) {
  // Each width is 720 divided by the dots per inch: 12 for 60, 10 for 72, 5 for 144.
  static constexpr int Widths[] = {12, 6, 6, 3, 9, 10, 8, 5};  // 60..144 dots an inch
  if (density < std::size(Widths)) return {1, Widths[density]};
  // The modes of 24- and 48-pin printers.
  return {density < 64 ? 3 : 6, 4};
}

// The length of a code whose parameters tell it; 0 while more bytes are needed.
std::size_t VariableLength(std::string_view s) {
  const unsigned command = At(s, 1);
  switch (command) {
    case '&': {
      // ESC & NUL n1 n2, then an attribute byte and 11 columns a character.
      if (s.size() < 5) return 0;
      // Both ends of the range count: 0x80 to 0x82 is 3 characters, so 5 + 36 = 41 bytes. A range
      // that runs backwards counts as empty; the unsigned subtraction would otherwise wrap to a
      // huge length.
      const std::size_t count = At(s, 4) >= At(s, 3) ? At(s, 4) - At(s, 3) + 1 : 0;
      const std::size_t total = 5 + count * 12;
      return s.size() >= total ? total : 0;
    }
    case '(':
      return Counted(s, 3, 1);
    case '*':
      return s.size() < 3 ? 0 : Counted(s, 3, GraphicsColumn(At(s, 2)).first);
    case '^':
      // Each column of ESC ^ takes two data bytes.
      return Counted(s, 3, 2);
    case 'K':
    case 'L':
    case 'Y':
    case 'Z':
      return Counted(s, 2, 1);
    case 'B':
      return UpToNul(s, 2, 16);
    case 'D':
      return UpToNul(s, 2, 32);
    case 'b':
      return UpToNul(s, 3, 16);
    case 'C':
      // ESC C n in lines, ESC C NUL n in inches.
      if (s.size() < 3) return 0;
      return s[2] != '\0' ? 3 : (s.size() >= 4 ? 4 : 0);
    case '[':
      // Not ESC/P: a terminal's code in a program's output, dropped whole.
      for (std::size_t i = 2; i < s.size() && i < MaxCsiLength; ++i) {
        // Parameters lie below 0x40, so the first byte from 0x40 to 0x7E ends the code: ESC [ 3 1
        // m is 5 bytes long.
        if (At(s, i) >= 0x40 && At(s, i) <= 0x7E) return i + 1;
      }
      // When no end comes within the limit, only ESC [ itself is taken as the code and what
      // follows is read afresh; waiting on would hold back the rest of the output.
      return s.size() >= MaxCsiLength ? 2 : 0;
    default:
      return 2;
  }
}

// The length of the code at the start of s; 0 while more bytes are needed.
std::size_t CodeLength(std::string_view s) {
  if (s[0] != Esc) return 1;
  if (s.size() < 2) return 0;
  const int parameters = FixedParameters(At(s, 1));
  if (parameters < 0) return VariableLength(s);
  const std::size_t length = 2 + static_cast<std::size_t>(parameters);
  return s.size() >= length ? length : 0;
}

// The data's width: columns times the width of one.
int GraphicsWidth(std::string_view code) {
  const unsigned command = At(code, 1);
  // ESC * and ESC ^ have a mode byte before the count, the other graphics commands do not.
  const std::size_t head = command == '*' || command == '^' ? 3 : 2;
  const int columns = static_cast<int>(At(code, head) + 256 * At(code, head + 1));
  switch (command) {
    case '*':
      // In mode 1, 100 columns of 6 give 600, that is 600/720 inch.
      return columns * GraphicsColumn(At(code, 2)).second;
    case '^':
      return columns * (At(code, 2) == 0 ? 12 : 6);
    case 'K':
      return columns * 12;
    case 'Z':
      return columns * 3;
    default:
      return columns * 6;  // ESC L, ESC Y: 120 dots an inch
  }
}

// Needs a whole code, as measured by CodeLength: parameter bytes are read here without a further
// check of the length. A command not listed is marked Drop, but its full length has been taken, so
// its data never turns up as text.
TPrinterCode Classify(std::string_view bytes) {
  TPrinterCode code{TPrinterCode::Pass, std::string(bytes)};
  const auto effect = [&code](TCodeEffect effect, int value = 0) {
    code.Effect = effect;
    code.Value = value;
    return code;
  };
  // SO, SI, DC2 and DC4 alone, or after ESC.
  const char command = bytes[0] == Esc ? bytes[1] : bytes[0];
  const unsigned parameter = bytes.size() > 2 ? At(bytes, 2) : 0;
  switch (command) {
    case So:
      return effect(TCodeEffect::LineDoubleWidth, 1);
    case Dc4:
      return effect(TCodeEffect::LineDoubleWidth, 0);
    case Si:
      return effect(TCodeEffect::Condensed, 1);
    case Dc2:
      return effect(TCodeEffect::Condensed, 0);
    case 'P':
      return effect(TCodeEffect::Pica);
    case 'M':
      return effect(TCodeEffect::Elite);
    case 'W':
      // Only the low bit counts, so the digits '0' and '1' work as well as the bytes 0 and 1.
      return effect(TCodeEffect::DoubleWidth, static_cast<int>(parameter & 1));
    case '!':
      return effect(TCodeEffect::MasterSelect, static_cast<int>(parameter));
    case '0':
      return effect(TCodeEffect::LineSpacing, 27);
    case '1':
      return effect(TCodeEffect::LineSpacing, 21);
    case '2':
      return effect(TCodeEffect::LineSpacing, 36);
    case '3':
      return effect(TCodeEffect::LineSpacing, static_cast<int>(parameter));
    case 'A':
      // ESC A counts in 1/72 inch, hence the factor 3: ESC A 12 gives 36, the same as ESC 2.
      return effect(TCodeEffect::LineSpacing, static_cast<int>(parameter) * 3);
    case 'J':
      return effect(TCodeEffect::Feed, static_cast<int>(parameter));
    case 'K':
    case 'L':
    case 'Y':
    case 'Z':
    case '*':
    case '^':
      return effect(TCodeEffect::Graphics, GraphicsWidth(bytes));
    case '$':
      return effect(TCodeEffect::PositionAbsolute,
                    static_cast<int>(parameter + 256 * At(bytes, 3)) * 12);
    case '\\':
      // The cast to 16 bits makes the distance signed: bytes 0xF6 0xFF are 65526, read as -10,
      // which gives -60, a move to the left.
      return effect(TCodeEffect::PositionRelative,
                    static_cast<std::int16_t>(parameter + 256 * At(bytes, 3)) * 6);
    // Bold, double-strike, italics, underline, draft or letter quality,
    // super- and subscript, unidirectional printing.
    case 'E':
    case 'F':
    case 'G':
    case 'H':
    case '4':
    case '5':
    case '-':
    case 'x':
    case 'S':
    case 'T':
    case 'U':
    case '<':
      return code;
    case '@':
      // A kind of its own, neither Pass nor Drop; Apply passes over it, so the attributes do not
      // go back to their defaults here.
      code.Kind = TPrinterCode::Reset;
      return code;
    default:
      code.Kind = TPrinterCode::Drop;
      return code;
  }
}

}  // namespace

std::string TPrinterCode::Name() const {
  const auto name = [](unsigned char c) -> std::string {
    switch (c) {
      case 0x0E:
        return "SO";
      case 0x0F:
        return "SI";
      case 0x12:
        return "DC2";
      case 0x14:
        return "DC4";
      default:
        break;
    }
    if (c > ' ' && c < 0x7F) return std::string(1, static_cast<char>(c));
    char hex[8];
    std::snprintf(hex, sizeof(hex), "0x%02X", static_cast<unsigned>(c));
    return hex;
  };
  if (Bytes.empty()) return {};
  const auto first = static_cast<unsigned char>(Bytes[0]);
  if (first != 0x1B) return name(first);
  // A lone ESC has no command byte to name; Finish can hand one over when the input ends right
  // after it.
  return Bytes.size() < 2 ? std::string("ESC")
                          : "ESC " + name(static_cast<unsigned char>(Bytes[1]));
}

// Effects that carry a value are settled in the first switch. Only an effect of None goes on to
// the second, which tells the codes apart by their command byte; feeds, spacing, graphics and
// positions change nothing here.
void TTextAttributes::Apply(const TPrinterCode& code) {
  if (code.Kind != TPrinterCode::Pass || code.Bytes.empty()) return;
  const char command =
      code.Bytes[0] == Esc && code.Bytes.size() > 1 ? code.Bytes[1] : code.Bytes[0];
  const bool on = code.Bytes.size() > 2 && (At(code.Bytes, 2) & 1) != 0;
  switch (code.Effect) {
    case TCodeEffect::Pica:
      Elite = false;
      return;
    case TCodeEffect::Elite:
      Elite = true;
      return;
    case TCodeEffect::Condensed:
      Condensed = code.Value != 0;
      return;
    case TCodeEffect::DoubleWidth:
      DoubleWidth = code.Value != 0;
      // ESC W 0 ends SO's double width too.
      if (!DoubleWidth) LineDoubleWidth = false;
      return;
    case TCodeEffect::LineDoubleWidth:
      LineDoubleWidth = code.Value != 0;
      return;
    // One byte sets all of these at once, clearing what its bits leave out: 0x28 means bold and
    // double width, with the rest off. Script, Quality and Unidirectional are not part of it and
    // keep their values.
    case TCodeEffect::MasterSelect:
      LineDoubleWidth = false;
      Elite = (code.Value & 0x01) != 0;
      Condensed = (code.Value & 0x04) != 0;
      Bold = (code.Value & 0x08) != 0;
      DoubleStrike = (code.Value & 0x10) != 0;
      DoubleWidth = (code.Value & 0x20) != 0;
      Italic = (code.Value & 0x40) != 0;
      Underline = (code.Value & 0x80) != 0;
      return;
    case TCodeEffect::None:
      break;
    default:
      return;
  }
  switch (command) {
    case 'E':
    case 'F':
      Bold = command == 'E';
      break;
    case 'G':
    case 'H':
      DoubleStrike = command == 'G';
      break;
    case '4':
    case '5':
      Italic = command == '4';
      break;
    case '-':
      Underline = on;
      break;
    case 'S':
      // Script is 1 after ESC S with an odd parameter, 0 after an even one, and -1 once ESC T has
      // ended both.
      Script = on ? 1 : 0;
      break;
    case 'T':
      Script = -1;
      break;
    case 'U':
      Unidirectional = on;
      break;
    case 'x':
      Quality = on ? 1 : 0;
      break;
    default:
      break;
  }
}

// Writes every attribute out, those that are off too, so the result does not depend on what the
// printer had set before. Flags go as the digits '0' and '1', which Apply reads back by their low
// bit.
std::string TTextAttributes::Codes() const {
  const auto flag = [](bool on) { return on ? '1' : '0'; };
  std::string codes = {
      Esc, Bold ? 'E' : 'F', Esc, DoubleStrike ? 'G' : 'H', Esc, Italic ? '4' : '5', Esc,
      '-', flag(Underline)};
  if (Script < 0) {
    codes += {Esc, 'T'};
  } else {
    codes += {Esc, 'S', flag(Script == 1)};
  }
  // ESC W has to come before SO or DC4: ESC W 0 sent after SO would end the double width that SO
  // had just started.
  codes += {Esc,
            'W',
            flag(DoubleWidth),
            LineDoubleWidth ? So : Dc4,
            Condensed ? Si : Dc2,
            Esc,
            Elite ? 'M' : 'P',
            Esc,
            'U',
            flag(Unidirectional)};
  // A negative Quality sends nothing, which leaves the printer's own choice of quality alone.
  if (Quality >= 0) codes += {Esc, 'x', flag(Quality == 1)};
  return codes;
}

std::string TextAttributesReset(const TTextAttributes& start) {
  // The attributes hold no line spacing, so ESC 2 is added to bring it back to 1/6 inch.
  return start.Codes() + std::string{Esc, '2'};
}

void TPrinterCodes::Split(std::string_view piece, TSink& sink) {
  std::string joined;
  std::string_view input = piece;
  if (!Pending.empty()) {
    // Pending is emptied before the scan, which may fill it again if the code is still not whole.
    // An ESC kept from one piece and "Exy" in the next give the code ESC E and the text "xy".
    joined = std::exchange(Pending, {});
    joined += piece;
    input = joined;
  }
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < input.size()) {
    if (!StartsCode(input[i])) {
      ++i;
      continue;
    }
    // Text goes out before the length is known, so it keeps its place ahead of the code and is not
    // sent again when the code has to wait.
    if (i > start) sink.Text(input.substr(start, i - start));
    const std::size_t length = CodeLength(input.substr(i));
    if (length == 0) {
      Pending.assign(input.substr(i));
      return;
    }
    sink.Code(Classify(input.substr(i, length)));
    // The whole code is stepped over at once, so a data byte inside graphics that equals ESC or SO
    // does not start another code.
    i += length;
    start = i;
  }
  if (i > start) sink.Text(input.substr(start, i - start));
}

void TPrinterCodes::Finish(TSink& sink) {
  if (Pending.empty()) return;
  // A code cut short by the end of the input is given to the sink as one to drop, and Pending is
  // left empty for further use.
  sink.Code({TPrinterCode::Drop, std::exchange(Pending, {})});
}

// Tells whether the charset decodes code bytes to the same values, by trying the five bytes that
// start a code and a few command characters. A charset iconv does not know gives false.
bool KeepsControlBytes(const std::string& charset) {
  iconv_t decoder = ::iconv_open("WCHAR_T", charset.c_str());
  if (decoder == reinterpret_cast<iconv_t>(-1)) return false;
  bool keeps = true;
  // The '@' also ends the hex escape before it; an 'E' or '0' there would be read as part of \x14.
  for (const char byte : std::string_view("\x1B\x0E\x0F\x12\x14@E0")) {
    ::iconv(decoder, nullptr, nullptr, nullptr, nullptr);
    char in = byte;
    wchar_t out = 0;
    char* inPtr = &in;
    char* outPtr = reinterpret_cast<char*>(&out);
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof(out);
    // Each byte must yield exactly one character by itself. Output space left over means the byte
    // was taken without giving one, as a shift code or the first part of a longer character would
    // be.
    if (::iconv(decoder, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) ||
        outLeft != 0 || out != static_cast<wchar_t>(byte)) {
      keeps = false;
    }
  }
  ::iconv_close(decoder);
  return keeps;
}
