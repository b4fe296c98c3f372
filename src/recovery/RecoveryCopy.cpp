/*
 * Turns a font's unsaved state into text and back. The encoder builds the body first, raising the
 * version as the contents require, and then puts a head with the version, length and checksum
 * before it. The decoder goes the other way: it checks the head against the whole body before
 * reading a line of it, then takes the lines in the order they were written. A failed check ends
 * in an exception, so no half-read copy is returned.
 */
#include "RecoveryCopy.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <vector>

#include "Translate.h"

namespace {

// Ends with a newline, so the version line starts right after it.
constexpr std::string_view Magic = "dotfont recovery copy\n";
// Version 2 adds the attribute byte a file gave a character, where it is not
// the one the writer would compute; version 3 the code on screen. A copy
// needs the version of what it holds, so that older programs read what they can.
constexpr int PlainVersion = 1;
constexpr int AttributeVersion = 2;
constexpr int ShownVersion = 3;
// The newest version the decoder accepts; a higher number is reported as a newer copy.
constexpr int Version = ShownVersion;

// Hexadecimal keeps spaces and newlines in a file name from splitting the line: "a b" becomes
// "612062".
std::string HexBytes(std::string_view bytes) {
  std::string text;
  for (const char c : bytes) text += HexDigits(static_cast<unsigned char>(c), 2);
  return text;
}

[[noreturn]] void Damaged(const std::string& what) {
  throw ERecoveryCopyError(FormatText(Translate("RecoveryCopy", "копия повреждена (%1)"), {what}));
}

// Reads the copy's lines one at a time, each as space-separated words.
class TLineReader {
 public:
  explicit TLineReader(std::string_view text) : Text(text) {}

  // What follows the lines taken so far: the body after the head, or whatever stands after the
  // "end" line.
  std::string_view Rest() const { return Text; }

  // The words of the next line, its keyword first.
  std::vector<std::string_view> Next() {
    // The words returned are views into the caller's bytes, which must outlive them. A last line
    // without its newline counts as damage, so a cut line is not read as a shorter one.
    const std::size_t end = Text.find('\n');
    if (end == std::string_view::npos) Damaged(Translate("RecoveryCopy", "строка без конца"));
    std::string_view line = Text.substr(0, end);
    Text.remove_prefix(end + 1);
    std::vector<std::string_view> words;
    while (!line.empty()) {
      // A double space yields an empty word, which upsets the word count: "range  32 255" gives
      // four words, not three.
      const std::size_t space = std::min(line.find(' '), line.size());
      words.push_back(line.substr(0, space));
      line.remove_prefix(std::min(space + 1, line.size()));
    }
    if (words.empty()) Damaged(Translate("RecoveryCopy", "пустая строка"));
    return words;
  }

  // The next line, which must be the keyword and this many words after it.
  std::vector<std::string_view> Line(std::string_view keyword, std::size_t count) {
    auto words = Next();
    if (words.front() != keyword || words.size() != count + 1) {
      Damaged(FormatText(Translate("RecoveryCopy", "строка «%1»"), {std::string(keyword)}));
    }
    // The keyword is dropped, so callers find the first value at index 0.
    words.erase(words.begin());
    return words;
  }

 private:
  std::string_view Text;
};

// The whole word must be a number within low and high. An empty word, "12x" and a value too large
// for T are all refused as damage.
template <typename T>
T Number(std::string_view word, T low, T high, int base = 10) {
  T value{};
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, base);
  if (error != std::errc() || end != word.data() + word.size() || value < low || value > high) {
    Damaged(FormatText(Translate("RecoveryCopy", "число «%1»"), {std::string(word)}));
  }
  return value;
}

std::string UnHexBytes(std::string_view text) {
  if (text.size() % 2 != 0) Damaged(Translate("RecoveryCopy", "имя файла"));
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    // Each pair of digits makes one byte: "612062" gives back "a b".
    bytes.push_back(static_cast<char>(Number<unsigned>(text.substr(i, 2), 0, 255, 16)));
  }
  return bytes;
}

}  // namespace

std::uint64_t StableHash(std::string_view bytes) {
  // The checksum in existing copies and the names in the recovery folder both come from this
  // function; with other arithmetic those copies would fail their check and no longer match their
  // files' names.
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : bytes) {
    // The cast keeps a byte above 127 from being sign-extended where char is signed, which would
    // give another hash there.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string HexDigits(std::uint64_t value, int digits) {
  std::string text(static_cast<std::size_t>(digits), '0');
  // Fills from the right, four bits a digit. 10 in two digits is "0a"; higher digits that do not
  // fit are dropped, so 300 in two digits is "2c".
  for (int i = digits - 1; i >= 0; --i, value >>= 4) {
    text[static_cast<std::size_t>(i)] = "0123456789abcdef"[value & 0xF];
  }
  return text;
}

