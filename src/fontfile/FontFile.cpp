#include "FontFile.h"

#include "SaveFile.h"

#include <algorithm>

std::array<std::uint8_t, 12> WriteSymbolData(const TESymbol& symbol) {
  std::array<std::uint8_t, 12> data{};
  int start = 7;
  int end = 4;
  int descender = 0;
  for (int c = 1; c <= TESymbol::ColCount; ++c) {
    std::uint8_t column = 0;
    for (int r = 1; r <= TESymbol::RowCount; ++r) {
      if (!IsSet(symbol.Dots, c, r)) continue;
      column |= static_cast<std::uint8_t>(1u << (r - 1));
      if (r < 3) descender = 1;
      start = std::min(start, c);
      end = std::max(end, c + 1);
    }
    data[c] = column;
  }
  end = std::min(end, 11);
  data[0] = static_cast<std::uint8_t>(descender * DescenderBit + (start - 1) * 16 + end);
  return data;
}

std::string EncodeDownloadFont(const HeaderOptions& options, int first, int last,
                               const TSymbolList& symbols) {
  std::string bytes;
  auto append = [&bytes](std::initializer_list<std::uint8_t> values) {
    for (std::uint8_t v : values) bytes.push_back(static_cast<char>(v));
  };
  for (const THeaderCommand& command : HeaderCommands) {
    if (options.*command.Flag) bytes += command.Bytes;
  }
  append({static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(last)});
  for (int code = first; code <= last; ++code) {
    for (std::uint8_t b : WriteSymbolData(symbols.ForCode(code))) append({b});
  }
  return bytes;
}

void WriteDownloadFile(const std::string& fileName, const HeaderOptions& options, int first,
                       int last, const TSymbolList& symbols) {
  SaveFileBytes(fileName, EncodeDownloadFont(options, first, last, symbols));
}
