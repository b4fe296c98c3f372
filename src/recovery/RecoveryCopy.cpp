#include "RecoveryCopy.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "Translate.h"

namespace {

constexpr std::string_view Magic = "dotfont recovery copy\n";
constexpr int Version = 1;

std::string Hex(std::uint64_t value, int digits) {
  std::string text(static_cast<std::size_t>(digits), '0');
  for (int i = digits - 1; i >= 0; --i, value >>= 4) {
    text[static_cast<std::size_t>(i)] = "0123456789abcdef"[value & 0xF];
  }
  return text;
}

std::string HexBytes(std::string_view bytes) {
  std::string text;
  for (const char c : bytes) text += Hex(static_cast<unsigned char>(c), 2);
  return text;
}

[[noreturn]] void Damaged(const std::string& what) {
  throw ERecoveryCopyError(FormatText(Translate("RecoveryCopy", "копия повреждена (%1)"), {what}));
}

// Reads the copy's lines one at a time, each as space-separated words.
class TLineReader {
 public:
  explicit TLineReader(std::string_view text) : Text(text) {}

  std::string_view Rest() const { return Text; }

  // The words of the next line, its keyword first.
  std::vector<std::string_view> Next() {
    const std::size_t end = Text.find('\n');
    if (end == std::string_view::npos) Damaged(Translate("RecoveryCopy", "строка без конца"));
    std::string_view line = Text.substr(0, end);
    Text.remove_prefix(end + 1);
    std::vector<std::string_view> words;
    while (!line.empty()) {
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
    words.erase(words.begin());
    return words;
  }

 private:
  std::string_view Text;
};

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
    bytes.push_back(static_cast<char>(Number<unsigned>(text.substr(i, 2), 0, 255, 16)));
  }
  return bytes;
}

}  // namespace

std::uint64_t StableHash(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string EncodeRecoveryCopy(const TRecoveryCopy& copy) {
  std::string body = "file " + HexBytes(copy.FileName) + "\n";
  body += "written " + std::to_string(copy.WrittenAt) + "\n";
  body += "range " + std::to_string(copy.FirstCode) + " " + std::to_string(copy.LastCode) + "\n";
  body += "options";
  for (const THeaderCommand& command : HeaderCommands) {
    body += copy.Options.*command.Flag ? " 1" : " 0";
  }
  body += "\n";
  for (const TESymbol& symbol : copy.Symbols) {
    // One byte per column, bit r - 1 for row r.
    std::string columns;
    for (int c = 1; c <= TESymbol::ColCount; ++c) {
      unsigned column = 0;
      for (int r = 1; r <= TESymbol::RowCount; ++r) {
        if (IsSet(symbol.Dots, c, r)) column |= 1u << (r - 1);
      }
      columns += Hex(column, 2);
    }
    body += "code " + std::to_string(symbol.Code) + (symbol.LeftToPrinter ? " 1 " : " 0 ") +
            columns + "\n";
  }
  body += "end\n";
  return std::string(Magic) + "version " + std::to_string(Version) + "\n" + "size " +
         std::to_string(body.size()) + " " + Hex(StableHash(body), 16) + "\n" + body;
}

TRecoveryCopy DecodeRecoveryCopy(std::string_view bytes) {
  if (!bytes.starts_with(Magic))
    Damaged(Translate("RecoveryCopy", "это не копия для восстановления"));
  TLineReader head(bytes.substr(Magic.size()));
  const auto version = head.Line("version", 1);
  if (version[0] != std::to_string(Version)) {
    throw ERecoveryCopyError(FormatText(
        Translate("RecoveryCopy", "копия записана неизвестной версией программы (версия %1)"),
        {std::string(version[0])}));
  }
  const auto size = head.Line("size", 2);
  const std::string_view body = head.Rest();
  if (Number<std::size_t>(size[0], 0, SIZE_MAX) != body.size())
    Damaged(Translate("RecoveryCopy", "длина не совпадает"));
  if (size[1] != Hex(StableHash(body), 16))
    Damaged(Translate("RecoveryCopy", "контрольная сумма не совпадает"));

  TLineReader reader(body);
  TRecoveryCopy copy;
  copy.FileName = UnHexBytes(reader.Line("file", 1)[0]);
  copy.WrittenAt = Number<std::int64_t>(reader.Line("written", 1)[0], 0, INT64_MAX);
  const auto range = reader.Line("range", 2);
  copy.FirstCode = Number(range[0], 32, 255);
  copy.LastCode = Number(range[1], copy.FirstCode, 255);
  const auto options = reader.Line("options", HeaderCommands.size());
  for (std::size_t i = 0; i < HeaderCommands.size(); ++i) {
    copy.Options.*HeaderCommands[i].Flag = Number(options[i], 0, 1) == 1;
  }
  for (auto words = reader.Next(); words != std::vector<std::string_view>{"end"};
       words = reader.Next()) {
    if (words.size() != 4 || words[0] != "code" || words[3].size() != 2 * TESymbol::ColCount) {
      Damaged(FormatText(Translate("RecoveryCopy", "строка «%1»"), {"code"}));
    }
    // Codes come in order, each once.
    const int lowest = copy.Symbols.empty() ? 32 : copy.Symbols.back().Code + 1;
    TESymbol symbol(static_cast<std::uint8_t>(Number(words[1], lowest, 255)));
    symbol.LeftToPrinter = Number(words[2], 0, 1) == 1;
    for (int c = 1; c <= TESymbol::ColCount; ++c) {
      const auto column = Number<unsigned>(words[3].substr(2 * (c - 1), 2), 0, 255, 16);
      for (int r = 1; r <= TESymbol::RowCount; ++r) {
        symbol.Dots[c - 1][r - 1] = (column >> (r - 1)) & 1u;
      }
    }
    copy.Symbols.push_back(symbol);
  }
  if (!reader.Rest().empty()) Damaged(Translate("RecoveryCopy", "лишнее после конца"));
  return copy;
}
