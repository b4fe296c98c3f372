#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "FontReader.h"

// Positions on paper: x in half-steps (1/120 inch) from the left margin, y in
// pin rows (1/72 inch) from the top pin of the first printed line.

// One dot the print head fires.
struct TPrintedDot {
  int X = 0;
  int Y = 0;
  // One of two set dots in adjacent columns of a row. Printers differ in
  // which of the two they drop, so both are marked.
  bool Foul = false;

  friend bool operator==(const TPrintedDot&, const TPrintedDot&) = default;
};

// One character on paper.
struct TPrintedCell {
  int Code = 0;
  int Line = 0;  // 0 = the first printed line
  int X = 0;     // left edge
  // The printer prints a character of its own here, whose shape is not ours to draw.
  bool LeftToPrinter = false;
  // That character, where the printer's memory holds its own; 0 when unknown.
  char32_t Character = 0;
  // The attribute's descender bit: the rows go to the head's top pins;
  // otherwise one pin lower.
  bool Descender = false;
};

// The test line as the printer prints it, character by character in code
// order, each in its cell of Esc9Pin.CellWidth half-steps. A line's baseline
// is Esc9Pin.Rows pin rows below its top pin: a character with the descender
// bit stands on it, one without reaches a row below. Control codes take no
// room on paper and have no cell.
struct TPrintedLine {
  static constexpr int LineLength = 80;  // characters on a line of an 80-column printer
  static constexpr int LinePitch = 12;   // the printer's usual 1/6 inch line feed

  // What the printer does instead of printing the drawn characters; empty when it prints them.
  std::string Notice;
  std::vector<TPrintedCell> Cells;
  std::vector<TPrintedDot> Dots;  // character by character, column by column, top pin first

  int LineCount() const;
  int Width() const;   // half-steps
  int Height() const;  // pin rows
};

// The line to show while any code is left to the printer and the header does
// not copy the printer's characters to RAM, where the selected user-defined
// set then has nothing of the printer's own; empty otherwise.
std::string LeftToPrinterNotice(const HeaderOptions& options, bool anyLeftToPrinter);

// A line of codes (the range's, or a sample text's) printed after the font's
// file is sent, with the glyphs its ESC & blocks download; a CR goes back over
// the line, an LF to the next. Other codes below 32 are the printer's
// commands and take no room.
TPrintedLine PrintedTestLine(const TDownloadFont& font, std::string_view codes);

// What a 9-pin printer prints of a whole job's bytes in text mode, from
// power-on: a download file's header commands and ESC & blocks, ESC ( t and
// ESC t choosing its table of characters, ESC 2 and ESC C, and text, with CR,
// LF and FF; a page's lines follow the last page's.
TPrintedLine PrintedJob(std::string_view job);

// Characters side by side on one line as the writer encodes them (a
// character read from a file at the pins its attribute byte selects); one
// left to the printer prints as the printer's own.
TPrintedLine PrintedCharacters(const std::vector<TESymbol>& characters);
