#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "SaveFile.h"
#include "SymbolList.h"

// Which ESC/P commands open the file, in the order they are written.
struct HeaderOptions {
  bool SelectDraftMode = true;              // ESC x 0
  bool CopyRomToRam = true;                 // ESC : 0 0 0
  bool SelectUserDefinedSet = true;         // ESC % 1
  bool EnableUpperControlCodes = true;      // ESC 6
  bool DefineUserDefinedCharacters = true;  // ESC & 0

  friend bool operator==(const HeaderOptions&, const HeaderOptions&) = default;
};

// One header command: its bytes, the option that writes it, and its name in messages.
struct THeaderCommand {
  std::string_view Bytes;
  bool HeaderOptions::*Flag;
  std::string_view Name;
};

// The header commands in the order the writer puts them.
inline constexpr std::array<THeaderCommand, 5> HeaderCommands{{
    {std::string_view("\x1B\x78\x00", 3), &HeaderOptions::SelectDraftMode, "ESC x 0"},
    {std::string_view("\x1B\x3A\x00\x00\x00", 5), &HeaderOptions::CopyRomToRam, "ESC : 0 0 0"},
    {std::string_view("\x1B\x25\x01", 3), &HeaderOptions::SelectUserDefinedSet, "ESC % 1"},
    {std::string_view("\x1B\x36", 2), &HeaderOptions::EnableUpperControlCodes, "ESC 6"},
    {std::string_view("\x1B\x26\x00", 3), &HeaderOptions::DefineUserDefinedCharacters, "ESC & 0"},
}};

// ESC & 0: opens every block of definitions after the first, whatever the
// options say; only the first block's command is the header option's.
inline constexpr std::string_view DefineCommand = HeaderCommands[4].Bytes;
static_assert(HeaderCommands[4].Flag == &HeaderOptions::DefineUserDefinedCharacters);

// One ESC & character definition as the file holds it: the attribute byte,
// then one byte per column, left to right.
struct TSymbolRecord {
  static constexpr std::size_t Size = Esc9Pin.DefinitionSize();
  static_assert(Esc9Pin.BytesPerColumn == 1, "a column is one byte of Columns");

  std::uint8_t Attribute = 0;
  std::array<std::uint8_t, Esc9Pin.Columns> Columns{};

  // The record from its bytes in file order, and back.
  static TSymbolRecord FromBytes(std::span<const std::uint8_t, Size> bytes);
  std::array<std::uint8_t, Size> Bytes() const;

  friend bool operator==(const TSymbolRecord&, const TSymbolRecord&) = default;
};

// A column's dots as a column byte holds them: row r is bit r - 1.
std::uint8_t ColumnByte(const TDots& dots, int col);
void SetColumn(TDots& dots, int col, std::uint8_t byte);

// The character's definition. The attribute byte is the one its file gave
// while the dots are those it came with; otherwise it is computed as the
// format says: the descender for dots in the lowest rows, the first column
// drawn less one, and one past the last.
TSymbolRecord WriteSymbolData(const TESymbol& symbol);

// The whole download file as bytes: the header commands, then one block
// (first code, last code, definitions) for each run of consecutive codes of
// first..last that are not left to the printer, in ascending order, the
// blocks after the first each opened by DefineCommand. Raises an error when
// every code is left to the printer.
std::string EncodeDownloadFont(const HeaderOptions& options, int first, int last,
                               const TSymbolList& symbols);

// Saves the download file under fileName, exactly as typed (SaveFileBytes).
void WriteDownloadFile(const std::string& fileName, const HeaderOptions& options, int first,
                       int last, const TSymbolList& symbols);
