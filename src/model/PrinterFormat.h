#pragma once

#include <array>
#include <cstdint>

// How a printer's download characters are made: the grid a character is
// drawn on, how one definition of the file carries it, and which of the
// head's pins print its rows. Everything that draws, encodes or prints dots
// takes its sizes from here. The program makes fonts of one format today,
// Esc9Pin; a second one (a 24-pin printer's) is another instance, with TDots
// the matrix of the format a font is made for.
struct TPrinterFormat {
  const char* Name;
  // A character's dot columns, half a dot apart (1 = left), and its dot rows
  // (1 = the lowest).
  int Columns;
  int Rows;
  // A column as a definition holds it: row r in bit r - 1.
  int BytesPerColumn;
  // The attribute byte that opens each definition: the descender bit, set
  // for a character with dots in its DescenderRows lowest rows, which then
  // prints one pin higher; bits 6..4 the first drawn column less one, at most
  // StartLimit - 1; bits 3..0 one past the last drawn column, from EndMinimum
  // up to EndLimit.
  std::uint8_t DescenderBit;
  int DescenderRows;
  int StartShift;
  int StartLimit;
  int EndMinimum;
  int EndLimit;
  // The print head's pins, counted from the top; a character's rows print on
  // Rows of them.
  int Pins;
  // Half-steps a character takes on paper: its columns and one blank.
  int CellWidth;

  // One definition's bytes: the attribute byte and the columns.
  constexpr int DefinitionSize() const { return 1 + Columns * BytesPerColumn; }
  // The head's pins below the lowest row of a character without the descender bit.
  constexpr int PinsBelowRows() const { return Pins - Rows; }
};

// Epson's ESC/P download characters for 9-pin printers: 11 columns of 8 dots.
inline constexpr TPrinterFormat Esc9Pin{
    .Name = "ESC/P 9-pin",
    .Columns = 11,
    .Rows = 8,
    .BytesPerColumn = 1,
    .DescenderBit = 0x80,
    .DescenderRows = 2,
    .StartShift = 4,
    .StartLimit = 7,
    .EndMinimum = 4,
    .EndLimit = 11,
    .Pins = 9,
    .CellWidth = 12,
};

// A character's dot matrix in the program's format. dots[c - 1][r - 1] is
// column c and row r; a cell is set when it holds exactly 1.
using TDots = std::array<std::array<std::uint8_t, Esc9Pin.Rows>, Esc9Pin.Columns>;