namespace {

// The attribute byte a character keeps from its file where the writer would
// write another one; nothing otherwise.
std::optional<std::uint8_t> KeptAttribute(const TESymbol& symbol) {
  // The file's byte belongs to the drawing it came with; once the dots differ, it no longer
  // applies.
  if (!symbol.FileAttribute || symbol.Dots != symbol.FileDots) return std::nullopt;
  TESymbol drawn = symbol;
  // Without the file's byte in the symbol, the writer works out its own. If the two agree there is
  // nothing to store, and the copy can stay at a lower version.
  drawn.FileAttribute.reset();
  if (WriteSymbolData(drawn).Attribute == *symbol.FileAttribute) return std::nullopt;
  return symbol.FileAttribute;
}

// The longest line of each kind, end included.
constexpr std::size_t HeadSize = Magic.size() + std::string_view("version 2\n").size() +
                                 std::string_view("size  \n").size() + 20 + 16;
// The two spaces in a row stand on either side of the columns, which take two digits each.
constexpr std::size_t CodeLineSize =
    std::string_view("code 255 1  ff\n").size() + 2 * Esc9Pin.Columns;
// The numbers are the most digits a value can have: 19 for the time here, 20 for the length and 16
// for the checksum in the head.
constexpr std::size_t BodySize =
    std::string_view("file \n").size() + 2 * MaxCopiedFileName +
    std::string_view("written \n").size() + 19 + std::string_view("range 255 255\n").size() +
    std::string_view("options\n").size() + 2 * HeaderCommands.size() +
    std::string_view("shown 255\n").size() + CodeLineSize * (MaxCode - MinCode + 1) +
    std::string_view("end\n").size();

}  // namespace

// StaleCopies sets a longer file aside as damaged, so whatever the encoder learns to write must be
// counted in these sums too.
const std::size_t MaxRecoveryCopySize = HeadSize + BodySize;

std::string EncodeRecoveryCopy(const TRecoveryCopy& copy) {
  if (copy.FileName.size() > MaxCopiedFileName) {
    throw ERecoveryCopyError(Translate("RecoveryCopy", "слишком длинное имя файла"));
  }
  // Starts at the lowest version and rises with what is written. The head is put together last
  // because it needs the final version and the finished body.
  int version = PlainVersion;
  std::string body = "file " + HexBytes(copy.FileName) + "\n";
  body += "written " + std::to_string(copy.WrittenAt) + "\n";
  body += "range " + std::to_string(copy.FirstCode) + " " + std::to_string(copy.LastCode) + "\n";
  body += "options";
  for (const THeaderCommand& command : HeaderCommands) {
    // The flags have no names here, only places: the order of HeaderCommands is part of the
    // format, and another order would misread existing copies.
    body += copy.Options.*command.Flag ? " 1" : " 0";
  }
  body += "\n";
  if (copy.ShownCode != 0) {
    body += "shown " + std::to_string(copy.ShownCode) + "\n";
    version = ShownVersion;
  }
  for (const TESymbol& symbol : copy.Symbols) {
    std::string columns;
    for (int c = 1; c <= Esc9Pin.Columns; ++c) columns += HexDigits(ColumnByte(symbol.Dots, c), 2);
    body +=
        "code " + std::to_string(symbol.Code) + (symbol.LeftToPrinter ? " 1 " : " 0 ") + columns;
    if (const auto attribute = KeptAttribute(symbol)) {
      body += " " + HexDigits(*attribute, 2);
      // max, because a "shown" line may already have raised the version to 3.
      version = std::max(version, AttributeVersion);
    }
    body += "\n";
  }
  body += "end\n";
  return std::string(Magic) + "version " + std::to_string(version) + "\n" + "size " +
         std::to_string(body.size()) + " " + HexDigits(StableHash(body), 16) + "\n" + body;
}

