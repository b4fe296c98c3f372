#include "FontFile.h"

#include "SaveFile.h"
#include "Translate.h"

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
  for (const THeaderCommand& command : HeaderCommands) {
    if (options.*command.Flag) bytes += command.Bytes;
  }
  const auto drawn = [&symbols](int code) { return !symbols.ForCode(code).LeftToPrinter; };
  bool anyBlock = false;
  for (int code = first; code <= last; ++code) {
    if (!drawn(code)) continue;
    int end = code;
    while (end < last && drawn(end + 1)) ++end;
    if (anyBlock) bytes += DefineCommand;
    anyBlock = true;
    bytes.push_back(static_cast<char>(code));
    bytes.push_back(static_cast<char>(end));
    for (; code <= end; ++code) {
      for (std::uint8_t b : WriteSymbolData(symbols.ForCode(code)))
        bytes.push_back(static_cast<char>(b));
    }
    code = end;
  }
  if (!anyBlock) {
    throw EFontFileError(FormatText(Translate("FontFile",
                                              "Шрифт не сохранен: все символы с кодами %1–%2 "
                                              "оставлены принтеру, и файлу нечего описать. "
                                              "Нарисуйте хотя бы один символ."),
                                    {std::to_string(first), std::to_string(last)}));
  }
  return bytes;
}

void WriteDownloadFile(const std::string& fileName, const HeaderOptions& options, int first,
                       int last, const TSymbolList& symbols) {
  SaveFileBytes(fileName, EncodeDownloadFont(options, first, last, symbols));
}
