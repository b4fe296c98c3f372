/*
 * Turns drawn symbols into the bytes of a printer download file and saves them. EncodeDownloadFont
 * puts out the chosen header commands, splits the code range into runs, and has WriteSymbolData
 * pack each symbol into a record whose Bytes are appended. FromBytes and SetColumn go the other
 * way, from file bytes back to records and dots.
 */
#include "FontFile.h"

#include <algorithm>
#include <stdexcept>

#include "SaveFile.h"
#include "Translate.h"

TSymbolRecord TSymbolRecord::FromBytes(std::span<const std::uint8_t, Size> bytes) {
  TSymbolRecord record;
  record.Attribute = bytes[0];
  std::copy(bytes.begin() + 1, bytes.end(), record.Columns.begin());
  return record;
}

std::array<std::uint8_t, TSymbolRecord::Size> TSymbolRecord::Bytes() const {
  std::array<std::uint8_t, Size> bytes{Attribute};
  std::copy(Columns.begin(), Columns.end(), bytes.begin() + 1);
  return bytes;
}

std::uint8_t ColumnByte(const TDots& dots, int col) {
  std::uint8_t byte = 0;
  for (int r = 1; r <= Esc9Pin.Rows; ++r) {
    if (IsSet(dots, col, r)) byte |= static_cast<std::uint8_t>(1u << (r - 1));
  }
  return byte;
}

void SetColumn(TDots& dots, int col, std::uint8_t byte) {
  // Every row is assigned, so dots already in the column are cleared where the byte has a 0 bit.
  for (int r = 1; r <= Esc9Pin.Rows; ++r) dots[col - 1][r - 1] = (byte >> (r - 1)) & 1;
}

TSymbolRecord WriteSymbolData(const TESymbol& symbol) {
  constexpr const TPrinterFormat& format = Esc9Pin;
  // The lowest rows are the column byte's lowest bits.
  constexpr unsigned descenderRows = (1u << format.DescenderRows) - 1;
  TSymbolRecord record;
  // A blank symbol keeps both starting values. A drawn one can only lower start and raise end:
  // with columns 3 to 7 drawn, they become at most 3 and at least 8.
  int start = format.StartLimit;
  int end = format.EndMinimum;
  bool descender = false;
  for (int c = 1; c <= format.Columns; ++c) {
    const std::uint8_t column = ColumnByte(symbol.Dots, c);
    record.Columns[c - 1] = column;
    if (column == 0) continue;
    if ((column & descenderRows) != 0) descender = true;
    start = std::min(start, c);
    end = std::max(end, c + 1);
  }
  end = std::min(end, format.EndLimit);
  record.Attribute = static_cast<std::uint8_t>((descender ? format.DescenderBit : 0) +
                                               ((start - 1) << format.StartShift) + end);
  // What the file said is kept: printers read these bits differently.
  if (symbol.FileAttribute && symbol.Dots == symbol.FileDots) {
    // One changed dot is enough to make the computed byte stand.
    record.Attribute = *symbol.FileAttribute;
  }
  return record;
}

std::string EncodeDownloadFont(const HeaderOptions& options, int first, int last,
                               const TSymbolList& symbols) {
  std::string bytes;
  for (const THeaderCommand& command : HeaderCommands) {
    // Each view carries its length, so the commands' zero bytes are appended too.
    if (options.*command.Flag) bytes += command.Bytes;
  }
  const auto drawn = [&symbols](int code) { return !symbols.ForCode(code).LeftToPrinter; };
  bool anyBlock = false;
  for (int code = first; code <= last; ++code) {
    if (!drawn(code)) continue;
    // With 32..40 asked for and 35 and 36 left to the printer, the blocks are 32..34 and 37..40.
    int end = code;
    while (end < last && drawn(end + 1)) ++end;
    if (anyBlock) bytes += DefineCommand;
    anyBlock = true;
    bytes.push_back(static_cast<char>(code));
    bytes.push_back(static_cast<char>(end));
    for (; code <= end; ++code) {
      for (std::uint8_t b : WriteSymbolData(symbols.ForCode(code)).Bytes())
        bytes.push_back(static_cast<char>(b));
    }
    // The inner loop stops at end + 1; stepping back lets the outer ++code land there without
    // skipping a code.
    code = end;
  }
  // Also reached when first is greater than last.
  if (!anyBlock) {
    throw std::runtime_error(FormatText(Translate("FontFile",
                                                  "Шрифт не сохранен: все символы с кодами %1–%2 "
                                                  "оставлены принтеру, и файлу нечего описать. "
                                                  "Нарисуйте хотя бы один символ."),
                                        {std::to_string(first), std::to_string(last)}));
  }
  return bytes;
}

void WriteDownloadFile(const std::string& fileName, const HeaderOptions& options, int first,
                       int last, const TSymbolList& symbols) {
  // Encoding finishes before saving starts, so its error leaves an existing file untouched.
  SaveFileBytes(fileName, EncodeDownloadFont(options, first, last, symbols));
}