TRecoveryCopy DecodeRecoveryCopy(std::string_view bytes) {
  if (!bytes.starts_with(Magic))
    Damaged(Translate("RecoveryCopy", "это не копия для восстановления"));
  TLineReader head(bytes.substr(Magic.size()));
  const auto version = head.Line("version", 1);
  int number = 0;
  const auto [end, error] =
      std::from_chars(version[0].data(), version[0].data() + version[0].size(), number);
  // Parsed here rather than by Number, so that an unreadable version or one below 1 gets a message
  // of its own instead of the one for damage.
  if (error != std::errc() || end != version[0].data() + version[0].size() ||
      number < PlainVersion) {
    throw ERecoveryCopyError(FormatText(
        Translate("RecoveryCopy", "копия записана неизвестной версией программы (версия %1)"),
        {std::string(version[0])}));
  }
  // Judged before length and checksum, since a later version may lay these out differently.
  // StaleCopies leaves such a copy in place instead of renaming it as damaged.
  if (number > Version) {
    throw ENewerRecoveryCopy(FormatText(
        Translate("RecoveryCopy", "копия записана более новой версией dotfont (версия %1)"),
        {std::string(version[0])}));
  }
  const auto size = head.Line("size", 2);
  const std::string_view body = head.Rest();
  // The length is compared first, so a copy cut short in its body is reported as such and not as a
  // wrong checksum.
  if (Number<std::size_t>(size[0], 0, SIZE_MAX) != body.size())
    Damaged(Translate("RecoveryCopy", "длина не совпадает"));
  // Compared as text: the digits must be lower case with their leading zeros, as HexDigits writes
  // them.
  if (size[1] != HexDigits(StableHash(body), 16))
    Damaged(Translate("RecoveryCopy", "контрольная сумма не совпадает"));

  TLineReader reader(body);
  TRecoveryCopy copy;
  copy.FileName = UnHexBytes(reader.Line("file", 1)[0]);
  copy.WrittenAt = Number<std::int64_t>(reader.Line("written", 1)[0], 0, INT64_MAX);
  const auto range = reader.Line("range", 2);
  copy.FirstCode = Number(range[0], MinCode, MaxCode);
  // The first code is the lower bound here, so a reversed range is refused.
  copy.LastCode = Number(range[1], copy.FirstCode, MaxCode);
  const auto options = reader.Line("options", HeaderCommands.size());
  for (std::size_t i = 0; i < HeaderCommands.size(); ++i) {
    copy.Options.*HeaderCommands[i].Flag = Number(options[i], 0, 1) == 1;
  }
  // In version 3 this line is required, because only a shown code raises a copy to it; for older
  // versions ShownCode stays 0.
  if (number >= ShownVersion) copy.ShownCode = Number(reader.Line("shown", 1)[0], MinCode, MaxCode);
  // Only a line of the single word "end" stops the loop. If it is missing, Next runs out of lines
  // and raises the error itself.
  for (auto words = reader.Next(); words != std::vector<std::string_view>{"end"};
       words = reader.Next()) {
    // The words counted include "code" itself: four without an attribute, five with one. In
    // version 1 a fifth word is damage.
    const bool attribute = number >= AttributeVersion && words.size() == 5;
    if ((words.size() != 4 && !attribute) || words[0] != "code" ||
        words[3].size() != 2 * Esc9Pin.Columns) {
      Damaged(FormatText(Translate("RecoveryCopy", "строка «%1»"), {"code"}));
    }
    // Codes come in order, each once.
    const int lowest = copy.Symbols.empty() ? MinCode : copy.Symbols.back().Code + 1;
    // After code 65 the next must be at least 66, so a repeated or earlier code is refused as a
    // bad number.
    TESymbol symbol(static_cast<std::uint8_t>(Number(words[1], lowest, MaxCode)));
    symbol.LeftToPrinter = Number(words[2], 0, 1) == 1;
    for (int c = 1; c <= Esc9Pin.Columns; ++c) {
      // Columns count from 1 and characters from 0: column 3 is read from characters 4 and 5.
      const auto column = Number<unsigned>(words[3].substr(2 * (c - 1), 2), 0, 255, 16);
      SetColumn(symbol.Dots, c, static_cast<std::uint8_t>(column));
    }
    if (attribute) {
      symbol.FileAttribute = static_cast<std::uint8_t>(Number<unsigned>(words[4], 0, 255, 16));
      // Marks the drawing as unchanged since the file, without which KeptAttribute would drop the
      // byte from the next copy.
      symbol.FileDots = symbol.Dots;
    }
    copy.Symbols.push_back(symbol);
  }
  // The checksum covers text after "end" as well, so it would not reveal such a surplus; this
  // check does.
  if (!reader.Rest().empty()) Damaged(Translate("RecoveryCopy", "лишнее после конца"));
  return copy;
}
